/*
 * Helpers for the camera views: a snapshot of the active vehicle's driving values, angle limits
 * and a follow distance by speed. Nothing is kept between calls.
 */
#include "cameras/ViewMath.h"
#include "session/Session.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include <cmath>

namespace furrow {

// Without a session, vehicle or controller the result keeps Drive's default values.
ViewMath::Drive ViewMath::ActiveDrive(const Session* main) {
    Drive d;
    if (!main) return d;
    const Vehicle* v = main->CurrentVehicle();
    if (!v) return d;
    if (const VehicleController* c = v->vehicleController.get()) {
        d.speedKmh = c->vehicleSpeed_Km;
        d.brake = c->brakeValue;
        d.steer = c->steer;
    }
    return d;
}

float ViewMath::ClampAngle(float a, float min, float max) {
    if (!std::isfinite(a) || !std::isfinite(min) || !std::isfinite(max)) return std::isfinite(min) ? min : 0.0f;
    // Whole turns at once: the same result as stepping by 360, without a
    // loop that never ends on a huge angle.
    if (max < min) max += std::ceil((min - max) / 360.0f) * 360.0f;
    if (a > max) a -= std::ceil((a - max) / 360.0f) * 360.0f;
    if (a < min) a += std::ceil((min - a) / 360.0f) * 360.0f;
    // Still outside after whole turns, the angle goes to the nearer limit. With limits -20 and 80
    // the middle is 30, so 200 gives 80 and 250 gives -20.
    if (a > max) return (a - (max + min) * 0.5f < 180.0f) ? max : min;
    return a;
}

// Takes off one turn at most: 800 becomes 440.
float ViewMath::WrapOnce(float a) {
    if (a < -360.0f) return a + 360.0f;
    if (a > 360.0f) return a - 360.0f;
    return a;
}

float ViewMath::SpeedBandDistance(float base, float s, float brake, const std::array<float, 4>& bandOffsets,
                                  float brakeOffset) {
    // Braking wins over every speed band. Below, a speed exactly on a boundary belongs to the
    // faster band, so 10 uses bandOffsets[1].
    if (brake > 0.5f && s > 1.0f) return base + brakeOffset;
    if (s < 3.0f) return base;
    if (s < 10.0f) return base + bandOffsets[0];
    if (s < 25.0f) return base + bandOffsets[1];
    if (s < 40.0f) return base + bandOffsets[2];
    return base + bandOffsets[3];
}

} // namespace furrow
