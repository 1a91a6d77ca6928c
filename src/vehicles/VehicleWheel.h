#pragma once
// Loads the wheel model "Wheels/wheel_1" into a wheel's holder and fits it:
// scale, a half turn for wheels mounted the other way round, the layer of the
// vehicle's exterior model (so that the main camera drops body and wheels at
// one distance, a far vehicle as a whole). When
// the holder sits under a wheel collider it follows the wheel's pose (steer,
// spring and spin) after every frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class WheelCollider;

class VehicleWheel : public Behaviour {
public:
    static constexpr int kWheelLayer = 8;  // the exterior model's

    float wheel_scale = 0.65f;
    bool reverse_Y_wheel = false;
    Ref<GameObject> currWheel;
    int currWheelID = 1;

    void DoWheelThings();

    void Configure(Config& cfg) override;
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<WheelCollider> collider_;
};

} // namespace furrow
