#include "cameras/CamTouchInt.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(CamTouchInt)

void CamTouchInt::Configure(Config& cfg) { cfg.Read("target", target); }

void CamTouchInt::LateUpdate() {
    if (Transform* t = target.get()) transform()->SetPositionAndRotation(t->position(), t->rotation());
}

} // namespace furrow
