/*
 * Plays several clips on one object tree and blends them into a single pose. Binding a clip
 * resolves each curve to a channel, one per transform and property, which also remembers the rest
 * value. Play, CrossFade and Stop only set times, weights and targets; Step moves them on, and
 * Apply sums the weighted samples per channel and writes the transforms. A frame should therefore
 * call Step before Apply. The dirty flag carries changes from the other methods to Apply that its
 * comparison of times and weights would miss.
 */
#include "platform/anim/ClipMixer.h"
#include "platform/core/Transform.h"
#include <algorithm>
#include <cmath>

namespace furrow {

// Clips that drive the same property of the same transform share one channel, which is what lets
// their weights add up. The rest value is taken only when the channel is made, so binding a
// further clip later does not replace it with a pose in mid-animation.
int ClipMixer::ChannelFor(Transform* t, ClipProperty p) {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].transform.get() == t && channels_[i].property == p) return static_cast<int>(i);
    Channel c;
    c.transform = t;
    c.property = p;
    switch (p) {
    case ClipProperty::Position: c.rest = t->localPosition(); break;
    case ClipProperty::EulerAngles: c.restRotation = t->localRotation(); break;
    case ClipProperty::Scale: c.rest = t->localScale(); break;
    }
    channels_.push_back(c);
    return static_cast<int>(channels_.size()) - 1;
}

bool ClipMixer::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, std::string& error) {
    Transform* root = root_.get();
    if (!clip || !root) {
        error = "no clip or no object to animate";
        return false;
    }
    AnimationState s;
    s.channels_.reserve(clip->curves.size());
    for (const ClipCurve& c : clip->curves) {
        Transform* t = c.path.empty() ? root : root->Find(c.path);
        if (!t) {
            error = "clip '" + clip->name + "'" + (clip->resourcePath.empty() ? "" : " (" + clip->resourcePath + ")") +
                    ": no object '" + c.path + "' below '" + root->name() + "'";
            return false;
        }
        // Indices are pushed in curve order, and Apply relies on that: channels_[i] belongs to
        // curves[i].
        s.channels_.push_back(ChannelFor(t, c.property));
    }
    s.name_ = std::move(name);
    s.wrapMode = clip->wrapMode;
    s.clip_ = std::move(clip);
    // The state list is touched only once every curve has found its object, so a failed call adds
    // or replaces no state. A replaced state keeps its index, but starts again disabled and at
    // weight 0.
    int existing = Find(s.name_);
    if (existing >= 0) states_[static_cast<size_t>(existing)] = std::move(s);
    else states_.push_back(std::move(s));
    dirty_ = true;
    return true;
}

int ClipMixer::Find(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name_ == name) return static_cast<int>(i);
    return -1;
}

void ClipMixer::Play(int i) {
    if (!State(i)) return;
    for (int k = 0; k < count(); ++k) {
        AnimationState& s = states_[static_cast<size_t>(k)];
        if (k == i) {
            s.enabled = true;
            s.time = 0;
            s.weight = s.targetWeight_ = 1;
            s.fadeRate_ = 0;
            s.stopWhenFaded_ = false;
        } else {
            s.enabled = false;
            s.weight = s.targetWeight_ = 0;
            s.fadeRate_ = 0;
        }
    }
    current_ = i;
    dirty_ = true;
}

void ClipMixer::CrossFade(int i, float seconds) {
    if (!State(i)) return;
    // Catches zero, negative and NaN durations, which would give no usable rate below.
    if (!(seconds > 0)) {
        Play(i);
        return;
    }
    // The rate is for a whole fade from 0 to 1, so a partly faded state arrives sooner: with 0.5
    // seconds the rate is 2 per second, and a state at weight 0.4 is out after 0.2 seconds.
    const float rate = 1.0f / seconds;
    for (int k = 0; k < count(); ++k) {
        AnimationState& s = states_[static_cast<size_t>(k)];
        if (k == i) {
            // Asking again for the state that is already current must not restart its clip, so its
            // time is kept and only the rate changes.
            const bool running = s.enabled && s.targetWeight_ == 1 && current_ == i;
            if (!running) {
                // A state still fading out goes back to its start but climbs from the weight it
                // has, say 0.3, which avoids a drop to 0.
                if (!s.enabled) s.weight = 0;
                s.time = 0;
            }
            s.enabled = true;
            s.targetWeight_ = 1;
            s.fadeRate_ = rate;
            s.stopWhenFaded_ = false;
        } else if (s.enabled) {
            s.targetWeight_ = 0;
            s.fadeRate_ = rate;
            s.stopWhenFaded_ = true;
        }
    }
    current_ = i;
    dirty_ = true;
}

void ClipMixer::Stop(int i) {
    AnimationState* s = State(i);
    if (!s) return;
    s->enabled = false;
    s->weight = s->targetWeight_ = 0;
    s->time = 0;
    if (current_ == i) current_ = -1;
    dirty_ = true;
}

void ClipMixer::StopAll() {
    for (int k = 0; k < count(); ++k) Stop(k);
}

