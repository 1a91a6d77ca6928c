/*
 * Each frame aims the object at its target, then steps it sideways; without a target it stays put.
 */
#include "gameplay/VideoTemp.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace furrow {

FURROW_COMPONENT(VideoTemp)

void VideoTemp::Configure(Config& cfg) {
    cfg.Read("target", target);
    cfg.Read("reverse", reverse);
}

void VideoTemp::Update() {
    Transform* t = target.get();
    if (!t) return;
    transform()->LookAt(*t);
    // Must follow LookAt, which sets the right axis used here; at 60 frames a second a step is
    // 0.02 metres.
    transform()->Translate(Vector3::right() * ((reverse ? -1.2f : 1.2f) * Time::deltaTime));
}

} // namespace furrow
