#pragma once
// A picture on the HUD: a texture by resource path, or one the game sets in
// code (the render textures of the minimap and the mirrors). The renderer
// draws the Texture it points at; the widget only keeps the handle.
//
// Scene file: { "type": "UITexture", "texture": "RenderTextures/mirror_l",
//   "color": [1, 1, 1, 1], "uvRect": [x, y, w, h], ...UIRect fields }
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/UIRect.h"
#include <memory>

namespace furrow {

class Texture;

class UITexture : public UIRect {
public:
    Color color = Color::white();  // tint
    // Part of the texture shown, in 0..1 texture coordinates (x, y, w, h).
    float uvX = 0, uvY = 0, uvWidth = 1, uvHeight = 1;

    // Keeps the texture alive while shown.
    void SetTexture(std::shared_ptr<Texture> t);
    // Shows a texture someone else keeps alive (read as none once it is gone).
    void SetTexture(Texture* t);
    Texture* texture() const { return ref_.get(); }

    void Configure(Config& cfg) override;

private:
    std::shared_ptr<Texture> owned_;
    Ref<Texture> ref_;
};

} // namespace furrow
