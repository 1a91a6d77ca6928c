#include "HudRig.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace furrow;
using namespace furrow::test;

namespace {
// A button that writes its edges into a shared log: "name+" down, "name-" up.
struct Logged {
    UIButton* button;
    std::vector<Vector2> drags;
};
Logged MakeButton(Component* parent, const char* name, Vector2 center, Vector2 size, std::string* log) {
    auto* s = MakeWidget<UISprite>(parent, name, center, size);
    auto* b = s->gameObject()->AddComponent<UIButton>();
    std::string n = name;
    b->AddPressListener([log, n](bool isDown) { *log += n + (isDown ? "+" : "-"); });
    return {b, {}};
}

class UIInputTest : public testing::Test {
protected:
    Engine engine;
    std::string log;
    UIRoot* root = MakeRoot();
};
} // namespace

// One touch, held for several frames (the touch list stays as it was fed),
// gives one press and, when the finger lifts, one release.
TEST_F(UIInputTest, HeldTouchPressesOnceAndReleasesOnce) {
    auto gas = MakeButton(root, "gas", {1180, 100}, {120, 160}, &log);
    Frame(engine, {Finger(0, {1180, 100})});
    Frame(engine, {Finger(0, {1180, 100}, TouchPhase::Stationary)});
    Frame(engine, {Finger(0, {1180, 100}, TouchPhase::Stationary)});
    EXPECT_EQ(log, "gas+");
    EXPECT_TRUE(gas.button->isPressed());
    Frame(engine, {Finger(0, {1180, 100}, TouchPhase::Ended)});
    Frame(engine, {Finger(0, {1180, 100}, TouchPhase::Ended)});  // an ended touch reported twice
    EXPECT_EQ(log, "gas+gas-");
}

// Which widget a touch lands on, topmost first.
TEST_F(UIInputTest, TouchGoesToTheTopmostTouchableWidget) {
    UIRoot* overlay = MakeRoot("overlay", 10);
    auto under = MakeButton(root, "under", {640, 360}, {200, 200}, &log);
    auto over = MakeButton(root, "over", {640, 360}, {100, 100}, &log);  // later sibling: on top
    auto child = MakeButton(under.button, "child", {20, 20}, {40, 40}, &log);  // on top of its parent, under "over"
    (void)child;

    struct Case { Vector2 at; const char* want; };
    const Case cases[] = {
        {{640, 360}, "over+over-"},
        {{560, 280}, "child+child-"},
        {{720, 270}, "under+under-"},
        {{100, 100}, ""},
    };
    for (const Case& c : cases) {
        log.clear();
        Frame(engine, {Finger(1, c.at)});
        Frame(engine, {});
        EXPECT_EQ(log, c.want) << "at " << c.at.x << "," << c.at.y;
    }

    // A blocking sprite of a root drawn later swallows the touch.
    auto* veil = MakeWidget<UISprite>(overlay, "veil", {640, 360}, {1280, 720});
    veil->raycastTarget = true;
    log.clear();
    Frame(engine, {Finger(1, {640, 360})});
    Frame(engine, {});
    EXPECT_EQ(log, "");
    // Not interactable, hidden or disabled buttons let the touch through.
    veil->gameObject()->SetActive(false);
    over.button->interactable = false;
    log.clear();
    Frame(engine, {Finger(1, {640, 360})});
    Frame(engine, {});
    EXPECT_EQ(log, "under+under-");
    under.button->SetEnabled(false);
    log.clear();
    Frame(engine, {Finger(1, {640, 360})});
    Frame(engine, {});
    EXPECT_EQ(log, "");
}

// The finger keeps the button it landed on: sliding off does not release
// it, sliding onto another button does not press that one, and drags come
// in reference pixels.
TEST_F(UIInputTest, FingerKeepsItsButtonUntilItLifts) {
    Input::SetScreenSize(2560, 1440);  // 2 screen pixels per reference pixel
    auto stick = MakeButton(root, "stick", {200, 200}, {200, 200}, &log);
    auto other = MakeButton(root, "other", {600, 200}, {200, 200}, &log);
    std::vector<Vector2> drags;
    stick.button->AddDragListener([&](Vector2 d) { drags.push_back(d); });
    other.button->AddDragListener([&](Vector2 d) { drags.push_back(d * 1000); });

    Frame(engine, {Finger(3, {400, 400})});
    Frame(engine, {Finger(3, {420, 390}, TouchPhase::Moved)});
    Frame(engine, {Finger(3, {420, 390}, TouchPhase::Moved)});   // no movement: no drag
    Frame(engine, {Finger(3, {1200, 400}, TouchPhase::Moved)});  // over "other" now
    EXPECT_EQ(log, "stick+");
    Frame(engine, {Finger(3, {1200, 400}, TouchPhase::Ended)});
    Input::SetScreenSize(1280, 720);
    EXPECT_EQ(log, "stick+stick-");
    std::vector<Vector2> want = {{10, -5}, {390, 5}};
    EXPECT_EQ(drags, want);
}

