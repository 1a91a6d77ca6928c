/*
 * Remembers the emission colour that each listed material has at Awake, then writes that colour or
 * black into the materials themselves, so Awake must run before Init can restore a glow.
 */
#include "gameplay/GlowNightMaterials.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/render/scene/Material.h"

namespace furrow {

FURROW_COMPONENT(GlowNightMaterials)

void GlowNightMaterials::Configure(Config& cfg) { Material::Read(cfg, "mats_to_change", mats_to_change); }

void GlowNightMaterials::Awake() {
    glow_.clear();
    for (const auto& m : mats_to_change) glow_.push_back(m ? m->GetColor("_EmissionColor") : Color(0, 0, 0, 1));
}

void GlowNightMaterials::Init(bool isNight) {
    // A material with no remembered colour goes black even at night.
    for (size_t i = 0; i < mats_to_change.size(); ++i)
        if (Material* m = mats_to_change[i].get())
            m->SetColor("_EmissionColor", isNight && i < glow_.size() ? glow_[i] : Color(0, 0, 0, 1));
}

} // namespace furrow
