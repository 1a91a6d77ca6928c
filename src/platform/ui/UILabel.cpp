/*
 * Holds a label's text, either set directly or looked up by key. The lookup is lazy: text()
 * refreshes the cached string when the localisation revision differs from the one it was fetched
 * at, so a language change needs no call to the label.
 */
#include "platform/ui/UILabel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/ui/Localization.h"

namespace furrow {

FURROW_COMPONENT(UILabel)

namespace {
struct AnchorName { std::string_view name; TextAnchor value; };
constexpr AnchorName kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};
} // namespace

bool ParseTextAnchor(std::string_view name, TextAnchor& out) {
    for (const auto& a : kAnchors)
        if (a.name == name) { out = a.value; return true; }
    return false;
}

const std::string& UILabel::text() const {
    if (!key_.empty() && localizedRevision_ != Localization::revision()) {
        text_.assign(Localization::Get(key_));
        localizedRevision_ = Localization::revision();
    }
    return text_;
}

void UILabel::SetText(std::string_view t) {
    // With the key left in place, a later text() could overwrite this text with the localised one.
    if (!key_.empty()) key_.clear();
    if (text_ != t) text_.assign(t);
}

void UILabel::SetKey(std::string_view key) {
    key_.assign(key);
    // Marks the cached text as stale, so the next text() looks the key up.
    localizedRevision_ = -1;
    if (key_.empty()) text_.clear();
}

void UILabel::Configure(Config& cfg) {
    UIRect::Configure(cfg);
    std::string s;
    if (cfg.Read("text", s)) SetText(s);
    // Read after "text", so the key wins when a scene gives both.
    if (cfg.Read("key", s)) SetKey(s);
    cfg.Read("fontSize", fontSize);
    cfg.Read("color", color);
    cfg.Read("wrap", wrap);
    if (cfg.Read("alignment", s) && !ParseTextAnchor(s, alignment))
        cfg.Error("alignment: unknown value '" + s + "'");
}

} // namespace furrow
