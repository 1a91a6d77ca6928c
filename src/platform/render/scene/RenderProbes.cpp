// What a scenario reads of the drawing, headless as in the window: the
// cameras that would draw this frame into the window and into pictures.
#include "platform/core/ScenarioProbes.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderRegistry.h"

namespace furrow {
namespace {
double CountCameras(bool intoWindow) {
    int n = 0;
    for (const Camera* c : RenderRegistry::cameras()) {
        if (!c->draws()) continue;
        if ((c->targetTexture() == nullptr) == intoWindow) ++n;
    }
    return n;
}
} // namespace

// render.window_cameras: enabled cameras drawing into the window.
FURROW_PROBE("render.window_cameras", [] { return std::optional<ProbeValue>(CountCameras(true)); })
// render.picture_cameras: enabled cameras drawing into pictures (mirrors, the minimap).
FURROW_PROBE("render.picture_cameras", [] { return std::optional<ProbeValue>(CountCameras(false)); })

} // namespace furrow

namespace furrow {
// render.tier: the quality tier the renderer draws at; render.shadows: 1
// while the sun casts shadows.
FURROW_PROBE("render.tier", [] { return std::optional<ProbeValue>(static_cast<double>(QualitySettings::tier())); })
FURROW_PROBE("render.shadows", [] { return std::optional<ProbeValue>(QualitySettings::shadows() ? 1.0 : 0.0); })
} // namespace furrow
