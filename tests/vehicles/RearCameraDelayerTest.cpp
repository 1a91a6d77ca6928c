#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/scene/Camera.h"
#include "vehicles/RearCameraDelayer.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace furrow;

namespace {

// Runs a call inside the next frame's Update, as the game's callers do.
struct Caller : Behaviour {
    std::function<void()> next;
    void Update() override {
        if (!next) return;
        auto f = std::move(next);
        next = nullptr;
        f();
    }
};

// 64 frames a second: frame times add up exactly.
constexpr float kDt = 1.0f / 64;

struct Mirror : ::testing::Test {
    Engine engine;
    GameObject* go = nullptr;
    Camera* cam = nullptr;
    RearCameraDelayer* delayer = nullptr;
    Caller* caller = nullptr;
    std::vector<int> drawn;  // frames in which the mirror camera drew

    void SetUp() override {
        go = GameObject::Create("RearCamL");
        cam = go->AddComponent<Camera>();
        cam->SetEnabled(false);
        delayer = go->AddComponent<RearCameraDelayer>();
        caller = GameObject::Create("caller")->AddComponent<Caller>();
        Tick(1);
    }
    // In the next frame's Update.
    void Call(std::function<void()> f) {
        caller->next = std::move(f);
        Tick(1);
    }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kDt);
            if (cam->isActiveAndEnabled()) drawn.push_back(Time::frameCount);
        }
    }
    // Gaps in frames between successive draws.
    std::vector<int> Gaps() const {
        std::vector<int> g;
        for (size_t i = 1; i < drawn.size(); ++i) g.push_back(drawn[i] - drawn[i - 1]);
        return g;
    }
};

} // namespace

TEST(MirrorPeriods, ByQualityTier) {
    struct Case { int tier; float vehicle, hud; };
    const Case cases[] = {{-1, 0.25f, 0.25f}, {0, 0.25f, 0.25f}, {1, 0.25f, 0.25f}, {2, 0.05f, 0.1f}, {3, 0.05f, 0.1f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RearCameraDelayer::VehicleMirrorPeriod(c.tier), c.vehicle) << "tier " << c.tier;
        EXPECT_FLOAT_EQ(RearCameraDelayer::HudMirrorPeriod(c.tier), c.hud) << "tier " << c.tier;
    }
}

TEST_F(Mirror, DrawsOneFrameOutOfEveryPeriodPlusOne) {
    // One frame on, then off for the period: at 64 frames a second 0.25 s is
    // 16 frames, 0.1 s 6.4 (7 whole frames), 0.05 s 3.2 (4).
    struct Case { float period; int gap; };
    for (Case c : {Case{0.25f, 17}, Case{0.1f, 8}, Case{0.05f, 5}}) {
        delayer->render_camera = false;
        Tick(40);  // the previous loop ends
        ASSERT_FALSE(delayer->loopAlive());
        drawn.clear();
        Call([&] { delayer->DelayRendering(c.period); });
        Tick(3 * 64);
        ASSERT_GE(drawn.size(), 10u);
        for (int g : Gaps()) EXPECT_EQ(g, c.gap) << "period " << c.period;
        EXPECT_FLOAT_EQ(delayer->period(), c.period);
    }
}

TEST_F(Mirror, DelayRenderingTwiceLeavesOneLoop) {
    Call([&] {
        delayer->DelayRendering(0.25f);
        delayer->DelayRendering(0.05f);
    });
    Call([&] { delayer->DelayRendering(0.05f); });
    Tick(2 * 64);
    for (int g : Gaps()) EXPECT_EQ(g, 17);
    EXPECT_FLOAT_EQ(delayer->period(), 0.25f) << "a running loop keeps its period";
}

TEST_F(Mirror, ClearingTheFlagEndsTheLoopWithTheCameraOff) {
    Call([&] { delayer->DelayRendering(0.25f); });
    Tick(20);
    delayer->render_camera = false;
    size_t before = drawn.size();
    Tick(40);
    EXPECT_LE(drawn.size(), before + 1) << "at most the turn under way";
    EXPECT_FALSE(cam->enabled());
    EXPECT_FALSE(delayer->loopAlive());
    before = drawn.size();
    Tick(64);
    EXPECT_EQ(drawn.size(), before);
}

TEST_F(Mirror, RestartWhileTheOldLoopWindsDownRunsOneLoop) {
    Call([&] { delayer->DelayRendering(0.25f); });
    Tick(3);
    // The mode changes off and on again within the wait of the old loop.
    Call([&] {
        delayer->render_camera = false;
        delayer->DelayRendering(0.05f);
    });
    drawn.clear();
    Tick(2 * 64);
    ASSERT_GE(drawn.size(), 10u);
    for (size_t i = 1; i < Gaps().size(); ++i) EXPECT_EQ(Gaps()[i], 5);
    EXPECT_TRUE(delayer->render_camera);
}

TEST_F(Mirror, RenderOnceDrawsExactlyOneFrame) {
    Call([&] { delayer->RenderOnce(); });
    Tick(64);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_FALSE(cam->enabled());
    EXPECT_FALSE(delayer->loopAlive());
}

TEST_F(Mirror, StandsStillWhileTheGameIsPaused) {
    Call([&] { delayer->DelayRendering(0.05f); });
    Tick(20);
    Time::timeScale = 0;
    Tick(2);
    size_t before = drawn.size();
    Tick(64);
    EXPECT_EQ(drawn.size(), before);
    Time::timeScale = 1;
    Tick(10);
    EXPECT_GT(drawn.size(), before);
}

TEST_F(Mirror, ObjectSwitchedOffMidFrameDoesNotComeBackDrawingEveryFrame) {
    Call([&] { delayer->DelayRendering(0.25f); });
    // The loop has the camera on in this frame; the holder goes off now.
    ASSERT_TRUE(cam->enabled());
    go->SetActive(false);
    Tick(3);
    go->SetActive(true);
    drawn.clear();
    Tick(64);
    EXPECT_TRUE(drawn.empty());
    // The mirrors switched on again start a fresh loop.
    Call([&] { delayer->DelayRendering(0.25f); });
    Tick(64);
    EXPECT_GE(drawn.size(), 4u);
}
