#pragma once
// Null-safe calls into the optional parts of a vehicle's model: sounds,
// particle systems, objects shown and hidden.
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/scene/ParticleSystem.h"

namespace furrow {

class VehicleParts {
public:
    static void Play(const Ref<AudioSource>& s) {
        if (AudioSource* a = s.get()) a->Play();
    }
    // Plays unless it is playing already.
    static void PlayOnce(const Ref<AudioSource>& s) {
        if (AudioSource* a = s.get(); a && !a->isPlaying()) a->Play();
    }
    static void Stop(const Ref<AudioSource>& s) {
        if (AudioSource* a = s.get()) a->Stop();
    }
    static void PlaySystem(ParticleSystem* p) {
        if (p && !p->isPlaying()) p->Play();
    }
    static void StopSystem(ParticleSystem* p) {
        if (p) p->Stop();
    }
    static void SetActive(const Ref<GameObject>& go, bool on) {
        if (GameObject* g = go.get()) g->SetActive(on);
    }
};

} // namespace furrow
