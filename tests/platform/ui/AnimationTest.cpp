/*
 * Steps UI animations with fixed time steps and compares the panel's scale, alpha and height with
 * the poses expected at those moments. Each test builds its own Engine first, then a root and a
 * panel, and calls Tick by hand, so the results do not depend on the real clock. The last test
 * loads its clip from a scene file instead.
 */
#include "HudRig.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UISprite.h"
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::test;

namespace {
// Pointers to two components of the same game object: the clip plays on anim, and its effect is
// read from rect.
struct Panel {
    UISprite* rect;
    UIAnimation* anim;
};
Panel MakePanel(UIRoot* root) {
    auto* s = MakeWidget<UISprite>(root, "panel", {640, 360}, {400, 300});
    return {s, s->gameObject()->AddComponent<UIAnimation>()};
}
// Reads x alone, taking the scale to be the same on both axes.
float ScaleOf(const Panel& p) { return p.rect->transform()->localScale().x; }
} // namespace

// Each built-in clip starts from its first pose at once and, a quarter of a
// second later, has ended on its last pose.
TEST(UIAnimation, BuiltInClipsRunFromTheirFirstToTheirLastPose) {
    // Scale, alpha and local y at the first pose, then the same three at the last.
    struct Case { const char* clip; float scale0, alpha0, y0, scale1, alpha1, y1; };
    const Case cases[] = {
        {"panel_open", 0.6f, 0, 0, 1, 1, 0},
        {"panel_close", 1, 1, 0, 0.6f, 0, 0},
        {"bottom_slide", 1, 1, -720, 1, 1, 0},
        {"bottom_slide_out", 1, 1, 0, 1, 1, -720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // A new engine for each case, so no pose carries over from the clip before.
        Engine engine;
        Panel p = MakePanel(MakeRoot());
        ASSERT_TRUE(p.anim->Play(c.clip));
        EXPECT_TRUE(p.anim->IsPlaying());
        EXPECT_TRUE(p.anim->IsPlaying(c.clip));
        EXPECT_NEAR(ScaleOf(p), c.scale0, 1e-4f);
        EXPECT_NEAR(p.rect->alpha, c.alpha0, 1e-4f);
        EXPECT_NEAR(p.rect->transform()->localPosition().y, c.y0, 1e-3f);
        for (int i = 0; i < 14; ++i) engine.Tick(1.0f / 60);  // 0.233 s
        EXPECT_TRUE(p.anim->IsPlaying());
        // The 15th tick brings the sum to about 0.25 s, where float rounding may leave it just
        // short. The 16th makes 0.267 s, clearly past the end.
        engine.Tick(1.0f / 60);
        engine.Tick(1.0f / 60);
        EXPECT_FALSE(p.anim->IsPlaying());
        EXPECT_NEAR(ScaleOf(p), c.scale1, 1e-4f);
        EXPECT_NEAR(p.rect->alpha, c.alpha1, 1e-4f);
        EXPECT_NEAR(p.rect->transform()->localPosition().y, c.y1, 1e-3f);
    }
}

// Menus animate while the game is paused.
TEST(UIAnimation, RunsOnUnscaledTime) {
    Engine engine;
    Panel p = MakePanel(MakeRoot());
    Time::timeScale = 0;
    p.anim->Play("panel_open");
    // 20 ticks are 0.333 s, longer than the quarter second the clip needs, while scaled time
    // stands still.
    for (int i = 0; i < 20; ++i) engine.Tick(1.0f / 60);
    EXPECT_FALSE(p.anim->IsPlaying());
    EXPECT_FLOAT_EQ(p.rect->alpha, 1);
}

TEST(UIAnimation, PlayReplacesTheClipAndUnknownNamesChangeNothing) {
    Engine engine;
    Panel p = MakePanel(MakeRoot());
    p.anim->Play("panel_open");
    // Stops at 0.1 of 0.25 s, so the panel is only partly opaque when the clip is replaced.
    engine.Tick(0.1f);
    EXPECT_FALSE(p.anim->Play("no_such_clip"));
    EXPECT_TRUE(p.anim->IsPlaying("panel_open"));
    p.anim->Play("panel_close");
    EXPECT_FALSE(p.anim->IsPlaying("panel_open"));
    EXPECT_EQ(p.anim->playingClip(), "panel_close");
    EXPECT_FLOAT_EQ(p.rect->alpha, 1) << "a clip starts from its own first pose";
}

// A panel deactivated after closing, or in the middle of opening, is at rest
// when shown again without a clip: full size and opaque.
TEST(UIAnimation, DeactivationLeavesThePanelAtRest) {
    Engine engine;
    Panel p = MakePanel(MakeRoot());
    p.anim->Play("panel_close");
    for (int i = 0; i < 20; ++i) engine.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(p.rect->alpha, 0);
    // Alpha is 0 here because the closing clip ended on that pose; switching the panel off and on
    // has to undo it.
    p.rect->gameObject()->SetActive(false);
    p.rect->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(p.rect->alpha, 1);
    EXPECT_FLOAT_EQ(ScaleOf(p), 1);

    p.anim->Play("bottom_slide");
    // Only 0.05 s into the slide, so the panel is still on its way up from -720.
    engine.Tick(0.05f);
    p.rect->gameObject()->SetActive(false);
    EXPECT_FALSE(p.anim->IsPlaying());
    EXPECT_FLOAT_EQ(p.rect->transform()->localPosition().y, 0);
}

TEST(UIAnimation, ClipsFromTheSceneFile) {
    Resources::SetRoot(FURROW_TEST_DIR "/platform/ui/fixtures");
    {
        // The inner block destroys the engine and its scene before the resource root changes
        // again.
        Engine engine;
        ASSERT_TRUE(engine.LoadScene("Blink"));
        GameObject* arrow = GameObject::Find("HUD/Arrow");
        ASSERT_NE(arrow, nullptr);
        auto* anim = arrow->GetComponent<UIAnimation>();
        auto* rect = arrow->GetComponent<UIRect>();
        EXPECT_TRUE(anim->IsPlaying("blink")) << "the configured clip plays on activation";
        engine.Tick(0.25f);
        EXPECT_NEAR(rect->alpha, 0.5f, 1e-4f);
        EXPECT_NEAR(arrow->transform()->localPosition().y, 5, 1e-4f);
        engine.Tick(0.5f);  // loops: 0.75 s is 0.25 s into the second round
        EXPECT_TRUE(anim->IsPlaying());
        EXPECT_NEAR(rect->alpha, 0.5f, 1e-4f);
        ASSERT_NE(anim->FindClip("panel_open"), nullptr) << "the built-in clips stay";
    }
    // The root is static and would otherwise still point at the fixtures in the tests that follow.
    Resources::SetRoot(FURROW_ASSETS_DIR);
}
