/*
 * Drives the two panel behaviours frame by frame at a fixed 1/60 s step and checks when a panel's
 * object, its open flag and its clips change. Show and Hide either act at once or start a clip; in
 * the animated case a routine waits for the clip and then deactivates the object, so the tests
 * tick the engine between call and check. The FlyPanel cases show a later Show cancelling a
 * pending hide, while the CustomPanel cases show the pending hide going through. The last tests
 * load panels from scene fixtures and check the name table in both directions.
 */
#include "gameplay/MainGameplay.h"
#include "menus/CustomPanel.h"
#include "menus/FlyPanel.h"
#include "menus/PanelName.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIRoot.h"
#include <gtest/gtest.h>
#include <string>

using namespace furrow;

namespace {
constexpr float kDt = 1.0f / 60;

// A HUD with one panel: its root object carries the clips, the panel
// behaviour sits on a holder object that stays active.
struct Rig {
    GameObject* root = nullptr;
    UIAnimation* anim = nullptr;
    // MakeRig sets one of fly and custom and leaves the other null, so a test may use just the
    // pointer that matches the flag it passed.
    FlyPanel* fly = nullptr;
    CustomPanel* custom = nullptr;
};
// Each caller constructs its Engine first. main_obj is assigned after AddComponent but before the
// first Tick, which is why the tests run one frame before they call Show or Hide.
Rig MakeRig(bool customPanel) {
    Rig r;
    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<UIRoot>();
    r.root = GameObject::Create("Panel_Fuel_1", hud->transform());
    r.root->AddComponent<UIRect>();
    r.anim = r.root->AddComponent<UIAnimation>();
    GameObject* holder = GameObject::Create("holder", hud->transform());
    if (customPanel) {
        r.custom = holder->AddComponent<CustomPanel>();
        r.custom->main_obj = r.root;
    } else {
        r.fly = holder->AddComponent<FlyPanel>();
        r.fly->main_obj = r.root;
    }
    return r;
}
// Steps are fixed, so frame counts translate directly into clip time: 10 frames are about 0.17 s,
// 20 about 0.33 s and 60 one second.
void Frames(Engine& e, int n) { for (int i = 0; i < n; ++i) e.Tick(kDt); }
} // namespace

// ---------------------------------------------------------------- FlyPanel

TEST(FlyPanel, AnimatedHideKeepsThePanelUntilTheClipEnds) {
    Engine engine;
    Rig r = MakeRig(false);
    Frames(engine, 1);
    r.fly->Show(true);
    EXPECT_TRUE(r.fly->active);
    EXPECT_TRUE(r.anim->IsPlaying("panel_open"));
    Frames(engine, 20);
    r.fly->Hide(true);
    EXPECT_TRUE(r.anim->IsPlaying("panel_close"));
    EXPECT_TRUE(r.fly->start_hiding);
    // The two checks bracket the end of the closing clip: it must still run after 10 frames (0.17
    // s) and be over after 20 (0.33 s). A clip whose length leaves that window fails one of them.
    Frames(engine, 10);
    EXPECT_TRUE(r.root->activeSelf()) << "still closing";
    EXPECT_TRUE(r.fly->active) << "counts as open until the clip ends";
    Frames(engine, 10);
    EXPECT_FALSE(r.root->activeSelf());
    EXPECT_FALSE(r.fly->active);
    EXPECT_FALSE(r.fly->start_hiding);
}

TEST(FlyPanel, HideWhileTheGameIsPausedIsImmediate) {
    Engine engine;
    Rig r = MakeRig(false);
    Frames(engine, 1);
    r.fly->Show(false);
    // The flag is static and outlives this test. It is put back at the end, since an animated hide
    // in a later test would otherwise finish at once.
    MainGameplay::paused = true;
    r.fly->Hide(true);
    EXPECT_FALSE(r.root->activeSelf());
    EXPECT_FALSE(r.fly->active);
    EXPECT_FALSE(r.anim->IsPlaying()) << "no closing clip";
    MainGameplay::paused = false;
}

