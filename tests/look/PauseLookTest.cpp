// How the pause menu's shop and the animals panel look to a player: the game
// runs the look_shop and look_animals scenarios in a window under a virtual
// X display, and the screenshots must show the shop's picture of tractor1
// (the committed picture, not another vehicle's and not an empty frame), its
// price and buy button, and the animals panel with a buy and a sell button
// on each of its five rows and the cows' count.
#include "LookRig.h"
#include "platform/core/Resources.h"

using namespace furrow;
using namespace furrow::test;

namespace {

std::shared_ptr<Texture2D> Picture(const std::string& name) {
    auto pic = Texture2D::Create(1, 1);
    std::ifstream in(fs::path(FURROW_ASSETS_DIR) / "VehiclesPictures" / (name + ".png"), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!pic->LoadImage(bytes, false)) return nullptr;
    return pic;
}

// The mean difference, per channel, between a rectangle of the screenshot
// and a picture stretched over it (a few pixels in from its edges).
float Difference(const Texture2D& shot, const UIScreenRect& r, const Texture2D& pic) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y) + 3; y < static_cast<int>(r.yMax()) - 3; ++y)
        for (int x = static_cast<int>(r.x) + 3; x < static_cast<int>(r.xMax()) - 3; ++x) {
            int px = static_cast<int>((x + 0.5f - r.x) / r.width * static_cast<float>(pic.width()));
            int py = static_cast<int>((y + 0.5f - r.y) / r.height * static_cast<float>(pic.height()));
            Color a = shot.GetPixel(x, y), b = pic.GetPixel(px, py);
            sum += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
            n += 3;
        }
    return n ? static_cast<float>(sum / n) : 1.0f;
}

// Pixels of a rectangle of one colour family.
struct Hues {
    int count = 0, green = 0, amber = 0, bright = 0;
};
Hues HuesIn(const Texture2D& pic, const UIScreenRect& r) {
    Hues h;
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.yMax()) - 2; ++y)
        for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.xMax()) - 2; ++x) {
            Color c = pic.GetPixel(x, y);
            ++h.count;
            if (c.g > c.r + 0.25f && c.g > c.b + 0.25f) ++h.green;
            if (c.r > 0.8f && c.g > 0.55f && c.b < 0.3f) ++h.amber;
            if (Luma(c) > 0.8f) ++h.bright;
        }
    return h;
}

} // namespace

TEST(Look, TheShopShowsTheVehiclesPictureItsPriceAndTheBuyButton) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> shot = PlayScenario("look_shop", "", "", log);
    ASSERT_EQ(shot->width(), kShotWidth) << log;
    ASSERT_EQ(shot->height(), kShotHeight) << log;
    GameplayHud hud;
    ASSERT_TRUE(hud.loaded);
    const int w = kShotWidth, h = kShotHeight;

    UIScreenRect frame = hud.RectOf("Pause_Holder/panel_vehicles", "vehicle_texture", w, h);
    ASSERT_GT(frame.width, 200.0f);
    auto tractor1 = Picture("tractor1"), tractor2 = Picture("tractor2"), combine = Picture("combina1");
    ASSERT_TRUE(tractor1 && tractor2 && combine) << "the committed pictures do not read";
    const float own = Difference(*shot, frame, *tractor1);
    const float other = std::min(Difference(*shot, frame, *tractor2), Difference(*shot, frame, *combine));
    EXPECT_LT(own, 0.06f) << "the shop does not show tractor1's picture";
    EXPECT_GT(other, own * 2) << "the picture on screen is as like another vehicle's as tractor1's";
    Hues pic = HuesIn(*shot, frame);
    EXPECT_GT(pic.green, pic.count / 60) << "no green tractor in the picture";

    Hues price = HuesIn(*shot, hud.RectOf("Pause_Holder/panel_vehicles", "val_price", w, h));
    EXPECT_GT(price.amber, 40) << "the price does not read";
    Hues buy = HuesIn(*shot, hud.RectOf("Pause_Holder/panel_vehicles", "btn_purchaseveh", w, h));
    EXPECT_GT(buy.green, buy.count / 2) << "no green buy button";
}

TEST(Look, TheAnimalsPanelShowsEveryKindWithItsButtons) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> shot = PlayScenario("look_animals", "", "", log);
    ASSERT_EQ(shot->width(), kShotWidth) << log;
    GameplayHud hud;
    ASSERT_TRUE(hud.loaded);
    const int w = kShotWidth, h = kShotHeight;

    UIScreenRect panel = hud.RectOf("HUD", "Panel_Animals", w, h);
    ASSERT_GT(panel.width, 500.0f);
    Spread p = SpreadIn(*shot, panel, 0.3f, 0.8f);
    EXPECT_GT(p.dark, p.count / 2) << "no dark panel";
    for (const char* kind : {"Cows", "Sheeps", "Chickens", "Pigs", "Turkeys"}) {
        Hues buy = HuesIn(*shot, hud.RectOf("HUD/Panel_Animals", std::string("BtnBuy") + kind, w, h));
        EXPECT_GT(buy.green, buy.count / 2) << kind << ": no green buy button";
    }
    for (const char* sell : {"BtnSellMilk", "BtnSellCheese", "BtnSellEggs", "BtnSellHam", "BtnSellTurkeys"}) {
        Hues b = HuesIn(*shot, hud.RectOf("HUD/Panel_Animals", sell, w, h));
        EXPECT_GT(b.amber, b.count / 2) << sell << ": no amber sell button";
    }
    Hues title = HuesIn(*shot, hud.RectOf("HUD/Panel_Animals", "Title", w, h));
    EXPECT_GT(title.amber, 60) << "no title";
    // The counts, the milk and its value are written (3 cows, the rest 0).
    for (const char* count : {"cow_number", "sheep_number", "milk_q"}) {
        Spread s = SpreadIn(*shot, hud.RectOf("HUD/Panel_Animals", count, w, h), 0.3f, 0.75f);
        EXPECT_GT(s.bright, 8) << count << ": nothing written";
    }
    Hues value = HuesIn(*shot, hud.RectOf("HUD/Panel_Animals", "milk_m", w, h));
    EXPECT_GT(value.amber, 8) << "milk_m: nothing written";
}
