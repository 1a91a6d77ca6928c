#pragma once
// A sound: mono float samples in -1..1 at a sample rate. Made in code or
// loaded from a resource: "Sounds/horn" is assets/Sounds/horn.wav (PCM 8,
// 16, 24 or 32 bit integer or 32 bit float, any channel count, mixed down
// to mono).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int frequency);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int frequency() const { return frequency_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(frequency_) : 0.0f; }

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int frequency);
    // A sine tone (placeholder sounds, tests).
    static std::shared_ptr<AudioClip> Tone(std::string name, float hz, float seconds, int frequency = 44100, float amplitude = 0.5f);
    // A clip by resource path, read once and cached; null with a log line
    // when it is missing or not a readable WAV file.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // Decodes WAV bytes; null (and a reason in *error) when they are not a
    // PCM or float WAV file or are cut short.
    static std::shared_ptr<AudioClip> FromWav(std::string name, const std::string& bytes, std::string* error);
    static void ClearCache();
    // Drops the cached sounds nobody else holds; returns how many went.
    static std::size_t UnloadUnused();
    // Where no sound file exists, Load asks this (if set) for a clip made
    // another way: the window build synthesises the game's basic sounds.
    using Fallback = std::shared_ptr<AudioClip> (*)(std::string_view path);
    static void SetFallback(Fallback f);
    // The basic sounds the window build synthesises where no file exists,
    // known by the last part of the resource path: engine, engine_loop,
    // horn, horn_low, horn_high, horn_car, horn_truck, blink, indicator,
    // start_engine, stop_engine, refuel, fuel_refill, splash, watersplash.
    static bool IsBasicSound(std::string_view path);
    // A fallback for runs that play nothing (headless): a short silent clip
    // for a basic sound, null for any other path (which Load then reports
    // missing, as it should).
    static std::shared_ptr<AudioClip> SilentBasicSound(std::string_view path);

private:
    std::string name_;
    std::vector<float> samples_;
    int frequency_ = 44100;
};

} // namespace furrow
