#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace furrow;

namespace {
constexpr int kRate = 48000;

// Samples 0, 1, 2, ... scaled by 1e-4: the output tells how far playback got.
std::shared_ptr<AudioClip> Ramp(int n, int rate = kRate) {
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = i * 1e-4f;
    return AudioClip::Create("ramp", std::move(s), rate);
}
std::shared_ptr<AudioClip> Constant(float v, int n, int rate = kRate) {
    return AudioClip::Create("dc", std::vector<float>(static_cast<size_t>(n), v), rate);
}

struct Out {
    std::vector<float> buf;
    explicit Out(int frames) : buf(2 * static_cast<size_t>(frames), 99.0f) {}
    int frames() const { return static_cast<int>(buf.size() / 2); }
    float L(int i) const { return buf[2 * static_cast<size_t>(i)]; }
    float R(int i) const { return buf[2 * static_cast<size_t>(i) + 1]; }
};
Out Mix(int frames) {
    Out o(frames);
    AudioMixer::Mix(o.buf.data(), frames, kRate);
    return o;
}

class MixerTest : public testing::Test {
protected:
    Engine engine;
    AudioSource* Source(std::shared_ptr<AudioClip> clip, float volume = 1) {
        auto* s = GameObject::Create("src")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->volume = volume;
        return s;
    }
    void Frame() { engine.Tick(1.0f / 60); }
};
} // namespace

// Source volume and the listener's master volume scale the level; a master
// volume of 0 is silence (the game's setting while a scene opens).
TEST_F(MixerTest, LevelsFollowSourceAndListenerVolume) {
    struct Case { float source, master, want; };
    const Case cases[] = {{1, 1, 0.5f}, {0.5f, 1, 0.25f}, {1, 0.5f, 0.25f}, {1, 0, 0}, {2, 1, 0.5f}, {-1, 1, 0}};
    for (const Case& c : cases) {
        AudioSource* s = Source(Constant(0.5f, kRate), c.source);
        AudioListener::volume = c.master;
        s->Play();
        Frame();
        Out o = Mix(64);
        EXPECT_FLOAT_EQ(o.L(10), c.want) << "source " << c.source << " master " << c.master;
        EXPECT_FLOAT_EQ(o.R(10), c.want);
        s->Stop();
        Frame();
    }
    EXPECT_EQ(AudioMixer::activeVoices(), 0);
}

// Pitch and sample rate set how fast the clip is read.
TEST_F(MixerTest, PitchAndRateSetThePlaybackSpeed) {
    struct Case { float pitch; int rate; float perFrame; };
    const Case cases[] = {{1, kRate, 1}, {2, kRate, 2}, {0.5f, kRate, 0.5f}, {1, kRate / 2, 0.5f}, {9, kRate, 3}};
    for (const Case& c : cases) {
        AudioSource* s = Source(Ramp(10000, c.rate));
        s->pitch = c.pitch;
        s->Play();
        Frame();
        Out o = Mix(101);
        EXPECT_NEAR(o.L(100), 100 * c.perFrame * 1e-4f, 1e-6f) << "pitch " << c.pitch << " rate " << c.rate;
        s->Stop();
        Frame();
    }
}

// A looping clip wraps round; one that does not loop ends, after which the
// source no longer plays and its voice is free.
TEST_F(MixerTest, LoopingWrapsAndOneShotClipsEnd) {
    AudioSource* looped = Source(Ramp(100));
    looped->loop = true;
    looped->Play();
    AudioSource* once = Source(Constant(0.25f, 150));
    once->Play();
    Frame();
    Out o = Mix(260);
    EXPECT_NEAR(o.L(99), 0.25f + 99e-4f, 1e-6f);
    EXPECT_NEAR(o.L(100), 0.25f, 1e-6f);       // the ramp starts over
    EXPECT_NEAR(o.L(250), 50e-4f, 1e-6f);      // the constant clip has ended
    EXPECT_TRUE(once->isPlaying()) << "seen only at the end of the next frame";
    Frame();
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_EQ(AudioMixer::activeVoices(), 1);
}

