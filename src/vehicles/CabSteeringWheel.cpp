/*
 * Turns the cab's wheel model to match the car controller's steering. LateUpdate rebuilds the pose
 * from the rotation saved in Awake, so the angle never accumulates.
 */
#include "vehicles/CabSteeringWheel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/vehiclephysics/CarController.h"

namespace furrow {

FURROW_COMPONENT(CabSteeringWheel)

void CabSteeringWheel::Configure(Config& cfg) { cfg.Read("turns", turns); }

void CabSteeringWheel::Awake() {
    car_ = GetComponentInParent<CarController>();
    rest_ = transform()->localRotation();
}

float CabSteeringWheel::AngleFor(float steering) const {
    // Half the travel lies on each side: turns = 3 at full right gives 3 * 180 = 540 degrees.
    return Mathf::Clamp(steering, -1.0f, 1.0f) * turns * 180.0f;
}

void CabSteeringWheel::LateUpdate() {
    const CarController* car = car_.get();
    if (!car) return;
    angle_ = AngleFor(car->steering());
    transform()->SetLocalRotation(rest_ * Quaternion::Euler(0, angle_, 0));
}

} // namespace furrow
