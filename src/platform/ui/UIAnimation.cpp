/*
 * Moves, scales and fades an object by blending between the two end values of one clip at a time.
 * Play selects a clip by index and applies its first frame; Update then passes unscaled frame time
 * to Advance, which samples the clip until it ends, or round and round when it loops. The index is
 * also kept after the end, so that disabling the object can leave it in a usable pose. The
 * constructor supplies built-in clips, which Configure can replace by name or add to.
 */
#include "platform/ui/UIAnimation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIRect.h"
#include <cmath>
#include <nlohmann/json.hpp>

namespace furrow {

FURROW_COMPONENT(UIAnimation)

namespace {
constexpr float kPanelLength = 0.25f;
constexpr float kClosedScale = 0.6f;
constexpr float kSlideDistance = 720.0f;  // one reference screen height

UIAnimationClip PanelClip(const char* name, bool closes) {
    UIAnimationClip c;
    c.name = name;
    c.length = kPanelLength;
    c.easeOut = true;
    c.closes = closes;
    c.hasScale = c.hasAlpha = true;
    Vector3 small{kClosedScale, kClosedScale, 1}, full{1, 1, 1};
    // A closing clip starts at full size and opacity; StopAtRest relies on this when it samples a
    // closing clip at time 0.
    c.scaleFrom = closes ? full : small;
    c.scaleTo = closes ? small : full;
    c.alphaFrom = closes ? 1.0f : 0.0f;
    c.alphaTo = closes ? 0.0f : 1.0f;
    return c;
}

// The positions are set, not added to the current one, so an object using these clips must have
// its resting place at local zero.
UIAnimationClip SlideClip(const char* name, bool closes) {
    UIAnimationClip c;
    c.name = name;
    c.length = kPanelLength;
    c.easeOut = true;
    c.closes = closes;
    c.hasPosition = true;
    Vector3 below{0, -kSlideDistance, 0}, rest{0, 0, 0};
    c.positionFrom = closes ? rest : below;
    c.positionTo = closes ? below : rest;
    return c;
}

// Leaves `out` untouched unless all three elements are numbers.
bool ReadVec3(const nlohmann::json& v, Vector3& out) {
    float f[3];
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!Config::Number(v[i], f[i])) return false;
    out = {f[0], f[1], f[2]};
    return true;
}
} // namespace

UIAnimation::UIAnimation() {
    clips_.push_back(PanelClip("panel_open", false));
    clips_.push_back(PanelClip("panel_close", true));
    clips_.push_back(SlideClip("bottom_slide", false));
    clips_.push_back(SlideClip("bottom_slide_out", true));
}

const UIAnimationClip* UIAnimation::FindClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

// Replacing in place keeps the clip's index, so playing_ and last_ still point at the right entry.
// They are indices because push_back may move the clips.
void UIAnimation::AddClip(UIAnimationClip c) {
    for (auto& existing : clips_)
        if (existing.name == c.name) { existing = std::move(c); return; }
    clips_.push_back(std::move(c));
}

bool UIAnimation::Play(std::string_view name) {
    // A hidden object plays nothing: a clip left pending on it would run on
    // when the object is shown again.
    if (!isActiveAndEnabled()) return false;
    int found = -1;
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) found = static_cast<int>(i);
    if (found < 0) return false;
    playing_ = last_ = found;
    time_ = 0;
    Sample(clips_[static_cast<size_t>(found)], 0);
    // A clip without length ends within this call, even with loop set: Advance applies the end
    // values and IsPlaying is already false on return.
    if (clips_[static_cast<size_t>(found)].length <= 0) Advance(0);
    return true;
}

// The object keeps the pose it has reached. last_ stays, so a later disable can still undo a
// closing clip.
void UIAnimation::Stop() { playing_ = -1; }

bool UIAnimation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

std::string_view UIAnimation::playingClip() const {
    return playing_ >= 0 ? std::string_view(clips_[static_cast<size_t>(playing_)].name) : std::string_view();
}

