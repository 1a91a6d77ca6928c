#pragma once
// Small pieces of arithmetic shared by the gameplay camera views: angle
// clamping and wrapping, and the speed bands by which the views ease back
// from a moving vehicle.
#include <array>

namespace furrow {

class Session;

class ViewMath {
public:
    // What the camera views read of the driven vehicle each frame.
    struct Drive {
        float speedKmh = 0;  // road speed in km/h
        float brake = 0;     // brake input, 0..1
        float steer = 0;     // steering input, -1..1
    };
    // The driven vehicle's speed and inputs; all zero without one.
    static Drive ActiveDrive(const Session* main);

    // The exterior orbit's angle clamp: brings `a` into [min, max] by whole
    // turns, then clamps to the nearer limit (a max below min is first raised
    // by whole turns).
    static float ClampAngle(float a, float min, float max);
    // One wrap by a whole turn when the angle has gone beyond ±360.
    static float WrapOnce(float a);

    // The base distance plus the offset of the speed band the vehicle is in
    // (below 3, 3-10, 10-25, 25-40, 40 km/h and above; the first band adds
    // nothing); braking above 0.5 at more than 1 km/h gives base + brakeOffset
    // instead.
    static float SpeedBandDistance(float base, float speedKmh, float brake, const std::array<float, 4>& bandOffsets,
                                   float brakeOffset);
};

} // namespace furrow