TEST(FlyPanel, ShowDuringTheSlideOutCancelsTheHide) {
    Engine engine;
    Rig r = MakeRig(false);
    Frames(engine, 1);
    r.fly->Show(false);
    r.fly->Hide(true);
    // Five frames leave the closing clip under way, so the Show below meets a hide that is still
    // pending.
    Frames(engine, 5);
    r.fly->Show(true);
    EXPECT_FALSE(r.fly->start_hiding);
    Frames(engine, 60);
    EXPECT_TRUE(r.root->activeSelf());
    EXPECT_TRUE(r.fly->active);
    // Clearing start_hiding does not prove that the routine behind the hide is gone. One second
    // later the count must be 0, and the panel must still be there, so the routine ended without
    // deactivating it.
    EXPECT_EQ(engine.routineCount(), 0u) << "the pending slide-out has ended";

    // Also when the show is not animated: the panel stays, at rest rather
    // than shrunk and faded by the close clip it interrupted.
    r.fly->Hide(true);
    Frames(engine, 3);
    r.fly->Show(false);
    Frames(engine, 60);
    EXPECT_TRUE(r.root->activeSelf());
    EXPECT_TRUE(r.fly->active);
    EXPECT_FLOAT_EQ(r.root->GetComponent<UIRect>()->alpha, 1);
    EXPECT_FLOAT_EQ(r.root->transform()->localScale().x, 1);
}

// Hiding the point panels all at once also "hides" those already closed;
// one of them shown later at once must not pick up a stale closing clip.
TEST(FlyPanel, AnimatedHideOfAClosedPanelLeavesNothingPending) {
    Engine engine;
    Rig r = MakeRig(false);
    Frames(engine, 1);
    // The first hide closes the panel at once, so the animated one meets a panel that is already
    // inactive. The 30 frames after the later Show give a leftover clip or routine time to reveal
    // itself.
    r.fly->Hide(false);
    r.fly->Hide(true);
    Frames(engine, 3);
    EXPECT_FALSE(r.fly->active);
    r.fly->Show(false);
    Frames(engine, 30);
    EXPECT_TRUE(r.root->activeSelf());
    EXPECT_FALSE(r.anim->IsPlaying());
    EXPECT_FLOAT_EQ(r.root->GetComponent<UIRect>()->alpha, 1);
}

// The panel's clips: which ones play and where the panel starts.
TEST(FlyPanel, BottomSlideUsesTheSlideClipsFromItsRestingPlace) {
    Engine engine;
    Rig r = MakeRig(false);
    r.fly->bottom_slide = true;
    Frames(engine, 1);
    // The offset is deliberate. If the slide started from wherever the panel happened to be, 30
    // and 40 would remain in the position; instead it must come to exactly (0, 0, 0).
    r.root->transform()->SetLocalPosition({30, 40, 0});
    r.fly->Show(true);
    EXPECT_TRUE(r.anim->IsPlaying("bottom_slide"));
    Frames(engine, 20);
    EXPECT_EQ(r.root->transform()->localPosition(), (Vector3{0, 0, 0}));
    r.fly->Hide(true);
    EXPECT_TRUE(r.anim->IsPlaying("bottom_slide_out"));
}

TEST(FlyPanel, StartHiddenHidesBeforeTheFirstFrameWithoutClosingTheFlag) {
    Engine engine;
    GameObject* panel = GameObject::Create("Panel_JobDone");
    panel->AddComponent<UIAnimation>();
    GameObject* holder = GameObject::Create("holder");
    // The holder is inactive while the fields are filled in, so the component finds main_obj and
    // start_hidden already set when SetActive(true) wakes it.
    holder->SetActive(false);
    auto* fly = holder->AddComponent<FlyPanel>();
    fly->main_obj = panel;
    fly->start_hidden = true;
    fly->active = true;
    holder->SetActive(true);
    engine.Tick(kDt);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(fly->active) << "start_hidden leaves the flag alone";
    EXPECT_TRUE(fly->anim) << "found before the first frame";
}

