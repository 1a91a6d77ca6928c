/*
 * Moves its object a little each frame, scaling `dir` by the frame's length so the speed does not
 * depend on the frame rate; a negative `dir` travels backwards.
 */
#include "gameplay/RecordingCamera.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace furrow {

FURROW_COMPONENT(RecordingCamera)

void RecordingCamera::Configure(Config& cfg) {
    cfg.Read("dir", dir);
    cfg.Read("left_or_right", left_or_right);
}

void RecordingCamera::Update() {
    Vector3 axis = left_or_right ? Vector3::right() : Vector3::forward();
    transform()->Translate(axis * (dir * Time::deltaTime));
}

} // namespace furrow
