#include "cameras/CamTouchExt.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace furrow {

FURROW_COMPONENT(CamTouchExt)

void CamTouchExt::Configure(Config& cfg) {
    cfg.Read("target", target);
    cfg.Read("distance", distance);
    cfg.Read("height_adjustment", height_adjustment);
}

void CamTouchExt::Init() {
    x = 0;
    y = height_adjustment;
}

void CamTouchExt::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    float d = Mathf::Clamp(distance, distMinLimit, distMaxLimit);
    Quaternion rot = Quaternion::Euler(Vector3{y, t->eulerAngles().y + x, 0});
    Vector3 pos = t->position() - rot * Vector3{0, 0, d};
    transform()->SetPositionAndRotation(pos, rot);
}

} // namespace furrow
