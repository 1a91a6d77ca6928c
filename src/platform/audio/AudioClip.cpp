/*
 * Turns WAV bytes, generated tones or a fallback's answer into mono clips and shares them through
 * a cache keyed by resource path. Load looks in the cache, then for a file that FromWav decodes,
 * then asks the fallback, and stores whatever came of it. FromWav first walks the chunks to find
 * format and data, checks them, and only then averages the channels into one. Clips are held by
 * shared pointers, so clearing the cache leaves those in use intact.
 */
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace furrow {

namespace {
// A path that failed to load is kept as a null clip.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}
FURROW_STATIC_RESET([] { Cache().clear(); })

uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// One sample of `bits` at p as -1..1.
float Sample(const unsigned char* p, int bits, bool isFloat) {
    // The bits are assembled in little-endian order and copied into a float; NaN and infinity
    // become 0 so that they cannot spoil the mix.
    if (isFloat) {
        float f;
        uint32_t u = U32(p);
        std::memcpy(&f, &u, 4);
        return std::isfinite(f) ? f : 0.0f;
    }
    switch (bits) {
    // 8 bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
        // The three bytes fill the top of the word, and shifting back by 8 spreads the sign: FF FF
        // FF becomes -1, not 16777215.
        int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
        return v / 8388608.0f;
    }
    default: return static_cast<int32_t>(U32(p)) / 2147483648.0f;
    }
}
} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(frequency > 0 ? frequency : 44100) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hz, float seconds, int frequency, float amplitude) {
    if (frequency <= 0) frequency = 44100;
    // Part samples are cut off; a zero, negative or NaN length gives an empty clip.
    size_t n = seconds > 0 ? static_cast<size_t>(seconds * static_cast<float>(frequency)) : 0;
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(frequency));
    return Create(std::move(name), std::move(s), frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::string& bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return fail("not a WAV file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    // Chunks start after the 12 byte RIFF header, and each needs 8 bytes for its own tag and
    // length. The loop condition also keeps the subtraction for avail from wrapping below zero.
    for (size_t at = 12; at + 8 <= size;) {
        uint32_t len = U32(d + at + 4);
        const unsigned char* body = d + at + 8;
        size_t avail = size - at - 8;
        if (std::memcmp(d + at, "fmt ", 4) == 0) {
            if (len < 16 || avail < 16) return fail("the format chunk is cut short");
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            if (format == 0xFFFE && len >= 26 && avail >= 26) format = U16(body + 24);  // extensible: its sub-format
        } else if (std::memcmp(d + at, "data", 4) == 0) {
            // The walk ends here, so the format chunk must come before the data; otherwise format
            // is still 0 and the file is refused below.
            data = body;
            dataSize = len <= avail ? len : avail;  // a cut-short file keeps what it has
            break;
        }
        if (len > avail) break;
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    bool isFloat = format == 3;
    if (format != 1 && !isFloat) return fail("not PCM or float samples");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return fail("unsupported sample size");
    if (channels <= 0 || rate <= 0 || rate > 384000) return fail("bad channel count or sample rate");
    if (!data) return fail("no data chunk");
    // Cannot be zero after the checks above. For 16 bit stereo it is 4, so 10 data bytes give 2
    // frames and the last 2 bytes are ignored.
    size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
    size_t frames = dataSize / frameBytes;
    std::vector<float> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += Sample(data + f * frameBytes + static_cast<size_t>(c) * (bits / 8), bits, isFloat);
        // Dividing by the channel count keeps the mix of integer samples within -1..1.
        mono[f] = sum / static_cast<float>(channels);
    }
    return Create(std::move(name), std::move(mono), rate);
}

namespace {
// Not touched by the static reset, so it stays set from one engine to the next.
AudioClip::Fallback g_fallback = nullptr;
} // namespace

void AudioClip::SetFallback(Fallback f) { g_fallback = f; }

bool AudioClip::IsBasicSound(std::string_view path) {
    static constexpr std::string_view kBasic[] = {
        "engine",    "engine_loop", "horn",         "horn_low",    "horn_high", "horn_car",    "horn_truck", "blink",
        "indicator", "start_engine", "stop_engine", "refuel",      "fuel_refill", "splash",    "watersplash",
    };
    // "Sounds/horn" is compared as "horn"; the match is exact, so "horn.wav" is not a basic sound.
    size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (std::string_view b : kBasic)
        if (name == b) return true;
    return false;
}

std::shared_ptr<AudioClip> AudioClip::SilentBasicSound(std::string_view path) {
    constexpr int kRate = 8000;
    if (!IsBasicSound(path)) return nullptr;
    return Create(std::string(path), std::vector<float>(kRate / 10, 0.0f), kRate);  // a tenth of a second
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    auto& cache = Cache();
    // A cached null is returned as well, so a missing sound is looked for and logged once, until
    // its entry is dropped.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string file(path);
    // A dot anywhere in the path, even in a folder name, counts as an extension.
    if (file.find('.') == std::string::npos) file += ".wav";
    auto bytes = Resources::LoadText(file);
    std::shared_ptr<AudioClip> clip;
    // Asked only when there is no file; a file that fails to decode gives null without trying the
    // fallback.
    if (!bytes && g_fallback) clip = g_fallback(path);
    if (!bytes && !clip) {
        Log::Warn("audio: no sound '{}'", std::string(path));
    } else if (bytes) {
        std::string error;
        clip = FromWav(std::string(path), *bytes, &error);
        if (!clip) Log::Warn("audio: '{}': {}", file, error);
    }
    cache.emplace(std::string(path), clip);
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

std::size_t AudioClip::UnloadUnused() {
    // A count of 1 is the cache's own share. Null entries count 0 and go too, so a sound that was
    // missing is tried again at its next Load.
    return std::erase_if(Cache(), [](const auto& e) { return e.second.use_count() <= 1; });
}

namespace {
// Initialising this constant registers the cleaner at program start; the value itself is just a
// place to keep the result.
const bool kCleaner = Resources::AddUnusedAssetsCleaner([] { return AudioClip::UnloadUnused(); });
} // namespace

} // namespace furrow
