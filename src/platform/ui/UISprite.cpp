/*
 * Reads a sprite's colours, corner radius and border from its scene entry after the UIRect fields;
 * tintColor is not read.
 */
#include "platform/ui/UISprite.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(UISprite)

void UISprite::Configure(Config& cfg) {
    UIRect::Configure(cfg);
    cfg.Read("color", color);
    cfg.Read("cornerRadius", cornerRadius);
    cfg.Read("borderWidth", borderWidth);
    cfg.Read("borderColor", borderColor);
}

} // namespace furrow
