/*
 * Points the widget at a texture, either sharing ownership or only watching it, and reads the
 * picture's scene fields.
 */
#include "platform/ui/UITexture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/render/scene/Texture.h"
#include <vector>

namespace furrow {

FURROW_COMPONENT(UITexture)

void UITexture::SetTexture(std::shared_ptr<Texture> t) {
    // Taken before the move below, which leaves t empty.
    ref_ = Ref<Texture>(t.get());
    owned_ = std::move(t);
}

void UITexture::SetTexture(Texture* t) {
    owned_.reset();
    ref_ = Ref<Texture>(t);
}

void UITexture::Configure(Config& cfg) {
    UIRect::Configure(cfg);
    cfg.Read("color", color);
    std::shared_ptr<Texture> t;
    if (Texture::Read(cfg, "texture", t)) SetTexture(std::move(t));
    std::vector<float> uv;
    if (cfg.Read("uvRect", uv)) {
        // Any other count reports an error and keeps the previous rectangle.
        if (uv.size() == 4) { uvX = uv[0]; uvY = uv[1]; uvWidth = uv[2]; uvHeight = uv[3]; }
        else cfg.Error("uvRect: expected [x, y, w, h]");
    }
}

} // namespace furrow
