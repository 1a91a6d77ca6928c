#pragma once
// A picture a camera draws into (mirrors, the minimap). Give it to a
// camera's targetTexture and to a material or HUD texture that shows it.
// The GPU side is made by the renderer on first use; headless runs only keep
// the description.
#include "platform/render/scene/Texture.h"

namespace furrow {

class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24) {
        return std::make_shared<RenderTexture>(width, height, depthBits);
    }

    bool isRenderTexture() const override { return true; }

    int depth() const { return depth_; }
    // Samples per pixel (1, 2, 4, 8).
    int antiAliasing() const { return antiAliasing_; }
    void SetAntiAliasing(int samples);
    void SetSize(int width, int height);

    // Frames in which some camera drew into it (for tests and the mirror throttle).
    uint64_t renderCount() const { return renderCount_; }
    void MarkRendered() { ++renderCount_; }

private:
    int depth_ = 24;
    int antiAliasing_ = 1;
    uint64_t renderCount_ = 0;
};

} // namespace furrow
