#pragma once
// What draws the game, for the automatic quality choice: the window build's
// renderer tells it when it starts (headless, nothing draws). A software
// renderer, which draws every pixel on the processor, is the lowest class
// whatever the machine's other capabilities say.
#include <string>
#include <string_view>

namespace furrow {

class RenderDevice {
public:
    // The renderer's class: none yet (headless, or before the window opens),
    // a software renderer (the lowest class), or a graphics processor.
    enum Class { kNone = -1, kSoftware = 0, kHardware = 1 };
    static Class GetClass() { return class_; }
    // The renderer's own name (OpenGL's renderer string), empty when none.
    static const std::string& Name() { return name_; }

    // Set by the renderer when it starts, from its name.
    static void Set(std::string_view rendererName);
    // The class a renderer of that name belongs to.
    static Class ClassOf(std::string_view rendererName);
    static void Clear();

private:
    static inline Class class_ = kNone;
    static inline std::string name_;
};

} // namespace furrow
