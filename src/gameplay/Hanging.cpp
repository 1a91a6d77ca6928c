/*
 * Each Update shrinks hang_angle and derives the swing from it, so the configured value is also
 * the running amplitude.
 */
#include "gameplay/Hanging.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace furrow {

FURROW_COMPONENT(Hanging)

void Hanging::Configure(Config& cfg) {
    cfg.Read("hang", hang);
    cfg.Read("hang_angle", hang_angle);
}

void Hanging::Update() {
    if (!hang || hang_angle == 0) return;
    hang_angle = Mathf::Lerp(hang_angle, 0, 0.05f * Time::deltaTime);
    // PingPong runs from 0 to hang_angle; taking off half centres it, so 50 swings from -25 to 25.
    float z = Mathf::PingPong(Time::time * hang_angle * 1.5f, hang_angle) - hang_angle * 0.5f;
    transform()->SetLocalEulerAngles({0, 0, z});
}

} // namespace furrow
