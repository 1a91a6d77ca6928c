#pragma once
// What the clip player (Animation) and the state machine (Animator) share:
// clips bound to the transforms below one object, the state of each clip
// (time, speed, weight), cross-fades between them, and writing the blended
// pose into the transforms. A transform that no playing clip drives keeps
// its rest pose (its local values when its first clip was bound); while the
// weights of the clips that drive it add up to less than one, the rest pose
// makes up the difference. Nothing is written while nothing changes, so a
// held pose costs one comparison per clip a frame.
#include "platform/anim/AnimationClip.h"
#include "platform/core/Ref.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Transform;

// One clip in a player: how far it has run and how much it counts.
class AnimationState {
public:
    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length; }

    // Seconds since it started (not wrapped), speed (1 normal, 0 holds the
    // current frame, negative runs backwards), weight in the blend (0..1).
    float time = 0;
    float speed = 1;
    float weight = 0;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Clamp;

    // Time as a share of the length (1 = one run through, 2.5 = half way
    // through the third loop).
    float normalizedTime() const { return clip_->length > 0 ? time / clip_->length : 0; }
    void SetNormalizedTime(float t) { time = t * clip_->length; }
    // Where in the clip the state is, under its wrap mode.
    float localTime() const { return AnimationClip::WrapTime(time, clip_->length, wrapMode); }

private:
    friend class ClipMixer;
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<int> channels_;  // channel of each curve
    float targetWeight_ = 0;
    float fadeRate_ = 0;          // weight per second towards targetWeight_
    bool stopWhenFaded_ = false;
    float sampledTime_ = -1;      // wrapped time and weight of the last pose written
    float sampledWeight_ = -1;
};

class ClipMixer {
public:
    // The object the clips' paths start from.
    void SetRoot(Transform* root) { root_ = root; }
    Transform* root() const { return root_.get(); }

    // Adds a clip under a name (a name already taken is replaced). False
    // with `error` when a curve's path names no transform below the root.
    bool AddState(std::string name, std::shared_ptr<const AnimationClip> clip, std::string& error);
    int Find(std::string_view name) const;
    AnimationState* State(int i) { return i >= 0 && i < count() ? &states_[static_cast<size_t>(i)] : nullptr; }
    const AnimationState* State(int i) const { return i >= 0 && i < count() ? &states_[static_cast<size_t>(i)] : nullptr; }
    int count() const { return static_cast<int>(states_.size()); }

    // State i from its start at full weight; every other state stops.
    void Play(int i);
    // State i fades in over `seconds` (from its start unless it is already
    // the one fading in or playing) while every other state fades out.
    void CrossFade(int i, float seconds);
    void Stop(int i);
    void StopAll();
    bool IsPlaying(int i) const;
    // The state fading in or playing at full weight (the latest Play or
    // CrossFade), or -1.
    int current() const { return current_; }
    bool InTransition() const;

    // Moves times and weights on by dt seconds.
    void Step(float dt);
    // Writes the blended pose when something changed since the last write
    // (or always with `force`).
    void Apply(bool force = false);

private:
    struct Channel {
        Ref<Transform> transform;
        ClipProperty property;
        Vector3 rest{};
        Quaternion restRotation{};
        // Blend scratch.
        Vector3 sum{};
        Quaternion rotationSum{0, 0, 0, 0};
        float weight = 0;
    };
    int ChannelFor(Transform* t, ClipProperty p);
    Ref<Transform> root_;
    std::vector<Channel> channels_;
    std::vector<AnimationState> states_;
    int current_ = -1;
    bool dirty_ = true;
};

} // namespace furrow
