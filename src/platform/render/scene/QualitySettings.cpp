#include "platform/render/scene/QualitySettings.h"
#include <algorithm>

namespace furrow {

void QualitySettings::SetQualityLevel(int level, bool) {
    level_ = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High"};
    return n;
}

void QualitySettings::SetAntiAliasing(int samples) {
    antiAliasing_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

void QualitySettings::Reset() {
    level_ = 2;
    tier_ = 2;
    shadows_ = false;
    shadowDistance_ = 120.0f;
    antiAliasing_ = 0;
}

} // namespace furrow
