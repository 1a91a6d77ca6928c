#pragma once
// A coloured rectangle, optionally with rounded corners and a border.
//
// Scene file: { "type": "UISprite", "color": [r, g, b, a], "cornerRadius": 8,
//   "borderWidth": 2, "borderColor": [r, g, b, a], ...UIRect fields }
// Corner radius and border width are in reference pixels.
#include "platform/math/Color.h"
#include "platform/ui/UIRect.h"

namespace furrow {

class UISprite : public UIRect {
public:
    Color color = Color::white();
    float cornerRadius = 0;
    float borderWidth = 0;
    Color borderColor = Color::black();
    // Multiplies color (and the border); a UIButton darkens its sprite this way while pressed.
    Color tintColor = Color::white();

    void SetColor(const Color& c) { color = c; }

    void Configure(Config& cfg) override;
};

} // namespace furrow