TEST_F(UIInputTest, FingerNoLongerReportedCountsAsLifted) {
    MakeButton(root, "horn", {100, 100}, {100, 100}, &log);
    Frame(engine, {Finger(0, {100, 100})});
    Frame(engine, {});
    EXPECT_EQ(log, "horn+horn-");
    EXPECT_EQ(UIInput::captureCount(), 0);
}

// Two fingers drive two controls at once; a second finger on a control that
// is already held does nothing, and lifting it does not release the control.
TEST_F(UIInputTest, TwoFingersHoldTwoControls) {
    MakeButton(root, "left", {100, 100}, {100, 100}, &log);
    MakeButton(root, "gas", {1180, 100}, {100, 100}, &log);
    Frame(engine, {Finger(0, {100, 100}), Finger(1, {1180, 100})});
    Frame(engine, {Finger(0, {100, 100}), Finger(1, {1180, 100}), Finger(2, {110, 110})});
    Frame(engine, {Finger(0, {100, 100}), Finger(1, {1180, 100})});
    EXPECT_EQ(log, "left+gas+");
    Frame(engine, {Finger(1, {1180, 100})});
    EXPECT_EQ(log, "left+gas+left-");
    Frame(engine, {});
    EXPECT_EQ(log, "left+gas+left-gas-");
}

// A held control whose panel goes away is released at once (a pedal never
// stays down), and the finger lifting later does not release it twice.
TEST_F(UIInputTest, HidingAPressedButtonReleasesIt) {
    auto* panel = MakeWidget<UIRect>(root, "pedals", {640, 360}, {1280, 720});
    auto brake = MakeButton(panel, "brake", {100, 100}, {100, 100}, &log);
    Frame(engine, {Finger(0, {100, 100})});
    panel->gameObject()->SetActive(false);
    EXPECT_EQ(log, "brake+brake-");
    Frame(engine, {Finger(0, {100, 100}, TouchPhase::Stationary)});
    panel->gameObject()->SetActive(true);
    Frame(engine, {Finger(0, {100, 100}, TouchPhase::Stationary)});
    Frame(engine, {});
    EXPECT_EQ(log, "brake+brake-") << "the same finger neither presses again nor releases twice";
    EXPECT_FALSE(brake.button->isPressed());
}

// Scripted taps work on hidden buttons too; Press on a pressed button and
// Release on a released one change nothing.
TEST_F(UIInputTest, PressAndReleaseFromCode) {
    auto btn = MakeButton(root, "work", {100, 100}, {100, 100}, &log);
    btn.button->gameObject()->SetActive(false);
    btn.button->Press();
    btn.button->Press();
    btn.button->Release();
    btn.button->Release();
    EXPECT_EQ(log, "work+work-");
}

// Listeners may remove themselves or add others while being called.
TEST_F(UIInputTest, ListenersChangingTheListWhileCalled) {
    auto* b = MakeWidget<UISprite>(root, "b", {100, 100}, {100, 100})->gameObject()->AddComponent<UIButton>();
    int once = 0, added = 0, steady = 0;
    int onceId = 0;
    onceId = b->AddPressListener([&](bool) { ++once; b->RemoveListener(onceId); });
    b->AddPressListener([&](bool down) {
        ++steady;
        if (down) b->AddPressListener([&](bool) { ++added; });
    });
    b->Press();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 0) << "a listener added during a call joins from the next one";
    b->Release();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(steady, 2);
    EXPECT_EQ(added, 1);
}

TEST_F(UIInputTest, SliderFollowsTheFingerAlongItsAxis) {
    auto* gas = MakeWidget<UISlider>(root, "slider_gas", {1200, 200}, {60, 200});  // 100..300 high
    gas->direction = FillDirection::BottomToTop;
    gas->SetValue(1);
    std::vector<float> changes;
    std::string edges;
    gas->AddChangeListener([&](float v) { changes.push_back(v); });
    gas->AddPressListener([&](bool down) { edges += down ? "+" : "-"; });

    Frame(engine, {Finger(0, {1200, 250})});
    Frame(engine, {Finger(0, {1300, 150}, TouchPhase::Moved)});  // off to the side: the axis counts
    Frame(engine, {Finger(0, {1300, -40}, TouchPhase::Moved)});  // below the end: clamped
    Frame(engine, {Finger(0, {1300, -90}, TouchPhase::Moved)});  // still 0: no change event
    Frame(engine, {});
    std::vector<float> want = {0.75f, 0.25f, 0};
    EXPECT_EQ(changes, want);
    EXPECT_EQ(edges, "+-");

    gas->SetValue(std::nanf(""));
    EXPECT_EQ(gas->value(), 0) << "NaN is ignored";
}
