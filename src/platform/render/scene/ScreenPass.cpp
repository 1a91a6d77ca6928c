/*
 * Collects a camera object's passes and drops those that would show nothing.
 */
#include "platform/render/scene/ScreenPass.h"
#include "platform/core/GameObject.h"
#include "platform/render/scene/Camera.h"

namespace furrow {

void ScreenPass::Showing(const Camera& camera, std::vector<ScreenPass*>& out) {
    out.clear();
    camera.gameObject()->GetComponents(out);
    // Written as !(weight > 0) so that a NaN weight is dropped too.
    std::erase_if(out, [](const ScreenPass* p) { return !p->isActiveAndEnabled() || !(p->PassWeight() > 0) || !p->PassMaterial(); });
}

} // namespace furrow
