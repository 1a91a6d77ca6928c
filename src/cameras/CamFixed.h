#pragma once
// Camera view glued to a mount point: copies the target's position and
// rotation after every frame. Used for the vehicle's top view, the walking
// driver's eye point and the minimap camera.
// Stub of the camera subsystem: its full behaviour comes with the cameras work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class CamFixed : public Behaviour {
public:
    Ref<Transform> target;

    void LateUpdate() override;
    void Configure(Config& cfg) override;
};

} // namespace furrow
