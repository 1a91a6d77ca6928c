#pragma once
// A view glued to a mount point: after every frame the camera copies the
// target's rotation and then its position. Used for the vehicle's top view,
// the walking driver's eye point and the minimap camera.
//
// While the target is the `level` mount (the switcher gives it the vehicle's
// top-view mount), the view keeps level: it turns with the heading of what
// carries the mount but neither rolls nor pitches with it, and stands where
// the mount would stand on level ground.
//
// Configured field: "target".
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class CamFixed : public Behaviour {
public:
    Ref<Transform> target;
    Ref<Transform> level;

    void LateUpdate() override;
    void Configure(Config& cfg) override;
};

} // namespace furrow
