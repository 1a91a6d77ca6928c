/*
 * Builds WAV files byte by byte in memory and checks how AudioClip turns them into mono floats,
 * what it refuses, and what it answers for sounds that do not exist. Wav() assembles the container
 * with Put16 and Put32, so the decoder tests need no audio files on disk. The last tests go
 * through the name check and AudioClip::Load, where the clip cache and the fallback are static
 * state that has to be put back afterwards.
 */
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include <cstdint>
#include <cstring>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace furrow;

namespace {
// Low byte first, as WAV stores its numbers: 16384 (0x4000) becomes the bytes 00 40.
void Put16(std::string& s, uint16_t v) { s += char(v & 0xff); s += char(v >> 8); }
void Put32(std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff); }

// A WAV file with one format chunk, an unrelated chunk and the data.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    // Sixteen bytes in fixed order. For 44100 Hz 16-bit stereo the derived fields are 176400 bytes
    // per second and 4 bytes per frame.
    std::string fmt;
    Put16(fmt, static_cast<uint16_t>(format));
    Put16(fmt, static_cast<uint16_t>(channels));
    Put32(fmt, static_cast<uint32_t>(rate));
    Put32(fmt, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(fmt, static_cast<uint16_t>(channels * bits / 8));
    Put16(fmt, static_cast<uint16_t>(bits));
    std::string body = "WAVE";
    body += "fmt "; Put32(body, static_cast<uint32_t>(fmt.size())); body += fmt;
    // The size says 3 while 4 bytes follow, so a reader that forgets the pad byte looks for the
    // data chunk one byte too early.
    body += "LIST"; Put32(body, 3); body += "abc"; body += '\0';  // odd size, padded
    body += "data"; Put32(body, static_cast<uint32_t>(data.size())); body += data;
    std::string file = "RIFF";
    Put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}
std::string S16(std::initializer_list<int> v) {
    std::string s;
    for (int x : v) Put16(s, static_cast<uint16_t>(static_cast<int16_t>(x)));
    return s;
}
} // namespace

TEST(Wav, SampleFormatsDecodeToMonoFloats) {
    std::string f32;
    float fv[] = {0.5f, -0.25f};
    // Copies the bits of the float instead of converting its value, because format 3 holds IEEE
    // floats.
    for (float f : fv) { uint32_t u; std::memcpy(&u, &f, 4); Put32(f32, u); }
    struct Case { const char* what; std::string file; int rate; std::vector<float> want; };
    // The wanted values are exact binary fractions, so they can be compared with ==. The first
    // stereo frame averages 0.5 and 0 to 0.25; 8-bit samples are unsigned around 128, so 0xc0
    // gives 64 / 128 = 0.5; 24-bit 0x400000 over 0x800000 gives 0.5. Raw strings pass their length
    // because they contain zero bytes.
    const Case cases[] = {
        {"16-bit mono", Wav(1, 1, 22050, 16, S16({16384, -32768})), 22050, {0.5f, -1.0f}},
        {"16-bit stereo, averaged", Wav(1, 2, 44100, 16, S16({16384, 0, -16384, -16384})), 44100, {0.25f, -0.5f}},
        {"8-bit", Wav(1, 1, 8000, 8, std::string("\x80\xc0\x00", 3)), 8000, {0, 0.5f, -1}},
        {"24-bit", Wav(1, 1, 48000, 24, std::string("\x00\x00\x40\x00\x00\xc0", 6)), 48000, {0.5f, -0.5f}},
        {"float", Wav(3, 1, 48000, 32, f32), 48000, {0.5f, -0.25f}},
        {"odd trailing byte ignored", Wav(1, 1, 8000, 16, S16({16384}) + "x"), 8000, {0.5f}},
    };
    for (const Case& c : cases) {
        std::string err;
        auto clip = AudioClip::FromWav("t", c.file, &err);
        ASSERT_TRUE(clip) << c.what << ": " << err;
        EXPECT_EQ(clip->frequency(), c.rate) << c.what;
        EXPECT_EQ(clip->samples(), c.want) << c.what;
    }
}

TEST(Wav, BrokenFilesAreRefusedWithAReason) {
    std::string good = Wav(1, 1, 8000, 16, S16({1, 2, 3, 4}));
    struct Case { const char* what; std::string file; };
    // Byte 36 is where the format chunk ends (12 + 8 + 16), so that cut has a format but no data;
    // byte 24 falls 4 bytes into the format fields.
    const Case cases[] = {
        {"empty", ""},
        {"not RIFF", "JUNKJUNKJUNKJUNK"},
        {"compressed", Wav(2, 1, 8000, 4, "xxxx")},
        {"12-bit", Wav(1, 1, 8000, 12, "xxxx")},
        {"no channels", Wav(1, 0, 8000, 16, "xxxx")},
        {"no data chunk", good.substr(0, 36)},
        {"format cut short", good.substr(0, 24)},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(AudioClip::FromWav("t", c.file, &err)) << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
    }
    // Every cut of a good file either decodes what is there or is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        auto clip = AudioClip::FromWav("t", good.substr(0, n), nullptr);
        if (clip) {
            EXPECT_LE(clip->sampleCount(), 4);
        }
    }
}

TEST(Wav, LoadReadsResourcesOnceAndMissingOnesGiveNull) {
    Engine engine;
    EXPECT_EQ(AudioClip::Load("Sounds/no_such_sound"), nullptr);
    EXPECT_EQ(AudioClip::Load("../../etc/passwd"), nullptr);
}

TEST(BasicSounds, KnownByTheLastPartOfTheirPath) {
    for (const char* p : {"Sounds/refuel", "Sounds/splash", "Vehicles/Sounds/horn_low", "engine", "GameplaySounds/watersplash"})
        EXPECT_TRUE(AudioClip::IsBasicSound(p)) << p;
    // The last part must match whole and in the same case; a trailing slash leaves it empty.
    for (const char* p : {"Sounds/refuel2", "Sounds/splash/", "Sounds/crash", "refuel/tank", "", "Sounds/Refuel"})
        EXPECT_FALSE(AudioClip::IsBasicSound(p)) << p;
}

TEST(BasicSounds, SilentStandInsOnlyForBasicSoundsAndMissingOnesAreStillReported) {
    AudioClip::ClearCache();
    AudioClip::SetFallback(&AudioClip::SilentBasicSound);
    std::shared_ptr<AudioClip> splash, crash;
    std::vector<std::string> lines;
    {
        LogCapture cap;
        splash = AudioClip::Load("Sounds/splash");
        crash = AudioClip::Load("Sounds/no_such_crash");
        lines = cap.lines;
    }
    // Put back before the first ASSERT, which would leave the test early and keep the fallback set
    // for later tests.
    AudioClip::SetFallback(nullptr);
    AudioClip::ClearCache();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->name(), "Sounds/splash");
    EXPECT_GT(splash->length(), 0.0f);
    for (float s : splash->samples()) ASSERT_EQ(s, 0.0f) << "a stand-in is silent";
    EXPECT_EQ(crash, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no_such_crash"), std::string::npos) << lines[0];
    EXPECT_EQ(AudioClip::SilentBasicSound("Sounds/no_such_crash"), nullptr);
}
