#include "HudRig.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UISprite.h"
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::test;

namespace {
void ExpectRect(const UIScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}
} // namespace

// Anchored rectangles on screens of other sizes and shapes: offsets scale by
// the fitting factor, anchors take up the rest of the screen.
TEST(UILayout, AnchorsAndOffsetsOnScreensOfEverySize) {
    struct Case {
        int w, h;
        Vector2 aMin, aMax, oMin, oMax;
        UIScreenRect want;
    };
    const Case cases[] = {
        // a 100 x 50 box in the middle
        {1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {590, 335, 100, 50}},
        {2560, 1440, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {1180, 670, 200, 100}},
        // a wide phone: one reference pixel is 1080 / 720 = 1.5 screen pixels
        {2340, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {1095, 502.5f, 150, 75}},
        // pinned 20 px from the lower right corner: stays in the corner of the wide screen
        {2340, 1080, {1, 0}, {1, 0}, {-120, 20}, {-20, 120}, {2340 - 180, 30, 150, 150}},
        // stretched across the top with 10 px margins, 60 high
        {2340, 1080, {0, 1}, {1, 1}, {10, -70}, {-10, -10}, {15, 1080 - 105, 2310, 90}},
        // a portrait screen fits the width: 720 / 1280 pixels per reference pixel
        {720, 1280, {0, 0}, {0, 0}, {0, 0}, {1280, 720}, {0, 0, 720, 405}},
    };
    Engine engine;
    UIRoot* root = MakeRoot();
    auto* r = GameObject::Create("box", root->transform())->AddComponent<UIRect>();
    for (const Case& c : cases) {
        r->anchorMin = c.aMin; r->anchorMax = c.aMax;
        r->offsetMin = c.oMin; r->offsetMax = c.oMax;
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " offsets " << c.oMin.x << "," << c.oMin.y);
        UIScreenRect got = r->ComputeFrame(c.w, c.h).rect;
        ExpectRect(got, c.want.x, c.want.y, c.want.width, c.want.height);
    }
}

// The Transform is an animation offset on top of the layout: the local
// position moves the rectangle in reference pixels and the local scale
// scales it about its pivot, children included.
TEST(UILayout, LocalPositionAndScaleMoveAndScaleTheWholeBranch) {
    Engine engine;
    Input::SetScreenSize(2560, 1440);  // 2 screen pixels per reference pixel
    UIRoot* root = MakeRoot();
    auto* panel = MakeWidget<UIRect>(root, "panel", {640, 360}, {400, 200});
    auto* child = MakeWidget<UIRect>(panel, "child", {0, 0}, {40, 40});  // centred on the panel's lower left corner

    ExpectRect(panel->screenRect(), 880, 520, 800, 400);
    ExpectRect(child->screenRect(), 840, 480, 80, 80);

    panel->transform()->SetLocalPosition({0, -100, 0});
    ExpectRect(panel->screenRect(), 880, 320, 800, 400);
    ExpectRect(child->screenRect(), 840, 280, 80, 80);

    panel->transform()->SetLocalPosition({0, 0, 0});
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel->screenRect(), 1080, 620, 400, 200);  // about its centre
    ExpectRect(child->screenRect(), 1060, 600, 40, 40);     // child follows at half size
    Input::SetScreenSize(1280, 720);
}

TEST(UILayout, ObjectsWithoutRectsPassTheirParentsRectThrough) {
    Engine engine;
    UIRoot* root = MakeRoot();
    auto* panel = MakeWidget<UIRect>(root, "panel", {200, 200}, {100, 100});
    GameObject* group = GameObject::Create("group", panel->transform());
    group->transform()->SetLocalPosition({500, 500, 0});  // not a rect: not an offset either
    auto* leaf = GameObject::Create("leaf", group->transform())->AddComponent<UIRect>();
    leaf->Stretch();
    EXPECT_EQ(leaf->parentRect(), panel);
    ExpectRect(leaf->screenRect(), 150, 150, 100, 100);
}

TEST(UILayout, ScreenRectIntersection) {
    UIScreenRect a{0, 0, 100, 100}, b{50, 80, 100, 100}, far{300, 300, 10, 10};
    EXPECT_EQ(UIScreenRect::Intersect(a, b), (UIScreenRect{50, 80, 50, 20}));
    UIScreenRect none = UIScreenRect::Intersect(a, far);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}
