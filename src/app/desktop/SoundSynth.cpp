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
// A loop that joins without a seam: the last `join` seconds are faded into
// the first ones and dropped.
std::vector<float> Joined(std::vector<float> v, float join) {
    const size_t j = std::min(v.size() / 2, static_cast<size_t>(join * SoundSynth::kRate));
    const size_t n = v.size() - j;
    for (size_t i = 0; i < j; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(j);
        v[i] = v[i] * a + v[n + i] * (1 - a);
    }
    v.resize(n);
    return v;
}

// A one-pole low-pass follower: `k` near 0 keeps only the low rumble.
struct LowPass {
    float y = 0;
    float operator()(float x, float k) { return y += k * (x - y); }
};

// A plough in the ground: soil tearing (low, rough noise swelling with the
// furrow's clods) over a deep rumble. A loop.
std::vector<float> Plough() {
    auto v = Samples(2.3f);
    Noise n;
    LowPass lo, mid, clod;
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = T(i);
        const float swell = 0.65f + 0.35f * std::sin(kTau * 1.5f * t) * std::sin(kTau * 0.5f * t + 1);
        const float rough = mid(n(), 0.12f) - lo(n(), 0.01f);
        const float thump = clod(n() * (std::fmod(t * 3.5f, 1.0f) < 0.04f ? 4.0f : 0.0f), 0.02f);
        v[i] = 0.9f * (rough * swell + 0.8f * thump);
    }
    return Joined(std::move(v), 0.3f);
}

// A seeder: the metering wheel's rattle (quick clicks, 16 a second) and seed
// hissing down the tubes. Two seconds hold whole rattles.
std::vector<float> Seeder() {
    auto v = Samples(2.0f);
    Noise n;
    LowPass hiss;
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = T(i);
        const float ph = std::fmod(t * 16, 1.0f);
        const float click = std::exp(-ph * 60) * std::sin(kTau * 1800 * t) * (0.7f + 0.3f * std::sin(kTau * 2 * t));
        const float h = n() - hiss(n(), 0.3f);
        v[i] = 0.45f * click + 0.18f * h;
    }
    Fade(v, 0.005f, 0.005f);
    return v;
}

// A sprayer: the nozzles' hiss and the pump's beat (5 a second).
std::vector<float> Sprayer() {
    auto v = Samples(2.0f);
    Noise n;
    LowPass lo;
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = T(i);
        const float hiss = n() - lo(n(), 0.2f);
        const float pump = 0.5f + 0.5f * std::sin(kTau * 5 * t);
        v[i] = 0.3f * hiss * (0.75f + 0.25f * pump) + 0.15f * std::sin(kTau * 60 * t) * pump;
    }
    Fade(v, 0.005f, 0.005f);
    return v;
}

// A combine's header: the knife's clatter (a buzz at 18 strokes a second),
// the reel's whoosh and the rustle of the crop going in. Two seconds loop.
std::vector<float> Header() {
    auto v = Samples(2.0f);
    Noise n;
    LowPass rustle, low;
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = T(i);
        const float ph = std::fmod(t * 18, 1.0f);
        const float knife = (ph < 0.5f ? 1.0f : -1.0f) * std::exp(-std::fmod(t * 36, 1.0f) * 8);
        const float reel = 0.6f + 0.4f * std::sin(kTau * 1.5f * t);
        const float crop = rustle(n(), 0.35f) - low(n(), 0.03f);
        v[i] = 0.22f * knife + 0.45f * crop * reel;
    }
    Fade(v, 0.005f, 0.005f);
    return v;
}

// Grain pouring: a dense patter of kernels over a soft roar. A loop.
std::vector<float> Grain() {
    auto v = Samples(2.2f);
    Noise n, drops;
    LowPass roar, pat;
    for (size_t i = 0; i < v.size(); ++i) {
        const float kernel = drops() > 0.93f ? drops() : 0.0f;
        const float r = roar(n(), 0.18f);
        v[i] = 0.5f * r + 0.5f * (kernel - pat(kernel, 0.4f));
    }
    return Joined(std::move(v), 0.2f);
}

