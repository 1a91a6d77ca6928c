/*
 * Turns quality tiers into shadow, crop and effect settings by fixed tables, and limits or resets
 * the process-wide values that the header's static accessors hand to the renderer.
 */
#include "platform/render/scene/QualitySettings.h"
#include <algorithm>

namespace furrow {

void QualitySettings::SetQualityLevel(int level, bool) {
    // The upper bound follows names(), so a level is always a valid index into it.
    level_ = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High"};
    return n;
}

void QualitySettings::SetAntiAliasing(int samples) {
    // Rounds down: 6 gives 4, and 1 or less turns it off.
    antiAliasing_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

QualitySettings::Shadows QualitySettings::ShadowsOfTier(int tier, RenderDevice::Class renderer) {
    if (tier >= 3) return {renderer == RenderDevice::kSoftware ? 1024 : 2048, 4, 90.0f, 110.0f};
    if (tier == 2) return {768, 1, 60.0f, 80.0f};
    return {512, 1, 40.0f, 50.0f};
}

bool QualitySettings::PictureEffectsAt(int tier, RenderDevice::Class renderer) {
    return tier >= 2 && renderer != RenderDevice::kSoftware;
}

QualitySettings::Crops QualitySettings::CropsOfTier(int tier) {
    switch (tier) {
    case -1: return {12.0f, 40.0f};
    case 0: return {18.0f, 55.0f};
    case 1: return {25.0f, 75.0f};
    case 2: return {35.0f, 100.0f};
    // CropsOfTier also takes tiers outside -1 to 3: lower ones get the lowest row, higher ones the
    // top row.
    default: return tier < -1 ? Crops{12.0f, 40.0f} : Crops{45.0f, 130.0f};
    }
}

void QualitySettings::Reset() {
    // These repeat the header's initial values, so a changed default must be changed in both
    // places.
    level_ = 2;
    tier_ = 2;
    shadows_ = false;
    shadowDistance_ = 120.0f;
    antiAliasing_ = 0;
    effectsForced_ = false;
    shadowMapSize_ = 0;
}

} // namespace furrow
