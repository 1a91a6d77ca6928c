/*
 * Reads the speed of the Rigidbody on `vehicle`: at 10 m/s the wheel turns 10 degrees, and without
 * a vehicle or body it stays still.
 */
#include "gameplay/FakeWheel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace furrow {

FURROW_COMPONENT(FakeWheel)

void FakeWheel::Configure(Config& cfg) { cfg.Read("vehicle", vehicle); }

void FakeWheel::LateUpdate() {
    GameObject* v = vehicle.get();
    Rigidbody* body = v ? v->GetComponent<Rigidbody>() : nullptr;
    if (!body) return;
    transform()->Rotate({1, 0, 0}, body->velocity().magnitude());
}

} // namespace furrow
