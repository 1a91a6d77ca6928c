/*
 * Keeps each enabled light in the render registry's shared list, which GetAllLights copies out,
 * and reads a light's settings from its config.
 */
#include "platform/render/scene/Light.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/render/scene/RenderRegistry.h"

namespace furrow {

FURROW_COMPONENT(Light)

Light::Light() = default;
// Leaves no pointer to a destroyed light in the list, even if OnDisable has not run.
Light::~Light() { RenderRegistry::Remove(RenderRegistry::lights(), this); }

void Light::Configure(Config& cfg) {
    std::string t;
    // An unknown word is reported and assigns no type.
    if (cfg.Read("lightType", t)) {
        if (t == "directional") type = LightType::Directional;
        else if (t == "point") type = LightType::Point;
        else if (t == "spot") type = LightType::Spot;
        else cfg.Error("lightType: expected \"directional\", \"point\" or \"spot\", not '" + t + "'");
    }
    cfg.Read("color", color);
    cfg.Read("intensity", intensity);
    cfg.Read("range", range);
    cfg.Read("spotAngle", spotAngle);
    cfg.Read("shadows", shadows);
    bool on = enabled();
    if (cfg.Read("enabled", on)) SetEnabled(on);
}

void Light::OnEnable() { RenderRegistry::Add(RenderRegistry::lights(), this); }
void Light::OnDisable() { RenderRegistry::Remove(RenderRegistry::lights(), this); }

// Appends without clearing, so a caller reusing its vector must empty it first.
void Light::GetAllLights(std::vector<Light*>& out) {
    out.insert(out.end(), RenderRegistry::lights().begin(), RenderRegistry::lights().end());
}

} // namespace furrow
