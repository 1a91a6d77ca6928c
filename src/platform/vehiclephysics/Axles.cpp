/*
 * Sets up the axles of a vehicle from content and keeps the flat wheel list in step with them.
 * Configure fills the front and rear axle; Awake then settles each axle's suspension travel with
 * its wheels and builds allWheels. Code that changes wheels after that has to call Refresh itself,
 * or allWheels keeps the old set.
 */
#include "platform/vehiclephysics/Axles.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/physics/ContentRange.h"
#include "platform/physics/WheelCollider.h"

namespace furrow {

FURROW_COMPONENT(Axles)

void Axle::SetSuspensionTravel(float travel) {
    suspensionTravel = travel;
    if (WheelCollider* w = leftWheel.get()) w->suspensionDistance = travel;
    if (WheelCollider* w = rightWheel.get()) w->suspensionDistance = travel;
}

// Unset wheels are skipped, so an index is not a fixed position: without a front left wheel, index
// 0 is the front right one.
void Axles::Refresh() {
    allWheels.clear();
    ForEachAxle([&](Axle& a) {
        if (a.leftWheel) allWheels.push_back(a.leftWheel);
        if (a.rightWheel) allWheels.push_back(a.rightWheel);
    });
}

void Axles::Awake() {
    ForEachAxle([](Axle& a) {
        // With no travel given, the axle takes over its left wheel's, or the right one's if there
        // is no left. The wheels themselves are not written then, so two different wheels stay
        // different.
        if (a.suspensionTravel > 0) a.SetSuspensionTravel(a.suspensionTravel);
        else if (WheelCollider* w = a.leftWheel.get()) a.suspensionTravel = w->suspensionDistance;
        else if (WheelCollider* r = a.rightWheel.get()) a.suspensionTravel = r->suspensionDistance;
    });
    Refresh();
}

void Axles::Configure(Config& c) {
    c.Read("frontLeftWheel", frontAxle.leftWheel);
    c.Read("frontRightWheel", frontAxle.rightWheel);
    c.Read("rearLeftWheel", rearAxle.leftWheel);
    c.Read("rearRightWheel", rearAxle.rightWheel);
    c.Read("frontMaxSteeringAngle", frontAxle.maxSteeringAngle);
    c.Read("rearMaxSteeringAngle", rearAxle.maxSteeringAngle);
    c.Read("frontPowered", frontAxle.powered);
    c.Read("rearPowered", rearAxle.powered);
    c.Read("frontBrakeTorque", frontAxle.brakeFrictionTorque);
    c.Read("rearBrakeTorque", rearAxle.brakeFrictionTorque);
    c.Read("frontHandbrakeTorque", frontAxle.handbrakeFrictionTorque);
    c.Read("rearHandbrakeTorque", rearAxle.handbrakeFrictionTorque);
    c.Read("frontSuspensionTravel", frontAxle.suspensionTravel);
    c.Read("rearSuspensionTravel", rearAxle.suspensionTravel);
    // A negative angle is allowed: with 35 in front and -5 at the rear, full steering input turns
    // the rear wheels 5 degrees the opposite way.
    InRange(c, "frontMaxSteeringAngle", frontAxle.maxSteeringAngle, -80, 80, " degrees");
    InRange(c, "rearMaxSteeringAngle", rearAxle.maxSteeringAngle, -80, 80, " degrees");
    InRange(c, "frontBrakeTorque", frontAxle.brakeFrictionTorque, 0, 1e6f, " N m");
    InRange(c, "rearBrakeTorque", rearAxle.brakeFrictionTorque, 0, 1e6f, " N m");
    InRange(c, "frontHandbrakeTorque", frontAxle.handbrakeFrictionTorque, 0, 1e6f, " N m");
    InRange(c, "rearHandbrakeTorque", rearAxle.handbrakeFrictionTorque, 0, 1e6f, " N m");
    InRange(c, "frontSuspensionTravel", frontAxle.suspensionTravel, 0, 3, " m");
    InRange(c, "rearSuspensionTravel", rearAxle.suspensionTravel, 0, 3, " m");
}

} // namespace furrow
