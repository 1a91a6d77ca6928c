#include "app/desktop/SoundSynth.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace furrow {
namespace {
constexpr float kTau = 6.2831853f;

std::vector<float> Samples(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * SoundSynth::kRate)); }
float T(size_t i) { return static_cast<float>(i) / SoundSynth::kRate; }

// A small repeatable noise source.
struct Noise {
    uint32_t s = 0x2545F491u;
    float operator()() {
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        return static_cast<float>(s & 0xffff) / 32768.0f - 1.0f;
    }
};

// Short fades at both ends so a clip never clicks.
void Fade(std::vector<float>& v, float in, float out) {
    size_t a = static_cast<size_t>(in * SoundSynth::kRate), b = static_cast<size_t>(out * SoundSynth::kRate);
    for (size_t i = 0; i < a && i < v.size(); ++i) v[i] *= static_cast<float>(i) / static_cast<float>(a);
    for (size_t i = 0; i < b && i < v.size(); ++i) v[v.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(b);
}

// The engine at idle: a low firing pulse with a few harmonics. One second
// holds whole periods of every part, so the loop joins without a seam.
std::vector<float> Engine() {
    auto v = Samples(1.0f);
    Noise n;
    float lp = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = T(i);
        float firing = 0.5f + 0.5f * std::sin(kTau * 25 * t);
        float tone = 0.45f * std::sin(kTau * 50 * t) + 0.25f * std::sin(kTau * 100 * t + 0.5f) +
                     0.12f * std::sin(kTau * 150 * t + 1.1f) + 0.08f * std::sin(kTau * 200 * t);
        lp += 0.08f * (n() - lp);
        v[i] = 0.55f * (tone * (0.6f + 0.4f * firing) + 0.25f * lp);
    }
    return v;
}

std::vector<float> Horn(float low, float high, float seconds) {
    auto v = Samples(seconds);
    for (size_t i = 0; i < v.size(); ++i) {
        float t = T(i);
        // Two slightly detuned square-ish tones, softened.
        float a = std::tanh(3 * std::sin(kTau * low * t)), b = std::tanh(3 * std::sin(kTau * high * t));
        v[i] = 0.22f * (a + b);
    }
    Fade(v, 0.01f, 0.05f);
    return v;
}

std::vector<float> Tick() {
    auto v = Samples(0.05f);
    Noise n;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = T(i);
        v[i] = (0.6f * std::sin(kTau * 2200 * t) + 0.3f * n()) * std::exp(-t * 120);
    }
    return v;
}

// The starter cranks, then the engine catches and settles.
std::vector<float> Start() {
    auto v = Samples(1.3f);
    float phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = T(i);
        float hz = t < 0.7f ? 14 + 6 * std::sin(kTau * 3 * t) : 14 + (t - 0.7f) * 90;
        phase += kTau * std::min(hz, 50.0f) / SoundSynth::kRate;
        float crank = std::fabs(std::sin(phase * 0.5f));
        v[i] = 0.5f * (0.6f * std::sin(phase * 2) + 0.4f * crank * std::sin(phase * 6));
    }
    Fade(v, 0.02f, 0.25f);
    return v;
}

// The engine runs down and stops.
std::vector<float> Stop() {
    auto v = Samples(0.9f);
    float phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = T(i);
        float hz = 50 * (1 - t / 0.9f) + 6;
        phase += kTau * hz / SoundSynth::kRate;
        v[i] = 0.45f * (std::sin(phase) + 0.4f * std::sin(phase * 2)) * (1 - t / 0.9f);
    }
    Fade(v, 0.01f, 0.05f);
    return v;
}

// Fuel pouring into a tank: bubbling band-limited noise, a loop.
std::vector<float> Refuel() {
    auto v = Samples(2.0f);
    Noise n;
    float lp = 0, bp = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = T(i);
        lp += 0.25f * (n() - lp);
        bp += 0.05f * (lp - bp);
        float gurgle = 0.6f + 0.4f * std::sin(kTau * 7 * t) * std::sin(kTau * 1.5f * t);
        v[i] = 0.7f * (lp - bp) * gurgle;
    }
    Fade(v, 0.05f, 0.05f);
    return v;
}

std::vector<float> Splash() {
    auto v = Samples(0.7f);
    Noise n;
    float lp = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = T(i);
        lp += (0.5f - 0.4f * t) * (n() - lp);
        v[i] = 0.8f * lp * std::exp(-t * 6) * (t < 0.01f ? t / 0.01f : 1);
    }
    return v;
}
} // namespace

std::shared_ptr<AudioClip> SoundSynth::Make(std::string_view path) {
    std::string_view name = path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1);
    std::vector<float> s;
    if (name == "engine" || name == "engine_loop") s = Engine();
    else if (name == "horn_low" || name == "horn") s = Horn(340, 427, 0.7f);
    else if (name == "horn_high" || name == "horn_car") s = Horn(420, 525, 0.6f);
    else if (name == "horn_truck") s = Horn(220, 277, 0.9f);
    else if (name == "blink" || name == "indicator") s = Tick();
    else if (name == "start_engine") s = Start();
    else if (name == "stop_engine") s = Stop();
    else if (name == "refuel" || name == "fuel_refill") s = Refuel();
    else if (name == "splash" || name == "watersplash") s = Splash();
    else return nullptr;
    return AudioClip::Create(std::string(path), std::move(s), kRate);
}

void SoundSynth::Install() { AudioClip::SetFallback(&SoundSynth::Make); }

} // namespace furrow
