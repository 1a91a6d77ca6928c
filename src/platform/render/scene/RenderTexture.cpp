/*
 * Keeps a render target's description in range by clamping its sizes and rounding its sample
 * count, and raises the revision when it is altered.
 */
#include "platform/render/scene/RenderTexture.h"
#include "platform/render/scene/Texture2D.h"
#include <algorithm>

namespace furrow {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(std::clamp(width, 1, Texture2D::kMaxSize), std::clamp(height, 1, Texture2D::kMaxSize)),
      depth_(depthBits) {}

void RenderTexture::SetAntiAliasing(int samples) {
    // Rounds down to a supported count: 6 gives 4, and 0 gives 1.
    antiAliasing_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
    Touch();
}

void RenderTexture::SetSize(int width, int height) {
    width = std::clamp(width, 1, Texture2D::kMaxSize);
    height = std::clamp(height, 1, Texture2D::kMaxSize);
    // Compared after clamping, so repeating an oversized request changes nothing.
    if (width != this->width() || height != this->height()) Resized(width, height);
}

} // namespace furrow
