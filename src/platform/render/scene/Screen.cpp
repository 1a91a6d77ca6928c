/*
 * Stores the requested render size and turns it into a scale against the native size.
 */
#include "platform/render/scene/Screen.h"
#include "platform/input/Input.h"
#include <algorithm>

namespace furrow {

int Screen::width() { return Input::screenWidth(); }
int Screen::height() { return Input::screenHeight(); }

void Screen::SetResolution(int w, int h, bool full) {
    fullScreen_ = full;
    // The full-screen flag is already set here, so a call with size 0 still switches the mode.
    if (w <= 0 || h <= 0) return;
    requestedWidth_ = w;
    requestedHeight_ = h;
}

float Screen::renderScale() {
    if (requestedWidth_ <= 0 || requestedHeight_ <= 0) return 1.0f;
    float sx = static_cast<float>(requestedWidth_) / static_cast<float>(std::max(1, nativeWidth()));
    float sy = static_cast<float>(requestedHeight_) / static_cast<float>(std::max(1, nativeHeight()));
    // The larger ratio wins: 1280x720 on a 1920x1200 screen gives max(0.667, 0.6) = 0.667.
    return std::clamp(std::max(sx, sy), 0.25f, 1.0f);
}

void Screen::Reset() {
    requestedWidth_ = requestedHeight_ = 0;
    fullScreen_ = false;
}

} // namespace furrow
