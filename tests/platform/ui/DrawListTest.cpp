/*
 * Checks the flat list of draw items that UIDrawList::Build makes from the widget tree: their
 * order, inherited alpha, fill rectangles, clipping and the tint of a pressed button. Each test
 * sets up a small tree, calls Build without running a frame, and reads the items back by index, so
 * the expected indexes depend on parents coming before their children. Building again with the
 * same list replaces its items, which lets a test change the tree and compare.
 */
#include "HudRig.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UISprite.h"
#include <gtest/gtest.h>
#include <string>

using namespace furrow;
using namespace furrow::test;

namespace {
// The colour red channel tags each sprite so the order can be read back.
UISprite* Tagged(Component* parent, const char* name, float tag) {
    auto* s = MakeWidget<UISprite>(parent, name, {100, 100}, {50, 50});
    s->color = {tag, 0, 0, 1};
    return s;
}
std::string Order(const UIDrawList& list) {
    std::string s;
    // Adding 0.5 rounds to the nearest digit, so a float product just short of 3 still prints 3.
    // Tags must be tenths from 0.1 to 0.9 to give one digit per item.
    for (auto& it : list.items()) s += std::to_string(static_cast<int>(it.color.r * 10 + 0.5f));
    return s;
}
} // namespace

// Roots by sortingOrder whatever order they were made in; in a root a parent
// before its children and siblings in order; inactive branches left out.
TEST(UIDrawList, DrawingOrderFollowsRootsAndHierarchy) {
    Engine engine;
    UIRoot* top = MakeRoot("top", 5);
    UIRoot* bottom = MakeRoot("bottom", -1);
    Tagged(top, "t", 0.9f);
    UISprite* a = Tagged(bottom, "a", 0.1f);
    Tagged(a, "a1", 0.2f);
    UISprite* hidden = Tagged(a, "a2", 0.3f);
    Tagged(hidden, "a2x", 0.4f);
    Tagged(bottom, "b", 0.5f);
    // Hiding "a2" must also drop its child "a2x", so neither 3 nor 4 shows up until it is active
    // again.
    hidden->gameObject()->SetActive(false);

    UIDrawList list;
    list.Build(1280, 720);
    EXPECT_EQ(Order(list), "1259");

    top->SetSortingOrder(-5);
    hidden->gameObject()->SetActive(true);
    list.Build(1280, 720);
    EXPECT_EQ(Order(list), "912345");
}

TEST(UIDrawList, AlphaMultipliesDownTheTreeAndHiddenTextIsSkipped) {
    Engine engine;
    UIRoot* root = MakeRoot();
    auto* panel = MakeWidget<UISprite>(root, "panel", {640, 360}, {400, 300});
    panel->alpha = 0.5f;
    panel->color = {1, 1, 1, 0.8f};
    auto* label = MakeWidget<UILabel>(panel, "label", {200, 150}, {200, 40});
    label->alpha = 0.5f;
    label->color = {0, 1, 0, 1};
    label->fontSize = 20;
    label->SetText("1,234");
    MakeWidget<UILabel>(panel, "empty", {0, 0}, {10, 10});

    Input::SetScreenSize(2560, 1440);
    UIDrawList list;
    list.Build();
    // Put back before the first assertion, because the size is shared state and a failed ASSERT
    // would leave the test early.
    Input::SetScreenSize(1280, 720);
    ASSERT_EQ(list.items().size(), 2u);
    // 0.5 alpha times the colour's own 0.8.
    EXPECT_FLOAT_EQ(list.items()[0].color.a, 0.4f);
    const UIDrawItem& text = list.items()[1];
    EXPECT_EQ(text.kind, UIDrawItem::Kind::Text);
    // Only the alpha fields pass down: 0.5 * 0.5 * 1 = 0.25. Were the panel's colour alpha
    // inherited too, this would be 0.2.
    EXPECT_FLOAT_EQ(text.color.a, 0.25f);
    EXPECT_EQ(*text.text, "1,234");
    EXPECT_FLOAT_EQ(text.fontSize, 40);  // reference size times the screen's scale

    // A panel faded out entirely draws nothing, children included.
    panel->alpha = 0;
    list.Build(1280, 720);
    EXPECT_TRUE(list.items().empty());
}