void UIAnimation::Advance(float dt) {
    if (playing_ < 0) return;
    const UIAnimationClip& c = clips_[static_cast<size_t>(playing_)];
    // Written as a negation so that NaN also becomes 0 and cannot stick in time_.
    if (!(dt > 0)) dt = 0;
    time_ += dt;
    if (time_ < c.length) { Sample(c, time_); return; }
    // The remainder carries over to keep the rhythm: with length 0.25, a time of 0.6 becomes 0.1.
    // The length test keeps fmod from dividing by zero.
    if (c.loop && c.length > 0) {
        time_ = std::fmod(time_, c.length);
        Sample(c, time_);
        return;
    }
    // However far the frame overshot, the clip finishes exactly on its end values.
    Sample(c, c.length);
    playing_ = -1;
}

void UIAnimation::Sample(const UIAnimationClip& c, float t) {
    float u = c.length > 0 ? t / c.length : 1.0f;
    u = u < 0 ? 0 : (u > 1 ? 1 : u);
    // Fast at first, slowing towards the end. Halfway through the opening panel clip u goes from
    // 0.5 to 1 - 0.5 * 0.5 = 0.75, which gives scale 0.9 and alpha 0.75.
    if (c.easeOut) u = 1 - (1 - u) * (1 - u);
    Transform* tr = transform();
    if (c.hasPosition) tr->SetLocalPosition(Vector3::LerpUnclamped(c.positionFrom, c.positionTo, u));
    if (c.hasScale) tr->SetLocalScale(Vector3::LerpUnclamped(c.scaleFrom, c.scaleTo, u));
    if (c.hasAlpha)
        if (UIRect* r = GetComponent<UIRect>()) r->alpha = c.alphaFrom + (c.alphaTo - c.alphaFrom) * u;
}

void UIAnimation::OnEnable() {
    if (!clip.empty()) Play(clip);
}

// A closing clip goes back to its first frame even when it has already ended: panel_close leaves
// scale 0.6 and alpha 0, and time 0 restores both to 1, so the object is visible when next shown.
// Another clip jumps to its end only if it was cut short while playing.
void UIAnimation::StopAtRest() {
    if (last_ >= 0) {
        const UIAnimationClip& c = clips_[static_cast<size_t>(last_)];
        if (c.closes) Sample(c, 0);
        else if (playing_ >= 0) Sample(c, c.length);
    }
    playing_ = -1;
}

void UIAnimation::OnDisable() { StopAtRest(); }

void UIAnimation::Update() { Advance(Time::unscaledDeltaTime); }

void UIAnimation::Configure(Config& cfg) {
    cfg.Read("clip", clip);
    const nlohmann::json* list = cfg.Raw("clips");
    if (!list) return;
    if (!list->is_array()) { cfg.Error("clips: expected an array"); return; }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& d = (*list)[i];
        std::string what = "clips[" + std::to_string(i) + "]";
        if (!d.is_object() || !d.contains("name") || !d["name"].is_string()) {
            cfg.Error(what + ": expected an object with a name");
            continue;
        }
        UIAnimationClip c;
        c.name = d["name"].get<std::string>();
        bool ok = true;
        // The first bad key ends the loop and drops the whole entry, so a half-read clip is never
        // added and an existing clip of that name stays. Unknown keys and values of the wrong type
        // both reach the last else.
        for (auto it = d.begin(); it != d.end() && ok; ++it) {
            const std::string& k = it.key();
            const nlohmann::json& v = it.value();
            if (k == "name") continue;
            if (k == "length") ok = Config::Number(v, c.length) && c.length >= 0;
            else if (k == "loop" && v.is_boolean()) c.loop = v.get<bool>();
            else if (k == "easeOut" && v.is_boolean()) c.easeOut = v.get<bool>();
            else if (k == "closes" && v.is_boolean()) c.closes = v.get<bool>();
            else if (k == "alpha" && v.is_array() && v.size() == 2 && Config::Number(v[0], c.alphaFrom) &&
                     Config::Number(v[1], c.alphaTo)) {
                c.hasAlpha = true;
            } else if ((k == "scale" || k == "position") && v.is_array() && v.size() == 2) {
                Vector3& from = k == "scale" ? c.scaleFrom : c.positionFrom;
                Vector3& to = k == "scale" ? c.scaleTo : c.positionTo;
                ok = ReadVec3(v[0], from) && ReadVec3(v[1], to);
                (k == "scale" ? c.hasScale : c.hasPosition) = true;
            } else ok = false;
            if (!ok) cfg.Error(what + "." + k + ": unexpected value");
        }
        if (ok) AddClip(std::move(c));
    }
}

} // namespace furrow
