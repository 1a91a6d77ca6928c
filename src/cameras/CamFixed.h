#pragma once
// A view glued to a mount point: after every frame the camera copies the
// target's rotation and then its position. Used for the vehicle's top view,
// the walking driver's eye point and the minimap camera.
//
// Configured field: "target".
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
