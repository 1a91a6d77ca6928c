#pragma once
// Interior view at the driver's head.
// Stub of the camera subsystem: it sits at the target; look-around, zoom and
// head movement come with the cameras work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class MainGameplay;

class CamTouchInt : public Behaviour {
public:
    Ref<Transform> target;
    Ref<MainGameplay> main;

    void ResetTHelper() {}
    void LateUpdate() override;
    void Configure(Config& cfg) override;
};

} // namespace furrow
