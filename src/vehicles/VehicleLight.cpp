/*
 * Shows one lamp as on or off by swapping its materials, recolouring an interior light or toggling
 * flare objects, as its configuration selects. The last state is remembered, so callers may repeat
 * the same request every frame at little cost.
 */
#include "vehicles/VehicleLight.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/MeshRenderer.h"

namespace furrow {

FURROW_COMPONENT(VehicleLight)

void VehicleLight::Configure(Config& cfg) {
    Material::Read(cfg, "matOn", matOn);
    Material::Read(cfg, "matOff", matOff);
    cfg.Read("doubleMat", doubleMat);
    cfg.Read("has_flares", has_flares);
    cfg.Read("flares", flares);
    cfg.Read("halo", halo);
    cfg.Read("interior_light", interior_light);
    cfg.Read("interior_color_normal", interior_color_normal);
    cfg.Read("interior_color_on", interior_color_on);
}

void VehicleLight::TurnLight(bool on) {
    // Indicators are switched every frame: only a change touches the lamp.
    if (applied_ && on_ == on) return;
    // Until the first call the lamp's look is unknown, so even a first request for off, which
    // equals the initial state, must go through.
    applied_ = true;
    on_ = on;
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (interior_light) {
        if (r) r->material()->SetColor("_Color", on ? interior_color_on : interior_color_normal);
        return;
    }
    // A double lamp gets the same material in both slots, and this choice wins over halo. A halo
    // lamp otherwise keeps its material and shows its state through the flares alone.
    if (doubleMat) {
        if (r) {
            const std::shared_ptr<Material>& m = on ? matOn : matOff;
            r->SetSharedMaterials({m, m});
        }
    } else if (!halo) {
        if (r) r->SetSharedMaterial(on ? matOn : matOff);
    }
    if (has_flares)
        for (const Ref<GameObject>& f : flares)
            if (f) f->SetActive(on);
}

} // namespace furrow
