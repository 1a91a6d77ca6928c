#pragma once
// Keeps an object turned towards a camera (a sign, a billboard): the object
// named "GarageCamera" (garage_cam) or "Main Camera", found when it is made.
//
// Scene file: { "type": "LookAtCam", "garage_cam": false }
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class LookAtCam : public Behaviour {
public:
    Ref<Transform> target;
    bool garage_cam = true;

    void Configure(Config& cfg) override;
    void Awake() override;
    void Update() override;
};

} // namespace furrow
