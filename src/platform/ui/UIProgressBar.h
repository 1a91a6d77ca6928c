#pragma once
// A bar filled to `value` (0..1) over its background.
//
// Scene file: { "type": "UIProgressBar", "value": 0.5, "fillColor": [...],
//   "backgroundColor": [...], "direction": "LeftToRight", "cornerRadius": 4,
//   ...UIRect fields }
// direction: LeftToRight, RightToLeft, BottomToTop, TopToBottom.
#include "platform/math/Color.h"
#include "platform/ui/UIRect.h"
#include <string_view>

namespace furrow {

enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

bool ParseFillDirection(std::string_view name, FillDirection& out);

class UIProgressBar : public UIRect {
public:
    Color fillColor{0.2f, 0.8f, 0.2f, 1};
    Color backgroundColor{0, 0, 0, 0.5f};
    FillDirection direction = FillDirection::LeftToRight;
    float cornerRadius = 0;

    float value() const { return value_; }
    // Clamped to 0..1; NaN counts as 0.
    void SetValue(float v);
    // The filled part of a bar occupying `bar` on the screen.
    UIScreenRect FillRect(const UIScreenRect& bar) const { return FillOf(bar, direction, value_); }
    static UIScreenRect FillOf(const UIScreenRect& bar, FillDirection d, float value);

    void Configure(Config& cfg) override;

private:
    float value_ = 0;
};

} // namespace furrow
