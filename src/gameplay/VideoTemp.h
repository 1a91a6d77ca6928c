#pragma once
// Circles a target: every frame the object turns to face it and moves 1.2
// metres a second along its own right axis (left when `reverse`).
//
// Scene file: { "type": "VideoTemp", "target": "Path/To/Target", "reverse": false }
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class VideoTemp : public Behaviour {
public:
    Ref<Transform> target;
    bool reverse = false;

    void Configure(Config& cfg) override;
    void Update() override;
};

} // namespace furrow
