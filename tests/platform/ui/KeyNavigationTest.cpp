// Reaching buttons with the keys and a game controller: the arrows move the
// hover to the nearest button that way, Return (or the pad's Submit) holds
// the hovered button down while held, a hidden button is passed over, and
// the hovered button is framed in the draw list.
#include "HudRig.h"
#include "platform/input/Input.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIKeyNavigation.h"
#include "platform/ui/UISprite.h"
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::test;

namespace {

struct Grid {
    // Three buttons in a row at the top and one below the middle one.
    Grid() {
        Input::SetScreenSize(1280, 720);
        UIRoot* root = MakeRoot();
        for (auto [name, x, y] : {std::tuple{"Left", 300.0f, 500.0f}, {"Middle", 640.0f, 500.0f},
                                  {"Right", 980.0f, 500.0f}, {"Below", 640.0f, 200.0f}}) {
            UISprite* s = MakeWidget<UISprite>(root, name, {x, y}, {200, 80});
            s->gameObject()->AddComponent<UIButton>();
            s->gameObject()->AddComponent<UIKeyNavigation>();
            objects.push_back(s->gameObject());
        }
        engine.Tick(1.0f / 60);
    }
    void Key(Key k) {
        Input::SetKey(k, true);
        engine.Tick(1.0f / 60);
        Input::SetKey(k, false);
        engine.Tick(1.0f / 60);
    }
    std::string Hovered() const {
        GameObject* h = UIKeyNavigation::hovered();
        return h ? h->name() : "";
    }
    Engine engine;
    std::vector<GameObject*> objects;
};

} // namespace

TEST(KeyNavigation, ArrowsMoveToTheNearestButtonThatWay) {
    Grid g;
    EXPECT_EQ(g.Hovered(), "");
    g.Key(Key::Down);  // nothing hovered: the highest, leftmost first
    EXPECT_EQ(g.Hovered(), "Left");
    g.Key(Key::Right);
    EXPECT_EQ(g.Hovered(), "Middle");
    g.Key(Key::Right);
    EXPECT_EQ(g.Hovered(), "Right");
    g.Key(Key::Right);  // nothing further right: it stays
    EXPECT_EQ(g.Hovered(), "Right");
    g.Key(Key::Down);   // "Below" lies down and to the left, within the cone
    EXPECT_EQ(g.Hovered(), "Below");
    g.Key(Key::Up);
    EXPECT_EQ(g.Hovered(), "Middle");
    // The pad's D-pad does the same.
    Input::SetButton("NavLeft", true);
    g.engine.Tick(1.0f / 60);
    Input::SetButton("NavLeft", false);
    g.engine.Tick(1.0f / 60);
    EXPECT_EQ(g.Hovered(), "Left");
}

TEST(KeyNavigation, SubmitHoldsTheHoveredButtonDown) {
    Grid g;
    UIKeyNavigation::SetHovered(g.objects[1]);
    std::vector<bool> edges;
    g.objects[1]->GetComponent<UIButton>()->AddPressListener([&](bool down) { edges.push_back(down); });
    Input::SetKey(Key::Return, true);
    g.engine.Tick(1.0f / 60);
    g.engine.Tick(1.0f / 60);
    EXPECT_EQ(edges, std::vector<bool>{true});
    Input::SetKey(Key::Return, false);
    g.engine.Tick(1.0f / 60);
    EXPECT_EQ(edges, (std::vector<bool>{true, false}));
    Input::SetButton("Submit", true);
    g.engine.Tick(1.0f / 60);
    Input::SetButton("Submit", false);
    g.engine.Tick(1.0f / 60);
    EXPECT_EQ(edges, (std::vector<bool>{true, false, true, false}));
}

TEST(KeyNavigation, HiddenButtonsAreNeitherHoveredNorReached) {
    Grid g;
    UIKeyNavigation::SetHovered(g.objects[0]);
    g.objects[1]->SetActive(false);
    g.Key(Key::Right);
    EXPECT_EQ(g.Hovered(), "Right") << "the hidden middle one is passed over";
    g.objects[2]->SetActive(false);
    EXPECT_EQ(UIKeyNavigation::hovered(), nullptr) << "a hidden hovered object is hovered no longer";
    // Return with nothing hovered presses nothing.
    g.Key(Key::Return);
}

TEST(KeyNavigation, TheHoveredButtonIsFramed) {
    Grid g;
    UIDrawList list;
    list.Build(1280, 720);
    size_t before = list.items().size();
    UIKeyNavigation::SetHovered(g.objects[3]);
    list.Build(1280, 720);
    ASSERT_EQ(list.items().size(), before + 1);
    const UIDrawItem& frame = list.items().back();
    EXPECT_GT(frame.borderWidth, 0);
    EXPECT_EQ(frame.color.a, 0) << "a frame, not a fill";
    UIScreenRect button = g.objects[3]->GetComponent<UIRect>()->ComputeFrame(1280, 720).rect;
    EXPECT_LT(frame.rect.x, button.x);
    EXPECT_GT(frame.rect.xMax(), button.xMax());
}
