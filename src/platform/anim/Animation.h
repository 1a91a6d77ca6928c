#pragma once
// The clip player: clips by name on one object, played, cross-faded, held
// or stopped by name. Each clip animates the object and the children its
// curves name. Time runs with the game (it stands still while paused).
//
//     Animation* a = driver->GetComponent<Animation>();
//     a->PlayStill("steer");          // the clip's first frame, held
//     a->CrossFade("wave", 0.25f);    // fades over to "wave" in 0.25 s
//     if (AnimationState* s = a->State("wave")) s->speed = 2;
//
// Content: { "type": "Animation", "clips": ["Driver/Clips/steer", ...],
//            "clip": "steer", "playAutomatically": true }
// `clips` are resource paths of clip files (named by the clip's own name);
// `clip` is the default clip, played at creation when playAutomatically.
#include "platform/anim/ClipMixer.h"
#include "platform/core/Behaviour.h"
#include <string>
#include <string_view>

namespace furrow {

class Animation : public Behaviour {
public:
    std::string clip;               // default clip's name
    bool playAutomatically = true;  // the default clip plays at creation

    // False when there is no clip of that name.
    bool Play(std::string_view name);
    bool Play() { return Play(clip); }
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // The clip at its first frame, enabled at full weight with speed 0: a
    // still pose that holds until another clip plays.
    bool PlayStill(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    AnimationState* State(std::string_view name);
    int GetClipCount() const { return mixer_.count(); }
    // Adds a clip made in code (false with `error` when its paths name no
    // objects here).
    bool AddClip(std::shared_ptr<const AnimationClip> c, std::string name, std::string& error);
    // Writes the current pose at once (the player otherwise writes it in
    // its frame update).
    void Sample() { mixer_.Apply(true); }

    void Configure(Config& c) override;
    void Awake() override;
    void Update() override;

private:
    ClipMixer mixer_;
    bool bound_ = false;
    void Bind();
};

} // namespace furrow
