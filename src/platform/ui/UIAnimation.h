#pragma once
// Plays short clips on a HUD object: tweens of its Transform's local
// position and scale and of its UIRect's alpha. One clip plays at a time;
// Play starts a clip from its beginning (stopping any other) and samples
// its first frame at once. Clips run on unscaled time, so menus animate while
// the game is paused (time scale 0).
//
// Four clips are built in, each 0.25 s with an ease-out:
//   "panel_open"        scale 0.6 -> 1, alpha 0 -> 1
//   "panel_close"       scale 1 -> 0.6, alpha 1 -> 0
//   "bottom_slide"      local position y -720 -> 0 (from below the screen)
//   "bottom_slide_out"  local position y 0 -> -720
// Positions are relative to the panel's laid-out place (local position
// (0, 0, 0) at rest). When the object is deactivated after a closing clip,
// the pose goes back to rest (position 0, scale 1, alpha 1), so that a panel
// shown again without its opening clip is not left shrunk or transparent.
//
// Scene file: { "type": "UIAnimation", "clip": "name played when the object
//   becomes active (optional)", "clips": [ { "name": "blink", "length": 0.5,
//   "loop": true, "alpha": [1, 0], "scale": [[1,1,1],[1.2,1.2,1]],
//   "position": [[0,0,0],[0,10,0]] } ] }
// A configured clip tweens only the channels it names, linearly.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct UIAnimationClip {
    std::string name;
    float length = 0.25f;
    bool loop = false;
    bool easeOut = false;
    bool hasPosition = false, hasScale = false, hasAlpha = false;
    Vector3 positionFrom{}, positionTo{};
    Vector3 scaleFrom{1, 1, 1}, scaleTo{1, 1, 1};
    float alphaFrom = 1, alphaTo = 1;
    // Ends with the panel hidden (the rest pose comes back on deactivation).
    bool closes = false;
};

class UIAnimation : public Behaviour {
public:
    // Clip played when the object becomes active ("" none).
    std::string clip;

    UIAnimation();

    // Plays the clip from its start; false (and nothing changes) when there
    // is no clip of that name or the object is inactive.
    bool Play(std::string_view name);
    // Stops where the clip is.
    void Stop();
    // Stops and leaves the object at rest: a closing clip back at its start
    // (the open pose), any other clip at its end.
    void StopAtRest();
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Name of the clip playing ("" none).
    std::string_view playingClip() const;
    // Adds or replaces a clip.
    void AddClip(UIAnimationClip c);
    const UIAnimationClip* FindClip(std::string_view name) const;
    // Advances the playing clip by dt seconds (Update does it with the
    // unscaled frame time).
    void Advance(float dt);

    void Configure(Config& cfg) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Sample(const UIAnimationClip& c, float t);
    std::vector<UIAnimationClip> clips_;
    int playing_ = -1;  // index into clips_
    int last_ = -1;     // the clip played last
    float time_ = 0;
};

} // namespace furrow
