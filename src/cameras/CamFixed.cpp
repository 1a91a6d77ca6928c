#include "cameras/CamFixed.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(CamFixed)

void CamFixed::Configure(Config& cfg) { cfg.Read("target", target); }

void CamFixed::LateUpdate() {
    if (Transform* t = target.get()) transform()->SetPositionAndRotation(t->position(), t->rotation());
}

} // namespace furrow
