/*
 * Tints a set of renderers by the global wetness. Nothing happens until the named objects turn up;
 * from then on the list is kept and the search ends. Each new colour is computed from the stored
 * dry one, not from the colour on show, so the darkening does not build up and wetness 0 restores
 * the dry colour.
 */
#include "platform/weather/WetSurfaces.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/RenderSettings.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(WetSurfaces)

void WetSurfaces::Configure(Config& cfg) {
    cfg.Read("objects", objects);
    cfg.Read("darken", darken);
    cfg.Read("wetTint", wetTint);
    if (!(darken >= 0 && darken <= 1)) cfg.Error("darken: a share of the colour, 0 to 1");
}

Color WetSurfaces::WetColor(const Color& dry, float wetness) const {
    const float w = std::clamp(wetness, 0.0f, 1.0f);
    const float k = 1.0f - darken * w;
    // At full wetness with the defaults, red keeps 0.55 * 0.92 = 0.506 of its dry value and blue
    // 0.55.
    auto channel = [&](float c, float tint) { return c * k * (1.0f + (tint - 1.0f) * w); };
    return Color{channel(dry.r, wetTint.r), channel(dry.g, wetTint.g), channel(dry.b, wetTint.b), dry.a};
}

void WetSurfaces::Find() {
    std::vector<MeshRenderer*> found;
    for (const std::string& path : objects)
        if (GameObject* g = GameObject::Find(path)) g->GetComponentsInChildren<MeshRenderer>(found, true);
    for (MeshRenderer* r : found) surfaces_.push_back({r, r->color()});
}

void WetSurfaces::LateUpdate() {
    // Looked for twice a second until there (a map's scene comes after ours).
    if (surfaces_.empty()) {
        // Unscaled time keeps the search going while the game is paused.
        if (Time::unscaledTime < nextLook_) return;
        nextLook_ = Time::unscaledTime + 0.5f;
        Find();
        shown_ = 0;
        if (surfaces_.empty()) return;
    }
    const float wet = std::clamp(RenderSettings::wetness, 0.0f, 1.0f);
    // Changes under 0.01 are skipped to spare the renderers, except the last one to exactly 0,
    // which would otherwise leave a faint tint.
    if (std::fabs(wet - shown_) < 0.01f && !(wet == 0 && shown_ > 0)) return;
    shown_ = wet;
    for (const Surface& s : surfaces_)
        if (MeshRenderer* r = s.renderer.get()) r->SetColor(WetColor(s.dry, wet));
}

} // namespace furrow
