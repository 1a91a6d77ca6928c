#pragma once
// Plays a clip. The software mixer (AudioMixer) picks up what sources ask
// for at the end of each frame. isPlaying is true from Play until Stop, or
// until a clip that does not loop has played to its end (seen at the end of
// the frame in which the mixer got there). Disabling the source or
// deactivating its object stops it.
//
// Scene file: { "type": "AudioSource", "clip": "Sounds/horn", "volume": 1,
//   "pitch": 1, "loop": false, "spatialBlend": 0, "playOnAwake": false,
//   "minDistance": 1, "maxDistance": 500, "mute": false }
#include "platform/core/Behaviour.h"
#include <memory>

namespace furrow {

class AudioClip;

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;        // 0..1
    float pitch = 1;         // playback speed, 0..3
    bool loop = false;
    float spatialBlend = 0;  // 0 heard the same everywhere, 1 placed in the world
    bool playOnAwake = false;
    bool mute = false;
    float minDistance = 1;   // full volume up to here (spatial)
    float maxDistance = 500; // silent beyond here (spatial)

    ~AudioSource() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays (up to a few at a time).
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Playback position of the main clip in seconds.
    float time() const;

    void Configure(Config& cfg) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;
    bool playing_ = false;
    bool paused_ = false;
    bool restart_ = false;   // Play asked since the last sync
    int voice_ = -1;         // mixer voice of the main clip
    float time_ = 0;         // as of the last sync
    static constexpr int kOneShots = 4;
    struct OneShot { std::shared_ptr<AudioClip> clip; float volume = 1; int voice = -1; bool pending = false; };
    OneShot oneShots_[kOneShots];
};

} // namespace furrow
