#pragma once
// A text on the HUD. The text is either set directly or comes from the
// localisation table by key (Localization), following the current language.
//
// Scene file: { "type": "UILabel", "text": "0", "key": "hud_speed", "fontSize": 24,
//   "color": [1, 1, 1, 1], "alignment": "MiddleCenter", "wrap": false, ...UIRect fields }
// A label that wraps breaks its text into lines as wide as its rectangle and,
// where the lines would not fit its height, is drawn smaller until they do
// (down to half its size): a long text in any language stays inside its panel.
// alignment: UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
// MiddleRight, LowerLeft, LowerCenter, LowerRight.
#include "platform/math/Color.h"
#include "platform/ui/UIRect.h"
#include <string>
#include <string_view>

namespace furrow {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// "MiddleCenter" <-> TextAnchor::MiddleCenter; false for an unknown name.
bool ParseTextAnchor(std::string_view name, TextAnchor& out);

class UILabel : public UIRect {
public:
    float fontSize = 24;  // reference pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;

    // The text shown: the localised text of the key when a key is set.
    const std::string& text() const;
    // Shows this text and forgets the key. Reuses the label's storage, so a
    // text that changes every frame does not allocate once it has its size.
    void SetText(std::string_view t);
    // Shows the localised text of this key (in the current language).
    void SetKey(std::string_view key);
    const std::string& key() const { return key_; }

    void Configure(Config& cfg) override;

private:
    mutable std::string text_;
    std::string key_;
    mutable int localizedRevision_ = -1;
};

} // namespace furrow
