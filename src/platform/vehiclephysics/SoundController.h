#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Axles;
class CarController;
class Drivetrain;

// The engine sound of a vehicle as values for the audio layer: while
// playsounds is set and the engine runs, the engine is heard with a volume
// from throttle and load and a pitch from engine speed, scaled by the
// interior or exterior intensity depending on where the listener sits.
class SoundController final : public Behaviour {
public:
    bool playsounds = true;
    bool interior = false;            // the listener is in the cabin
    float interiorIntensity = 0.5f;
    float exteriorIntensity = 1.0f;
    float minPitch = 0.6f;            // at idle
    float maxPitch = 2.0f;            // at maximum engine speed

    float engineVolume() const { return engineVolume_; }
    float enginePitch() const { return enginePitch_; }
    // Tyre squeal from the largest wheel slip, 0..1 times the intensity.
    float skidVolume() const { return skidVolume_; }

    void LateUpdate() override;
    // Content fields: playsounds, interiorIntensity, exteriorIntensity, minPitch, maxPitch.
    void Configure(Config& c) override;

private:
    float engineVolume_ = 0, enginePitch_ = 0, skidVolume_ = 0;
    // The vehicle's parts, found once (again while one is missing).
    Ref<Drivetrain> drivetrain_;
    Ref<CarController> car_;
    Ref<Axles> axles_;
};

} // namespace furrow