bool ClipMixer::IsPlaying(int i) const {
    const AnimationState* s = State(i);
    return s && s->enabled && !(s->wrapMode == WrapMode::Once && s->time >= s->length());
}

// Exact comparison works because Step clamps the weight to the target itself and does not stop
// just short of it.
bool ClipMixer::InTransition() const {
    for (const AnimationState& s : states_)
        if (s.enabled && s.weight != s.targetWeight_) return true;
    return false;
}

void ClipMixer::Step(float dt) {
    if (!(dt > 0)) return;
    for (size_t k = 0; k < states_.size(); ++k) {
        AnimationState& s = states_[k];
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        if (s.weight != s.targetWeight_) {
            // min and max stop the fade at the target: weight 0.9 with rate 10 and dt 0.02 would
            // reach 1.1 and is held at 1.
            s.weight = s.targetWeight_ > s.weight ? std::min(s.targetWeight_, s.weight + s.fadeRate_ * dt)
                                                  : std::max(s.targetWeight_, s.weight - s.fadeRate_ * dt);
            if (s.weight <= 0 && s.stopWhenFaded_) {
                s.enabled = false;
                s.weight = 0;
                s.stopWhenFaded_ = false;
                // Apply's comparison skips disabled states, so without the flag the last pose
                // would stay and the objects would not return to rest.
                dirty_ = true;
            }
        }
        // A clip played once ends by itself: its objects go back to rest.
        if (s.wrapMode == WrapMode::Once && s.time >= s.length()) {
            s.enabled = false;
            s.weight = s.targetWeight_ = 0;
            if (current_ == static_cast<int>(k)) current_ = -1;
            dirty_ = true;
        }
    }
}

void ClipMixer::Apply(bool force) {
    bool changed = force || dirty_;
    if (!changed) {
        // Compares the wrapped time, not the running one, so a clamped clip that has reached its
        // end counts as unchanged although its time still grows.
        for (const AnimationState& s : states_) {
            if (!s.enabled) continue;
            if (s.localTime() != s.sampledTime_ || s.weight != s.sampledWeight_) {
                changed = true;
                break;
            }
        }
    }
    if (!changed) return;
    dirty_ = false;

    // Channels without a playing clip are reset too; their weight of 0 is what sends them back to
    // rest below.
    for (Channel& c : channels_) {
        c.sum = Vector3::zero();
        c.rotationSum = {0, 0, 0, 0};
        c.weight = 0;
    }
    for (AnimationState& s : states_) {
        if (!s.enabled) {
            s.sampledTime_ = -1;
            s.sampledWeight_ = 0;
            continue;
        }
        const float local = s.localTime();
        // Recorded even at weight 0, since otherwise the comparison above could find a difference
        // on each call.
        s.sampledTime_ = local;
        s.sampledWeight_ = s.weight;
        if (s.weight <= 0) continue;
        const std::vector<ClipCurve>& curves = s.clip_->curves;
        for (size_t i = 0; i < curves.size(); ++i) {
            Channel& c = channels_[static_cast<size_t>(s.channels_[i])];
            const Vector3 v = curves[i].Evaluate(local);
            if (c.property == ClipProperty::EulerAngles) {
                // q and -q are the same rotation, but added with weights they would cancel each
                // other out, hence the common side.
                Quaternion q = Quaternion::Euler(v);
                // Keep every rotation on the rest pose's side of the sphere.
                if (Quaternion::Dot(q, c.restRotation) < 0) q = {-q.x, -q.y, -q.z, -q.w};
                c.rotationSum = {c.rotationSum.x + q.x * s.weight, c.rotationSum.y + q.y * s.weight,
                                 c.rotationSum.z + q.z * s.weight, c.rotationSum.w + q.w * s.weight};
            } else {
                c.sum += v * s.weight;
            }
            c.weight += s.weight;
        }
    }
    for (Channel& c : channels_) {
        Transform* t = c.transform.get();
        if (!t) continue;
        const float w = c.weight;
        if (c.property == ClipProperty::EulerAngles) {
            Quaternion q = c.rotationSum;
            // Weights below 1 are filled up with the rest rotation. Sums above 1 need no division,
            // as normalizing removes the scale.
            if (w < 1) {
                const float r = 1 - w;
                q = {q.x + c.restRotation.x * r, q.y + c.restRotation.y * r, q.z + c.restRotation.z * r,
                     q.w + c.restRotation.w * r};
            }
            q = w <= 0 ? c.restRotation : q.normalized();
            if (!(t->localRotation() == q)) t->SetLocalRotation(q);
        } else {
            // With rest 2 and one clip at 6 with weight 0.25, the result is 1.5 + 2 * 0.75 = 3.
            // Above 1 the sum is averaged: values 4 and 8 at weight 0.75 each give 9 / 1.5 = 6.
            Vector3 v = w <= 0 ? c.rest : (w < 1 ? c.sum + c.rest * (1 - w) : c.sum / w);
            if (c.property == ClipProperty::Position) {
                if (!(t->localPosition() == v)) t->SetLocalPosition(v);
            } else if (!(t->localScale() == v)) {
                t->SetLocalScale(v);
            }
        }
    }
}

} // namespace furrow
