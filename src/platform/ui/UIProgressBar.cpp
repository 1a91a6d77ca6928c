/*
 * Keeps a bar's fill fraction and works out which part of its rectangle is filled. The geometry is
 * a static function, so sliders can share it.
 */
#include "platform/ui/UIProgressBar.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(UIProgressBar)

bool ParseFillDirection(std::string_view name, FillDirection& out) {
    if (name == "LeftToRight") out = FillDirection::LeftToRight;
    else if (name == "RightToLeft") out = FillDirection::RightToLeft;
    else if (name == "BottomToTop") out = FillDirection::BottomToTop;
    else if (name == "TopToBottom") out = FillDirection::TopToBottom;
    else return false;
    return true;
}

// Expects v within 0..1 and does not clamp it. The two reversed directions shrink the bar and then
// move its origin to keep the far edge fixed: x 100, width 200 and v 0.25 from the right give
// width 50 at x 250.
UIScreenRect UIProgressBar::FillOf(const UIScreenRect& bar, FillDirection d, float v) {
    UIScreenRect r = bar;
    switch (d) {
    case FillDirection::LeftToRight: r.width = bar.width * v; break;
    case FillDirection::RightToLeft: r.width = bar.width * v; r.x = bar.xMax() - r.width; break;
    case FillDirection::BottomToTop: r.height = bar.height * v; break;
    case FillDirection::TopToBottom: r.height = bar.height * v; r.y = bar.yMax() - r.height; break;
    }
    return r;
}

void UIProgressBar::SetValue(float v) {
    // NaN is tested first because it fails both comparisons and would otherwise be stored.
    value_ = std::isnan(v) ? 0.0f : (v < 0 ? 0.0f : (v > 1 ? 1.0f : v));
}

void UIProgressBar::Configure(Config& cfg) {
    UIRect::Configure(cfg);
    float v = value_;
    if (cfg.Read("value", v)) SetValue(v);
    cfg.Read("fillColor", fillColor);
    cfg.Read("backgroundColor", backgroundColor);
    cfg.Read("cornerRadius", cornerRadius);
    std::string s;
    if (cfg.Read("direction", s) && !ParseFillDirection(s, direction))
        cfg.Error("direction: unknown value '" + s + "'");
}

} // namespace furrow
