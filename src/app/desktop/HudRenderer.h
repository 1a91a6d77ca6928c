#pragma once
// Draws the HUD: the UI layer's draw list (rectangles, textures, text) as
// Dear ImGui draw-list commands over the 3D picture, in window pixels, so
// the HUD stays sharp at any window size and aspect. Text uses ImGui's own
// font, rasterised large and scaled to each label's size.
#include "platform/ui/UIDrawList.h"
#include <SDL.h>
#include <string>

namespace furrow {

class GlRenderer;

class HudRenderer {
public:
    HudRenderer() = default;
    ~HudRenderer();
    bool Init(SDL_Window* window, SDL_GLContext gl, std::string* why);
    void Draw(GlRenderer& renderer, int width, int height);
    int drawCalls() const { return drawCalls_; }
    size_t items() const { return list_.items().size(); }

private:
    UIDrawList list_;
    bool ready_ = false;
    int drawCalls_ = 0;
};

} // namespace furrow
