// The farm's sounds as the window build makes them: each one the gameplay
// scene asks for is synthesised (heard, not silent, never clipping; the
// loops join without a click), and in the opened scene the outdoors plays.
#include "app/desktop/SoundSynth.h"
#include "gameplay/FarmSounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyStore.h"
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace furrow;

namespace {
struct Made {
    const char* name;
    bool loop;
};
const Made kSounds[] = {{"plough_work", true}, {"seeder_work", true}, {"sprayer_work", true},
                        {"header_work", true}, {"grain_flow", true},  {"sale", false},
                        {"ui_tap", false},     {"outdoor_day", true}, {"outdoor_night", true},
                        {"rain", true}};
} // namespace

TEST(FarmSoundSynth, EachSoundIsMadeHeardAndLoopsWithoutAClick) {
    for (const Made& m : kSounds) {
        SCOPED_TRACE(m.name);
        std::shared_ptr<AudioClip> c = SoundSynth::Make(std::string("Sounds/") + m.name);
        ASSERT_NE(c, nullptr);
        const std::vector<float>& s = c->samples();
        ASSERT_GT(s.size(), 100u);
        double energy = 0;
        float peak = 0, jump = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            energy += static_cast<double>(s[i]) * s[i];
            peak = std::max(peak, std::fabs(s[i]));
            if (i) jump = std::max(jump, std::fabs(s[i] - s[i - 1]));
        }
        const float rms = static_cast<float>(std::sqrt(energy / static_cast<double>(s.size())));
        EXPECT_GT(rms, 0.01f) << "silent";
        EXPECT_LT(peak, 1.0f) << "clips";
        // From the last sample back to the first: no bigger a step than the
        // sound takes anywhere inside it.
        if (m.loop) EXPECT_LE(std::fabs(s.front() - s.back()), jump + 1e-4f) << "the loop clicks where it joins";
    }
}

TEST(FarmSoundSynth, TheOpenedGameSoundsItsOutdoorsAndEverySourceHasItsSound) {
    SoundSynth::Install();
    Engine engine;
    KeyStore::ResetInMemory();
    KeyStore::SetInt("tutorial", 12);
    KeyStore::SetInt("weather", 1);
    KeyStore::SetFloat("gametime", 12);
    ASSERT_TRUE(engine.LoadScene("Gameplay"));
    for (int i = 0; i < 180; ++i) engine.Tick(1.0f / 60);
    FarmSounds* f = FarmSounds::Find();
    ASSERT_NE(f, nullptr);
    const Ref<AudioSource>* all[] = {&f->sound_plough, &f->sound_seeder, &f->sound_sprayer, &f->sound_header,
                                     &f->sound_grain,  &f->sound_sale,   &f->sound_tap,     &f->sound_day,
                                     &f->sound_night,  &f->sound_rain};
    for (const Ref<AudioSource>* r : all) {
        ASSERT_TRUE(*r);
        EXPECT_NE((*r)->clip, nullptr) << (*r)->gameObject()->name();
    }
    EXPECT_TRUE(f->sound_day->isPlaying()) << "no birds at noon";
    EXPECT_FALSE(f->sound_rain->isPlaying());
    EXPECT_FALSE(f->sound_plough->isPlaying());
    AudioClip::SetFallback(nullptr);
}
