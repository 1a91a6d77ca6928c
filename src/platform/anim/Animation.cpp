/*
 * Plays clips by name on one object by handing the work to a ClipMixer. Configure loads the clips
 * and adds them as mixer states, Awake starts the default one, and Update advances and writes the
 * pose each frame. The mixer needs its root before states are added, which is why several entry
 * points call Bind.
 */
#include "platform/anim/Animation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace furrow {

FURROW_COMPONENT(Animation)

void Animation::Bind() {
    // Configure, Awake and AddClip may each be the first to get here, so the root is set once and
    // later calls do nothing.
    if (bound_) return;
    mixer_.SetRoot(transform());
    bound_ = true;
}

void Animation::Configure(Config& c) {
    Bind();
    std::vector<std::string> paths;
    c.Read("clips", paths);
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string error;
        std::shared_ptr<const AnimationClip> clipData = ClipLibrary::Load(paths[i], error);
        std::string field = "clips[" + std::to_string(i) + "]";
        if (!clipData) {
            c.Error(field + ": " + error);
            continue;
        }
        // States are looked up by name, so a second clip of the same name is reported and left
        // out; the first stays.
        if (mixer_.Find(clipData->name) >= 0) {
            c.Error(field + ": a second clip named '" + clipData->name + "'");
            continue;
        }
        if (!mixer_.AddState(clipData->name, clipData, error)) c.Error(field + ": " + error);
    }
    c.Read("clip", clip);
    c.Read("playAutomatically", playAutomatically);
    if (!clip.empty() && mixer_.Find(clip) < 0) c.Error("clip: no clip named '" + clip + "' in clips");
}

void Animation::Awake() {
    Bind();
    if (playAutomatically && !clip.empty()) Play(clip);
}

bool Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string name, std::string& error) {
    Bind();
    return mixer_.AddState(std::move(name), std::move(c), error);
}

bool Animation::Play(std::string_view name) {
    int i = mixer_.Find(name);
    if (i < 0) return false;
    mixer_.Play(i);
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    int i = mixer_.Find(name);
    if (i < 0) return false;
    mixer_.CrossFade(i, fadeLength);
    return true;
}

bool Animation::PlayStill(std::string_view name) {
    if (!Play(name)) return false;
    // The lookup succeeds here because Play has just found the same name.
    AnimationState* s = mixer_.State(mixer_.Find(name));
    s->speed = 0;
    s->time = 0;
    s->weight = 1;
    s->enabled = true;
    // Writes the pose now instead of waiting for the next Update.
    mixer_.Apply(true);
    return true;
}

void Animation::Stop() { mixer_.StopAll(); }

void Animation::Stop(std::string_view name) { mixer_.Stop(mixer_.Find(name)); }

bool Animation::IsPlaying(std::string_view name) const { return mixer_.IsPlaying(mixer_.Find(name)); }

bool Animation::isPlaying() const {
    for (int i = 0; i < mixer_.count(); ++i)
        if (mixer_.IsPlaying(i)) return true;
    return false;
}

AnimationState* Animation::State(std::string_view name) { return mixer_.State(mixer_.Find(name)); }

void Animation::Update() {
    // Time moves before the pose is written, so the frame shows the new time.
    mixer_.Step(Time::deltaTime);
    mixer_.Apply();
}

} // namespace furrow