TEST(UIDrawList, ProgressBarFillFollowsValueAndDirection) {
    Engine engine;
    UIRoot* root = MakeRoot();
    auto* bar = MakeWidget<UIProgressBar>(root, "bar", {640, 360}, {200, 20});
    struct Case { FillDirection d; float v; UIScreenRect fill; };
    // The bar covers x 540 to 740 and y 350 to 370, with y growing upwards. A quarter filled from
    // the right is 50 wide and starts at 740 - 50 = 690.
    const Case cases[] = {
        {FillDirection::LeftToRight, 0.25f, {540, 350, 50, 20}},
        {FillDirection::RightToLeft, 0.25f, {690, 350, 50, 20}},
        {FillDirection::BottomToTop, 0.5f, {540, 350, 200, 10}},
        {FillDirection::TopToBottom, 0.5f, {540, 360, 200, 10}},
        {FillDirection::LeftToRight, 7.0f, {540, 350, 200, 20}},  // clamped to full
    };
    UIDrawList list;
    for (const Case& c : cases) {
        bar->direction = c.d;
        bar->SetValue(c.v);
        list.Build(1280, 720);
        ASSERT_EQ(list.items().size(), 2u);
        EXPECT_EQ(list.items()[0].rect, (UIScreenRect{540, 350, 200, 20})) << "background";
        EXPECT_EQ(list.items()[1].rect, c.fill);
    }
    bar->SetValue(std::nanf(""));
    // The last case left the bar full, so 0 here shows that NaN empties it rather than keeping the
    // old value.
    EXPECT_EQ(bar->value(), 0);
    list.Build(1280, 720);
    EXPECT_EQ(list.items().size(), 1u) << "an empty bar draws only its background";
}

TEST(UIDrawList, ClippingParentsLimitTheirDescendants) {
    Engine engine;
    UIRoot* root = MakeRoot();
    auto* outer = MakeWidget<UISprite>(root, "outer", {100, 100}, {100, 100});   // 50..150
    outer->clipChildren = true;
    auto* inner = MakeWidget<UISprite>(outer, "inner", {100, 100}, {100, 100});  // 100..200
    inner->clipChildren = true;
    MakeWidget<UISprite>(inner, "leaf", {0, 0}, {10, 10});
    UIDrawList list;
    list.Build(1280, 720);
    ASSERT_EQ(list.items().size(), 3u);
    EXPECT_FALSE(list.items()[0].clipped);
    // A clipping widget does not clip itself: "inner" carries only the rectangle of "outer".
    EXPECT_EQ(list.items()[1].clip, (UIScreenRect{50, 50, 100, 100}));
    // Nested clips intersect: 50..150 with 100..200 leaves 100..150 on both axes.
    EXPECT_EQ(list.items()[2].clip, (UIScreenRect{100, 100, 50, 50}));
}

TEST(UIDrawList, PressedButtonDarkensItsSpriteWithoutLosingItsColour) {
    Engine engine;
    UIRoot* root = MakeRoot();
    auto* sprite = MakeWidget<UISprite>(root, "work", {100, 100}, {80, 80});
    auto* button = sprite->gameObject()->AddComponent<UIButton>();
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    sprite->SetColor(Color::green());  // the game recolours the sprite while it works

    UIDrawList list;
    button->Press();
    list.Build(1280, 720);
    // The pressed colour multiplies the sprite's current one, so green's 1 becomes 0.5 and the
    // zero channels stay 0.
    EXPECT_EQ(list.items()[0].color, (Color{0, 0.5f, 0, 1}));
    button->Release();
    list.Build(1280, 720);
    EXPECT_EQ(list.items()[0].color, Color::green());
}
