/*
 * Mixes a fixed pool of voices into interleaved stereo. At each frame's end Sync carries the
 * sources' wishes into the voices, and Mix renders from the voices alone, without touching a
 * source. Both hold the same mutex, so they may run on different threads. Mix marks a voice
 * finished when its clip runs out, and the next Sync frees the slot and tells the source.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace furrow {

namespace {
struct Voice {
    bool active = false;
    bool paused = false;
    bool loop = false;
    bool finished = false;          // set by Mix, read by Sync
    std::shared_ptr<AudioClip> clip; // only Sync touches the owner
    // Points into the samples of clip, which must therefore be held as long as the voice is in
    // use.
    const float* data = nullptr;
    int count = 0;
    int rate = 44100;
    double pos = 0;                  // in clip samples
    float pitch = 1;
    float gainL = 0, gainR = 0;
};

struct Mixer {
    // Guards the voices, master and paused.
    std::mutex mu;
    Voice voices[AudioMixer::kVoices];
    float master = 1;
    bool paused = false;
    std::vector<AudioSource*> sources;  // enabled sources (main thread only)
};
Mixer& M() {
    static Mixer m;
    return m;
}

FURROW_STATIC_RESET([] { AudioMixer::Reset(); })

// Every engine hands the sources to the mixer at the end of each frame.
bool g_hooked = Engine::AddServiceFactory([](Engine& e) -> std::shared_ptr<void> {
    e.AddFrameEndHook([] { AudioMixer::Sync(); });
    return nullptr;
});

// The caller must hold the mutex. Returns the slot's index, which the source keeps as its handle.
int Allocate(Mixer& m, const std::shared_ptr<AudioClip>& clip) {
    for (int i = 0; i < AudioMixer::kVoices; ++i) {
        Voice& v = m.voices[i];
        if (v.active) continue;
        // Starting from a fresh Voice keeps the last user's position and finished flag from
        // leaking in.
        v = Voice{};
        v.active = true;
        v.clip = clip;
        v.data = clip->samples().data();
        v.count = clip->sampleCount();
        v.rate = clip->frequency();
        return i;
    }
    return -1;  // every voice busy: the sound is dropped
}

// The index is reset through the reference, so freeing the same handle twice does nothing. The
// caller must hold the mutex.
void Free(Mixer& m, int& index) {
    if (index >= 0) m.voices[index] = Voice{};
    index = -1;
}

// NaN and either infinity give the lower bound, so an infinite volume is silent; std::clamp alone
// would let NaN through.
float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }

// Left and right gains of a source heard by the listener.
void Gains(const AudioSource& s, float volume, float& l, float& r) {
    float v = s.mute ? 0.0f : Clamp(volume, 0, 1);
    float blend = Clamp(s.spatialBlend, 0, 1);
    float l3 = 1, r3 = 1;
    const AudioListener* lis = AudioListener::active();
    if (blend > 0 && lis) {
        Vector3 to = s.transform()->position() - lis->transform()->position();
        float d = to.magnitude();
        // The floor keeps minD / d meaningful when a source has no minimum distance.
        float minD = std::max(1e-3f, s.minDistance);
        // Full gain up to minD, then falling with distance, then nothing from maxDistance on: with
        // minD 2, a source at 8 gets 0.25.
        float atten = d <= minD ? 1.0f : (d >= s.maxDistance ? 0.0f : minD / d);
        float pan = d > 1e-4f ? std::clamp(Vector3::Dot(to / d, lis->transform()->right()), -1.0f, 1.0f) : 0.0f;
        // Equal power, full gain at the centre.
        float a = (pan + 1) * 0.25f * 3.14159265f;
        // At pan 0 the angle is a quarter of pi and both gains are 1; at pan 1 it is half of pi,
        // so the left gain is 0 and the right about 1.41.
        l3 = atten * std::cos(a) * 1.41421356f;
        r3 = atten * std::sin(a) * 1.41421356f;
    }
    l = v * ((1 - blend) + blend * l3);
    r = v * ((1 - blend) + blend * r3);
}

// Brings one voice in line with what its owner asks; false when the voice
// has ended.
bool Update(Voice& v, const AudioSource& s, float volume, bool paused, bool loop) {
    if (v.finished) return false;
    v.paused = paused;
    v.loop = loop;
    v.pitch = Clamp(s.pitch, 0, 3);
    Gains(s, volume, v.gainL, v.gainR);
    return true;
}
} // namespace

void AudioMixer::Attach(AudioSource* s) {
    auto& list = M().sources;
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

void AudioMixer::Detach(AudioSource* s) {
    Mixer& m = M();
    {
        // Mix may be reading these voices; after this block none of them belongs to the source.
        std::lock_guard<std::mutex> lock(m.mu);
        Free(m, s->voice_);
        for (auto& o : s->oneShots_) Free(m, o.voice);
    }
    std::erase(m.sources, s);
}

void AudioMixer::Sync() {
    Mixer& m = M();
    std::lock_guard<std::mutex> lock(m.mu);
    m.master = Clamp(AudioListener::volume, 0, 1);
    m.paused = AudioListener::pause;
    for (AudioSource* s : m.sources) {
        if (s->restart_) {
            s->restart_ = false;
            // The old voice goes first, so a restart can reuse its slot even when all others are
            // busy.
            Free(m, s->voice_);
            if (s->playing_ && s->clip) s->voice_ = Allocate(m, s->clip);
            // Without a clip or a spare slot the source stops playing instead of waiting for a
            // voice.
            if (s->voice_ < 0) s->playing_ = false;
        }
        if (s->voice_ >= 0) {
            Voice& v = m.voices[s->voice_];
            if (!s->playing_ || !Update(v, *s, s->volume, s->paused_, s->loop)) {
                Free(m, s->voice_);
                s->playing_ = s->paused_ = false;
            } else {
                // Position in the clip, whatever the pitch: sample 22050 at a rate of 44100 is 0.5
                // seconds.
                s->time_ = static_cast<float>(v.pos / v.rate);
            }
        }
        for (auto& o : s->oneShots_) {
            if (o.pending) {
                o.pending = false;
                o.voice = Allocate(m, o.clip);
                // The voice now holds its own share of the clip, unless it was dropped.
                o.clip.reset();
            }
            // One-shots follow the source's volume, pitch and place but ignore its pause and loop.
            if (o.voice >= 0 && !Update(m.voices[o.voice], *s, s->volume * o.volume, false, false)) Free(m, o.voice);
        }
    }
}

void AudioMixer::Mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0) return;
    // Cleared before the other early returns, so the caller gets silence and not old buffer
    // contents.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    if (sampleRate <= 0) return;
    Mixer& m = M();
    std::lock_guard<std::mutex> lock(m.mu);
    // Leaving before the loop keeps every position where it is, so sounds resume at the same
    // point.
    if (m.paused) return;
    for (Voice& v : m.voices) {
        if (!v.active || v.paused || v.finished) continue;
        if (!v.data || v.count <= 0) { v.finished = true; continue; }
        // Pitch 0 holds the voice in place, silent and unfinished.
        if (v.pitch <= 0) continue;
        // Clip samples per output frame: a 22050 clip at pitch 1 into 44100 output moves by 0.5.
        const double step = static_cast<double>(v.pitch) * v.rate / sampleRate;
        const float gl = v.gainL * m.master, gr = v.gainR * m.master;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= v.count) {
                if (!v.loop) { v.finished = true; break; }
                // The remainder is kept so the loop stays in step: position 100.5 in a clip of 100
                // samples goes to 0.5.
                v.pos = std::fmod(v.pos, static_cast<double>(v.count));
            }
            int idx = static_cast<int>(v.pos);
            float frac = static_cast<float>(v.pos - idx);
            float s0 = v.data[idx];
            // The last sample blends into the first when looping, otherwise towards silence.
            float s1 = idx + 1 < v.count ? v.data[idx + 1] : (v.loop ? v.data[0] : 0.0f);
            float s = s0 + (s1 - s0) * frac;
            out[2 * i] += s * gl;
            out[2 * i + 1] += s * gr;
            v.pos += step;
        }
        // Catches a clip that ends exactly with this buffer, so Sync can free it without another
        // Mix.
        if (!v.loop && v.pos >= v.count) v.finished = true;
    }
    for (size_t i = 0, n = 2 * static_cast<size_t>(frames); i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

int AudioMixer::activeVoices() {
    Mixer& m = M();
    std::lock_guard<std::mutex> lock(m.mu);
    int n = 0;
    // Paused voices count, and so do finished ones that Sync has not yet freed.
    for (const Voice& v : m.voices) n += v.active;
    return n;
}

void AudioMixer::Reset() {
    Mixer& m = M();
    std::lock_guard<std::mutex> lock(m.mu);
    for (Voice& v : m.voices) v = Voice{};
    m.sources.clear();
    m.master = 1;
    m.paused = false;
}

} // namespace furrow