// A panel without clips still opens and closes, at once.
TEST(FlyPanel, PanelWithoutClipsShowsAndHidesAtOnce) {
    Engine engine;
    GameObject* panel = GameObject::Create("Panel_Left");
    // main_obj stays unset here, and the object that hides is the one carrying the component. With
    // no UIAnimation to wait for, Hide(true) and Show(true) take effect before the next frame.
    auto* fly = panel->AddComponent<FlyPanel>();  // on its own root object
    engine.Tick(kDt);
    fly->Hide(true);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(fly->active);
    fly->Show(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(fly->active);
}

// A panel that carries its own FlyPanel slides out and hides itself.
TEST(FlyPanel, PanelOnItsOwnRootSlidesOut) {
    Engine engine;
    GameObject* panel = GameObject::Create("Panel_Animals");
    panel->AddComponent<UIRect>();
    panel->AddComponent<UIAnimation>();
    auto* fly = panel->AddComponent<FlyPanel>();
    engine.Tick(kDt);
    fly->Show(true);
    Frames(engine, 20);
    fly->Hide(true);
    // The hide ends by deactivating the very object the behaviour sits on, so the slide-out has to
    // complete although its own host goes inactive in the last step.
    Frames(engine, 20);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(fly->active);
    fly->Show(true);  // shown again from a hidden object
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(fly->anim->IsPlaying("panel_open"));
}

// ---------------------------------------------------------------- CustomPanel

TEST(CustomPanel, ShowDuringTheSlideOutDoesNotCancelIt) {
    Engine engine;
    Rig r = MakeRig(true);
    Frames(engine, 1);
    r.custom->Show(true);
    Frames(engine, 20);
    r.custom->Hide(true);
    Frames(engine, 5);
    // Show sets is_active and replaces the closing clip, but the routine started by Hide goes on
    // waiting for the animation. It therefore waits out the opening clip: the object is still
    // active after 12 frames, and by frame 22 the routine has deactivated it and cleared
    // is_active.
    r.custom->Show(true);
    EXPECT_TRUE(r.custom->is_active);
    EXPECT_TRUE(r.anim->IsPlaying("panel_open"));
    Frames(engine, 12);
    EXPECT_TRUE(r.root->activeSelf()) << "the show clip still plays";
    Frames(engine, 10);
    EXPECT_FALSE(r.root->activeSelf()) << "the pending slide-out hides it once the clip ends";
    EXPECT_FALSE(r.custom->is_active);
}

TEST(CustomPanel, HideWithoutAnimationIsImmediate) {
    Engine engine;
    Rig r = MakeRig(true);
    Frames(engine, 1);
    r.custom->Show(false);
    EXPECT_FALSE(r.anim->IsPlaying());
    r.custom->Hide(false);
    EXPECT_FALSE(r.root->activeSelf());
    EXPECT_FALSE(r.custom->is_active);
}

// The scene wires the callbacks and names the panel; onHide runs at once,
// also when the hide is animated.
class CustomPanelScene : public testing::Test {
protected:
    // The root is shared by the whole process, so TearDown points it back at the game's assets for
    // the tests that follow.
    void SetUp() override { Resources::SetRoot(FURROW_TEST_DIR "/menus/fixtures"); }
    void TearDown() override { Resources::SetRoot(FURROW_ASSETS_DIR); }
};

TEST_F(CustomPanelScene, CallbacksAndNameComeFromTheScene) {
    Engine engine;
    ASSERT_TRUE(engine.LoadScene("MainMenuPanels"));
    auto* garage = GameObject::Find("Menu/Garage")->GetComponent<CustomPanel>();
    auto* about = GameObject::Find("Menu/About")->GetComponent<CustomPanel>();
    GameObject* spinner = GameObject::Find("Menu/Garage/Turntable");
    ASSERT_TRUE(garage && about && spinner);
    EXPECT_EQ(garage->panel_name, PanelName::Panel_Garage);
    EXPECT_EQ(about->panel_name, PanelName::Panel_About);
    EXPECT_TRUE(garage->is_active) << "start_active";
    // The clip name comes from the scene as well, and it is the clip that the Show at the end of
    // this test must start.
    EXPECT_EQ(garage->anim_show, "bottom_slide");
    engine.Tick(kDt);

    garage->Hide(true);
    EXPECT_FALSE(spinner->activeSelf()) << "onHide ran at once";
    EXPECT_TRUE(about->is_active) << "onHide showed the about panel";
    // The callbacks ran inside Hide, but is_active is checked after 30 frames, when the closing
    // clip has had time to end.
    Frames(engine, 30);
    EXPECT_FALSE(garage->is_active);

    garage->Show(true);
    EXPECT_TRUE(spinner->activeSelf()) << "onShow";
    EXPECT_TRUE(garage->anim->IsPlaying("bottom_slide"));
}

// A bad panel entry makes the whole scene load return false; it is not skipped with the rest of
// the scene kept.
TEST_F(CustomPanelScene, UnknownPanelNamesAndActionsAreErrors) {
    Engine engine;
    EXPECT_FALSE(engine.LoadScene("BadPanels"));
}

TEST(PanelName, NamesAndValuesMapBothWays) {
    for (const auto& e : kPanelNames) {
        EXPECT_EQ(PanelNameFromString(e.name), e.value);
        EXPECT_EQ(PanelNameFromInt(static_cast<int>(e.value)), e.value);
        EXPECT_EQ(ToString(e.value), e.name);
    }
    // The numbers are not contiguous. An integer that falls in a gap or below zero gives an empty
    // result, so a stored value cannot turn into a panel that does not exist.
    for (int gap : {-1, 7, 8, 10, 15, 17, 19, 20, 23})
        EXPECT_FALSE(PanelNameFromInt(gap)) << gap;
    // Matching by name is case-sensitive; the table spells its names like Panel_Garage.
    EXPECT_FALSE(PanelNameFromString("panel_main"));
}
