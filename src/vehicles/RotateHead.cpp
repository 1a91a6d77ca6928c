/*
 * Scales the configured rate by the frame's duration in LateUpdate, so 90 degrees per second at
 * 0.02 s a frame turns 1.8 degrees.
 */
#include "vehicles/RotateHead.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace furrow {

FURROW_COMPONENT(RotateHead)

void RotateHead::Configure(Config& cfg) {
    cfg.Read("speed", speed);
    cfg.Read("rotate", rotate);
}

void RotateHead::LateUpdate() {
    if (rotate) transform()->Rotate(speed * Time::deltaTime, Space::Self);
}

} // namespace furrow
