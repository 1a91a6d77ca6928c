/*
 * Sorts a renderer's name into a class by searching it for known software rasteriser names, and
 * keeps the name and its class in static state that Set and Clear change as a pair.
 */
#include "platform/render/scene/RenderDevice.h"
#include <algorithm>
#include <cctype>

namespace furrow {

namespace {
bool Contains(std::string_view hay, std::string_view needle) {
    // Only the searched text is lowercased, so each needle must be given in lower case: "LLVMpipe"
    // in a name matches "llvmpipe".
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != hay.end();
}
} // namespace

RenderDevice::Class RenderDevice::ClassOf(std::string_view name) {
    if (name.empty()) return kNone;
    // The software rasterisers of Mesa, Google, Apple and Windows.
    for (std::string_view s : {"llvmpipe", "softpipe", "lavapipe", "swrast", "swiftshader", "software rasterizer",
                               "software renderer", "basic render driver", "gdi generic"})
        if (Contains(name, s)) return kSoftware;
    // An unrecognised, non-empty name counts as hardware.
    return kHardware;
}

void RenderDevice::Set(std::string_view rendererName) {
    name_ = std::string(rendererName);
    class_ = ClassOf(rendererName);
}

void RenderDevice::Clear() {
    name_.clear();
    class_ = kNone;
}

} // namespace furrow