// A sale: a till's bell, two bright tones ringing out over a drawer's click.
std::vector<float> Sale() {
    auto v = Samples(1.1f);
    Noise n;
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = T(i);
        const float click = t < 0.03f ? n() * (1 - t / 0.03f) : 0.0f;
        const float t2 = std::max(0.0f, t - 0.08f);
        const float bell = (std::sin(kTau * 1319 * t2) + 0.6f * std::sin(kTau * 2637 * t2)) * std::exp(-t2 * 5);
        const float bell2 = t > 0.08f ? (std::sin(kTau * 1760 * t2) + 0.4f * std::sin(kTau * 3520 * t2)) * std::exp(-t2 * 4) : 0.0f;
        v[i] = 0.35f * click + 0.22f * bell + 0.22f * bell2;
    }
    Fade(v, 0.002f, 0.1f);
    return v;
}

// A button's tap: short, soft and high.
std::vector<float> Tap() {
    auto v = Samples(0.04f);
    Noise n;
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = T(i);
        v[i] = (0.5f * std::sin(kTau * 1400 * t) + 0.15f * n()) * std::exp(-t * 150);
    }
    Fade(v, 0.001f, 0.005f);
    return v;
}

// A day outdoors: a breeze rising and falling, and a few birds' chirps
// (quick upward sweeps) at their places in the loop.
std::vector<float> OutdoorDay() {
    auto v = Samples(8.0f);
    Noise n;
    LowPass wind, low;
    const float chirps[][2] = {{0.7f, 3200}, {0.85f, 3600}, {2.9f, 4100}, {3.05f, 4300}, {3.2f, 4000},
                               {5.4f, 2900}, {6.6f, 3800}, {6.75f, 3500}};
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = T(i);
        const float gust = 0.5f + 0.5f * std::sin(kTau * t / 8 * 2) * std::sin(kTau * t / 8 + 0.7f);
        float s = 0.6f * (wind(n(), 0.02f) - low(n(), 0.002f)) * (0.4f + 0.6f * gust);
        for (const auto& c : chirps) {
            const float d = t - c[0];
            if (d < 0 || d > 0.09f) continue;
            const float f = c[1] + 9000 * d;
            s += 0.12f * std::sin(kTau * f * d) * std::sin(3.14159f * d / 0.09f);
        }
        v[i] = s;
    }
    return Joined(std::move(v), 0.5f);
}

// A night outdoors: crickets (a high trill, three pulses every 0.6 s, two of
// them a little apart) over a faint breeze. Six seconds loop.
std::vector<float> OutdoorNight() {
    auto v = Samples(6.0f);
    Noise n;
    LowPass wind;
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = T(i);
        auto trill = [&](float hz, float offset) {
            const float ph = std::fmod(t + offset, 0.6f);
            if (ph > 0.1f) return 0.0f;
            const float pulse = std::sin(3.14159f * std::fmod(ph * 30, 1.0f));
            return std::sin(kTau * hz * t) * pulse * pulse;
        };
        v[i] = 0.1f * trill(4500, 0) + 0.07f * trill(4800, 0.23f) + 0.2f * wind(n(), 0.01f);
    }
    Fade(v, 0.005f, 0.005f);
    return v;
}

// Rain: a steady hiss with drops pattering through it. A loop.
std::vector<float> Rain() {
    auto v = Samples(3.3f);
    Noise n, drops;
    LowPass band, low, drip;
    for (size_t i = 0; i < v.size(); ++i) {
        const float hiss = band(n(), 0.5f) - low(n(), 0.05f);
        const float drop = drops() > 0.998f ? 1.0f : 0.0f;
        v[i] = 0.4f * hiss + 0.5f * drip(drop * drops(), 0.3f);
    }
    return Joined(std::move(v), 0.3f);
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
    else if (name == "plough_work") s = Plough();
    else if (name == "seeder_work") s = Seeder();
    else if (name == "sprayer_work") s = Sprayer();
    else if (name == "header_work") s = Header();
    else if (name == "grain_flow") s = Grain();
    else if (name == "sale") s = Sale();
    else if (name == "ui_tap") s = Tap();
    else if (name == "outdoor_day") s = OutdoorDay();
    else if (name == "outdoor_night") s = OutdoorNight();
    else if (name == "rain") s = Rain();
    else return nullptr;
    return AudioClip::Create(std::string(path), std::move(s), kRate);
}

void SoundSynth::Install() { AudioClip::SetFallback(&SoundSynth::Make); }

} // namespace furrow
