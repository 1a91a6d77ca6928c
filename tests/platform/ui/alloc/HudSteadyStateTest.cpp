// Counts heap allocations while a busy HUD, sounds, the day-night cycle and
// a walker run frame after frame. This program replaces the global operator
// new, so it lives on its own.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "platform/walker/Walker.h"
#include "platform/weather/WeatherController.h"
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <vector>

#include "support/AllocationCounter.h"

using namespace furrow;

namespace {
// Pinning both anchors to the parent's zero corner turns the two offsets into a plain rectangle: x
// = 60 and w = 50 span 60 to 110 whatever the parent's size.
template <typename T> T* Widget(Transform* parent, float x, float y, float w, float h) {
    auto* r = GameObject::Create("w", parent)->AddComponent<T>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->offsetMin = {x, y};
    r->offsetMax = {x + w, y + h};
    return r;
}
} // namespace

TEST(HudSteadyState, FramesAllocateNothing) {
    Engine engine;
    Transform* hud = GameObject::Create("HUD")->AddComponent<UIRoot>()->transform();
    std::vector<UILabel*> labels;
    std::vector<UIProgressBar*> bars;
    // labels[k] and bars[k] share a panel. Twenty panels with a label and a bar each make 60
    // widgets, the number the draw list has to exceed at the end.
    for (int i = 0; i < 20; ++i) {
        auto* panel = Widget<UISprite>(hud, 60.0f * i, 600, 50, 50);
        panel->cornerRadius = 6;
        labels.push_back(Widget<UILabel>(panel->transform(), 0, 0, 50, 20));
        bars.push_back(Widget<UIProgressBar>(panel->transform(), 0, 30, 50, 10));
    }
    auto* pulse = Widget<UISprite>(hud, 600, 300, 80, 80);
    UIAnimationClip blink;
    blink.name = "blink";
    blink.length = 0.4f;
    blink.loop = true;
    blink.hasAlpha = true;
    blink.alphaFrom = 1;
    blink.alphaTo = 0.2f;
    auto* anim = pulse->gameObject()->AddComponent<UIAnimation>();
    anim->AddClip(blink);
    anim->Play("blink");
    auto* stickSprite = Widget<UISprite>(hud, 0, 0, 300, 300);
    auto* stick = stickSprite->gameObject()->AddComponent<UIButton>();
    Vector2 dragged;
    stick->AddDragListener([&](Vector2 d) { dragged += d; });
    auto* slider = Widget<UISlider>(hud, 1200, 0, 60, 300);
    slider->direction = FillDirection::BottomToTop;
    float gas = 0;
    slider->AddChangeListener([&](float v) { gas = v; });

    GameObject::Create("camera")->AddComponent<AudioListener>();
    auto* engineSound = GameObject::Create("engine")->AddComponent<AudioSource>();
    engineSound->clip = AudioClip::Tone("idle", 80, 1.0f);
    engineSound->loop = true;
    engineSound->spatialBlend = 1;
    engineSound->Play();
    auto* horn = GameObject::Create("horn")->AddComponent<AudioSource>();
    // The tone is far shorter than the 30 frames between two plays, so each Play starts a finished
    // sound again.
    horn->clip = AudioClip::Tone("horn", 400, 0.05f);

    auto* weather = GameObject::Create("Weather")->AddComponent<WeatherController>();
    weather->dayLength = 60;
    auto* walker = GameObject::Create("driver")->AddComponent<Walker>();
    walker->vertical = 1;
    walker->horizontal = 0.3f;

    // The touches, draw list, mix buffer and text buffer live outside the lambda, so the test
    // itself allocates nothing while frames are counted.
    std::vector<Touch> touches(2);
    touches[0].fingerId = 0;
    touches[1].fingerId = 1;
    UIDrawList draw;
    std::vector<float> mixed(2 * 512);
    char buf[64];

    auto frame = [&](int i) {
        // Finger 0 sweeps x from 150 to 199 inside the 300-wide stick and finger 1 climbs the
        // slider's middle. Neither ever sends Ended, so the stick is still held when it is
        // checked.
        touches[0].position = {150.0f + static_cast<float>(i % 50), 150};
        touches[0].phase = TouchPhase::Moved;
        touches[1].position = {1230, 10.0f + static_cast<float>(i % 280)};
        touches[1].phase = TouchPhase::Moved;
        Input::SetTouches(touches);
        for (size_t k = 0; k < labels.size(); ++k) {
            // to_chars adds no terminator; r.ptr marks the end of the digits, where the words are
            // appended. With i = 60 and k = 3 the label reads "2223money in the bank ". Warm-up
            // already reaches four digits and the counted frames stay there, so the text never
            // grows longer than before.
            auto r = std::to_chars(buf, buf + sizeof buf, (i * 37 + static_cast<int>(k)) % 100000);
            std::string_view head = "money in the bank ";
            std::copy(head.begin(), head.end(), r.ptr);
            labels[k]->SetText(std::string_view(buf, static_cast<size_t>(r.ptr - buf) + head.size()));
            bars[k]->SetValue(static_cast<float>((i + static_cast<int>(k)) % 100) / 100.0f);
        }
        if (i % 30 == 0) horn->Play();
        // Touches and widget values are set before the tick, and the draw list and the mix follow
        // it, so both work on the state this frame produced.
        engine.Tick(1.0f / 60);
        draw.Build();
        AudioMixer::Mix(mixed.data(), 512, 48000);
    };
    // Warm-up lets buffers reach their working size: 60 frames cover two horn plays and two and a
    // half 0.4 s blinks.
    for (int i = 0; i < 60; ++i) frame(i);
    long before = g_allocations.load();
    for (int i = 60; i < 260; ++i) frame(i);
    // The difference is taken before any expectation runs, so allocations made by the test
    // framework stay out of it.
    long made = g_allocations.load() - before;
    EXPECT_EQ(made, 0) << "allocations in 200 steady frames";
    // These checks show that the input, drawing and walking really ran; idle systems would also
    // allocate nothing.
    EXPECT_TRUE(stick->isPressed());
    EXPECT_NE(dragged.x, 0);
    EXPECT_GT(gas, 0);
    EXPECT_GT(draw.items().size(), 60u);
    EXPECT_GT(walker->transform()->position().z, 1);
}
