/*
 * Records what a source is asked to play as flags and one-shot slots, which the mixer reads at the
 * end of the frame; no sound is rendered here. The main clip uses playing_, paused_, restart_ and
 * time_, while one-shots have slots of their own. Enabling attaches the source to the mixer;
 * disabling or destroying it detaches it.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(AudioSource)

AudioSource::~AudioSource() { AudioMixer::Detach(this); }

void AudioSource::Play() {
    // A disabled source stays silent, as a hidden one does.
    if (!isActiveAndEnabled() || !clip) return;
    playing_ = true;
    paused_ = false;
    // Set even when the clip is already playing, so a second Play starts it over.
    restart_ = true;
    time_ = 0;
}

void AudioSource::Stop() {
    playing_ = paused_ = restart_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!isActiveAndEnabled() || !c) return;
    for (auto& s : oneShots_) {
        // A slot is free once it neither waits for the mixer nor holds a voice. With all four
        // taken the request is dropped.
        if (!s.pending && s.voice < 0) {
            s.clip = std::move(c);
            s.volume = volumeScale;
            s.pending = true;
            return;
        }
    }
}

float AudioSource::time() const { return time_; }

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
    AudioMixer::Attach(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    for (auto& s : oneShots_) s = OneShot{};
    AudioMixer::Detach(this);
}

void AudioSource::Configure(Config& cfg) {
    std::string path;
    // An empty path clears the clip; an absent key keeps the current one.
    if (cfg.Read("clip", path)) clip = path.empty() ? nullptr : AudioClip::Load(path);
    cfg.Read("volume", volume);
    cfg.Read("pitch", pitch);
    cfg.Read("loop", loop);
    cfg.Read("spatialBlend", spatialBlend);
    cfg.Read("playOnAwake", playOnAwake);
    cfg.Read("mute", mute);
    cfg.Read("minDistance", minDistance);
    cfg.Read("maxDistance", maxDistance);
}

} // namespace furrow
