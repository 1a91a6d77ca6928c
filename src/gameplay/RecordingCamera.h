#pragma once
// A slow travelling shot: every frame the object moves `dir` metres a
// second along its own right axis (left_or_right) or its own forward axis.
//
// Scene file: { "type": "RecordingCamera", "dir": 1, "left_or_right": true }
#include "platform/core/Behaviour.h"

namespace furrow {

class RecordingCamera : public Behaviour {
public:
    float dir = 1;
    bool left_or_right = true;

    void Configure(Config& cfg) override;
    void Update() override;
};

} // namespace furrow
