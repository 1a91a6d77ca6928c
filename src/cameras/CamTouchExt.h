#pragma once
// Orbit view around the active vehicle.
// Stub of the camera subsystem: it follows the target from behind at the
// configured distance and height; touch orbit, pinch and damping come with
// the cameras work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class MainGameplay;

class CamTouchExt : public Behaviour {
public:
    Ref<Transform> target;
    Ref<MainGameplay> main;
    float distance = 10;
    float distMinLimit = 5, distMaxLimit = 50;
    float height_adjustment = 20;  // pitch in degrees
    float x = 0, y = 0;
    float shake = 0;
    bool trailer_attached = false;

    void Init();
    void LateUpdate() override;
    void Configure(Config& cfg) override;
};

} // namespace furrow