// While the listener is paused nothing is heard and nothing advances:
// playback resumes where it stopped. A paused source keeps its place too.
TEST_F(MixerTest, PauseHoldsThePlaybackPosition) {
    AudioSource* s = Source(Ramp(10000));
    s->Play();
    Frame();
    Mix(100);
    AudioListener::pause = true;
    Frame();
    Out quiet = Mix(100);
    for (float v : quiet.buf) EXPECT_EQ(v, 0);
    AudioListener::pause = false;
    Frame();
    EXPECT_NEAR(Mix(1).L(0), 100e-4f, 1e-6f);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    Frame();
    EXPECT_EQ(Mix(10).L(5), 0);
    s->UnPause();
    Frame();
    EXPECT_NEAR(Mix(1).L(0), 101e-4f, 1e-6f);
    EXPECT_NEAR(s->time(), 101.0f / kRate, 1e-6f) << "as of the last frame's end";
}

// Disabling a source or deactivating its object stops it; a disabled source
// does not start; playOnAwake starts with the object.
TEST_F(MixerTest, SourcesFollowTheirObject) {
    AudioSource* s = Source(Constant(0.5f, kRate));
    s->loop = true;
    s->Play();
    Frame();
    s->gameObject()->SetActive(false);
    EXPECT_EQ(AudioMixer::activeVoices(), 0);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->isPlaying());

    GameObject* go = GameObject::Create("engine_sound");
    go->SetActive(false);
    auto* idle = go->AddComponent<AudioSource>();
    idle->clip = Constant(0.5f, kRate);
    idle->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(idle->isPlaying());
    Destroy(go);
    Frame();
    Frame();
    EXPECT_EQ(AudioMixer::activeVoices(), 0);
    for (float v : Mix(16).buf) EXPECT_EQ(v, 0);
}

TEST_F(MixerTest, OneShotsPlayOverTheMainClip) {
    AudioSource* s = Source(Constant(0.25f, kRate));
    s->Play();
    s->PlayOneShot(Constant(0.5f, 20), 0.5f);
    Frame();
    Out o = Mix(40);
    EXPECT_FLOAT_EQ(o.L(10), 0.5f);
    EXPECT_FLOAT_EQ(o.L(30), 0.25f);
    Frame();
    EXPECT_EQ(AudioMixer::activeVoices(), 1);
}

// A source placed in the world is heard from the listener: louder on its
// side, quieter with distance, silent past its maximum distance.
TEST_F(MixerTest, SpatialSourcesArePannedAndAttenuated) {
    GameObject* ears = GameObject::Create("camera");
    ears->AddComponent<AudioListener>();
    AudioSource* s = Source(Constant(0.5f, kRate));
    s->spatialBlend = 1;
    s->minDistance = 2;
    s->maxDistance = 50;
    s->loop = true;
    s->Play();

    struct Case { Vector3 at; float left, right; };
    const float c = 0.5f;
    const Case cases[] = {
        {{0, 0, 1}, c, c},                      // ahead, inside minDistance
        {{0, 0, 8}, c * 0.25f, c * 0.25f},      // 2 / 8
        {{3, 0, 0}, 0, c * 2.0f / 3.0f * 1.41421356f},  // hard right
        {{-2, 0, 0}, c * 1.41421356f, 0},       // hard left
        {{0, 0, 60}, 0, 0},                     // too far
    };
    for (const Case& k : cases) {
        s->transform()->SetPosition(k.at);
        Frame();
        Out o = Mix(4);
        EXPECT_NEAR(o.L(1), std::min(1.0f, k.left), 1e-4f) << k.at.x << "," << k.at.z;
        EXPECT_NEAR(o.R(1), std::min(1.0f, k.right), 1e-4f) << k.at.x << "," << k.at.z;
    }
    s->spatialBlend = 0;  // heard the same everywhere
    Frame();
    EXPECT_FLOAT_EQ(Mix(4).L(1), 0.5f);
}

TEST_F(MixerTest, OutputIsClippedToFullScale) {
    for (int i = 0; i < 4; ++i) Source(Constant(0.9f, kRate))->Play();
    Frame();
    Out o = Mix(8);
    EXPECT_FLOAT_EQ(o.L(3), 1.0f);
}
