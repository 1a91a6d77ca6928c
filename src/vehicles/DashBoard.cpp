/*
 * Works out road or wheel speed and engine revs each frame and turns two needles to match. Awake
 * takes the drivetrain and axles from the parent object; LateUpdate computes the angles from them
 * and SetNeedle writes each one to its needle's local z axis.
 */
#include "vehicles/DashBoard.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(DashBoard)

namespace {
void SetNeedle(GameObject* needle, float angle) {
    if (!needle) return;
    Transform* t = needle->transform();
    Vector3 e = t->localEulerAngles();
    t->SetLocalEulerAngles(Vector3{e.x, e.y, angle});
}

// Average surface speed of the powered wheels, m/s.
float DrivenWheelSpeed(Axles& axles) {
    float sum = 0;
    int n = 0;
    axles.ForEachAxle([&](Axle& a) {
        if (!a.powered) return;
        for (WheelCollider* w : {a.leftWheel.get(), a.rightWheel.get()}) {
            if (!w) continue;
            sum += w->angularVelocity() * w->radius;
            ++n;
        }
    });
    // The sign is dropped after averaging, so reversing reads as positive. Without powered wheels
    // the speed is 0.
    return n ? std::fabs(sum / static_cast<float>(n)) : 0.0f;
}
} // namespace

void DashBoard::Configure(Config& cfg) {
    cfg.Read("tachoMeterNeedleAngle", tachoMeterNeedleAngle);
    cfg.Read("RPMFactor", RPMFactor);
    cfg.Read("speedoMeterNeedleAngle", speedoMeterNeedleAngle);
    cfg.Read("speedoMeterFactor", speedoMeterFactor);
    cfg.Read("speedoMeterType", speedoMeterType);
    cfg.Read("tachoMeterNeedleOnBoard", tachoMeterNeedleOnBoard);
    cfg.Read("speedoMeterNeedleOnBoard", speedoMeterNeedleOnBoard);
}

void DashBoard::Awake() {
    if (GameObject* parent = gameObject()->parentObject()) {
        drivetrain_ = parent->GetComponent<Drivetrain>();
        axles_ = parent->GetComponent<Axles>();
    }
}

void DashBoard::LateUpdate() {
    Drivetrain* dt = drivetrain_.get();
    float speed = 0;
    if (speedoMeterType == RigidBody) speed = dt ? dt->roadSpeed() : 0.0f;
    else if (Axles* a = axles_.get()) speed = DrivenWheelSpeed(*a);
    absVelo = speed;
    speedoMeterVelo = speed * 3.6f;
    if (RPMFactor < 0) RPMFactor = 0;
    // Without a drivetrain both needles keep their last angles, even if the axles give a speed.
    if (dt) {
        // With RPMFactor 1.2, 1000 rpm turns the needle 1000 * 0.12 = 120 degrees from its zero
        // angle.
        actualtachoMeterNeedleAngle = tachoMeterNeedleAngle + dt->rpm() * (RPMFactor / 10.0f);
        actualspeedoMeterNeedleAngle = speedoMeterVelo * speedoMeterFactor + speedoMeterNeedleAngle;
    }
    // A NaN angle would corrupt the needle's rotation, so both needles stay put for this frame.
    if (std::isnan(actualtachoMeterNeedleAngle)) return;
    SetNeedle(tachoMeterNeedleOnBoard.get(), actualtachoMeterNeedleAngle);
    SetNeedle(speedoMeterNeedleOnBoard.get(), actualspeedoMeterNeedleAngle);
}

} // namespace furrow
