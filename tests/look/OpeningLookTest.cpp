// How the opened game looks to a player. The gameplay scene's HUD is laid
// out at several screen sizes and its widgets must stay on screen and apart;
// then the game runs the look_opening scenario in a window under a virtual X
// display, and the screenshot must show the HUD and a live minimap and mirrors
// where the scene puts them.
#include "LookRig.h"
#include "platform/ui/UIButton.h"

using namespace furrow;
using namespace furrow::test;

namespace {

struct Widget {
    std::string name;
    UIScreenRect rect;
};

void CollectButtons(Transform* t, int w, int h, std::vector<Widget>& out) {
    GameObject* g = t->gameObject();
    if (g->GetComponent<UIButton>())
        if (UIRect* r = g->GetComponent<UIRect>()) out.push_back({g->name(), r->ComputeFrame(w, h).rect});
    for (Transform* c : t->children()) CollectButtons(c, w, h, out);
}

bool Overlap(const UIScreenRect& a, const UIScreenRect& b) {
    UIScreenRect i = UIScreenRect::Intersect(a, b);
    return i.width > 0.5f && i.height > 0.5f;
}

// The minimap's inner picture shows its own camera's view: the minimap's
// ground colour over much of it, the light roads and yard in their own warm
// colours (not faded into fog), several colours,
// and (when asked) the player's white arrow in the middle.
void ExpectLiveMinimap(const Texture2D& pic, const GameplayHud& hud, bool arrow = true) {
    UIScreenRect map = hud.RectOf("HUD/Panel_Left/MinimapFrame", "minimap_texture", pic.width(), pic.height());
    ASSERT_GT(map.width, 100.0f);
    int ground = 0, light = 0, bluish = 0, total = 0;
    std::vector<uint32_t> colours;
    for (int y = static_cast<int>(map.y) + 2; y < static_cast<int>(map.yMax()) - 2; ++y)
        for (int x = static_cast<int>(map.x) + 2; x < static_cast<int>(map.xMax()) - 2; ++x) {
            Color c = pic.GetPixel(x, y);
            ++total;
            if (c.g > c.r + 0.05f && c.g > c.b + 0.05f && Luma(c) < 0.5f) ++ground;
            if (Luma(c) > 0.6f) {
                ++light;
                if (c.b > c.r + 0.04f) ++bluish;
            }
            Color32 q = c.ToColor32();
            colours.push_back((q.r >> 4) << 8 | (q.g >> 4) << 4 | (q.b >> 4));
        }
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_GT(ground, total / 5) << "the minimap's ground colour is missing: its camera drew nothing, or fog";
    EXPECT_GT(light, total / 50) << "no roads or yard on the minimap";
    // Roads and yard are warm light colours; faded into the sky's fog they
    // would all turn a light blue grey.
    EXPECT_LT(bluish, light / 4) << "the minimap's roads and yard are the fog's colour";
    EXPECT_GE(colours.size(), 4u) << "the minimap is one flat colour";
    if (!arrow) return;
    const Vector2 mid = map.center();
    int white = 0;
    for (int y = static_cast<int>(mid.y) - 6; y <= static_cast<int>(mid.y) + 6; ++y)
        for (int x = static_cast<int>(mid.x) - 6; x <= static_cast<int>(mid.x) + 6; ++x) {
            Color c = pic.GetPixel(x, y);
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
        }
    EXPECT_GT(white, 3) << "no player arrow in the middle of the minimap";
}

} // namespace

// Every button of the driving HUD, the minimap, both mirrors and the
// dashboard lie wholly on screen and clear of each other, on a desktop
// window, an old 4:3 screen, full HD, an ultra-wide screen and two phones.
TEST(Look, TheDrivingHudFitsWithoutOverlapAtEveryAspect) {
    GameplayHud hud;
    ASSERT_TRUE(hud.loaded);
    const int sizes[][2] = {{1280, 720}, {1024, 768}, {1920, 1080}, {2560, 1080}, {800, 480}, {2340, 1080}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        std::vector<Widget> all;
        for (const char* side : {"HUD/Panel_Left", "HUD/Panel_Right"}) {
            GameObject* panel = GameObject::Find(side);
            ASSERT_NE(panel, nullptr) << side;
            CollectButtons(panel->transform(), w, h, all);
        }
        ASSERT_GE(all.size(), 20u) << "the driving buttons are missing";
        all.push_back({"MinimapFrame", hud.RectOf("HUD/Panel_Left", "MinimapFrame", w, h)});
        all.push_back({"ui_mirror_l", hud.RectOf("HUD/Panel_Left", "ui_mirror_l", w, h)});
        all.push_back({"ui_mirror_r", hud.RectOf("HUD/Panel_Right", "ui_mirror_r", w, h)});
        all.push_back({"Panel_Dashboard", hud.RectOf("HUD", "Panel_Dashboard", w, h)});
        for (const Widget& a : all) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + a.name);
            EXPECT_GT(a.rect.width, 10.0f);
            EXPECT_GT(a.rect.height, 10.0f);
            EXPECT_GE(a.rect.x, 0.0f);
            EXPECT_GE(a.rect.y, 0.0f);
            EXPECT_LE(a.rect.xMax(), static_cast<float>(w));
            EXPECT_LE(a.rect.yMax(), static_cast<float>(h));
        }
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(Overlap(all[i].rect, all[j].rect))
                    << w << "x" << h << ": " << all[i].name << " overlaps " << all[j].name;
    }
}


// The screenshot after the opening: the dashboard is a dark panel with
// bright figures on it, the pause button is blue with white text, the
// minimap is live and each mirror shows the world behind, sky at the top.
TEST(Look, TheOpenedGameShowsItsHudAndALiveMinimapInAWindow) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> shot = PlayScenario("look_opening", "", "", log);
    const Texture2D& pic = *shot;
    ASSERT_EQ(pic.width(), kShotWidth) << log;
    ASSERT_EQ(pic.height(), kShotHeight) << log;

    GameplayHud hud;
    ASSERT_TRUE(hud.loaded);
    const int w = kShotWidth, h = kShotHeight;

    UIScreenRect dash = hud.RectOf("HUD", "Panel_Dashboard", w, h);
    ASSERT_GT(dash.width, 100.0f);
    Spread d = SpreadIn(pic, dash, 0.3f, 0.8f);
    EXPECT_GT(d.dark, d.count / 2) << "no dark dashboard panel";
    EXPECT_GT(d.bright, 40) << "no bright text on the dashboard";
    Spread speed = SpreadIn(pic, hud.RectOf("HUD/Panel_Dashboard", "val_speed", w, h), 0.3f, 0.8f);
    EXPECT_GT(speed.bright, 20) << "the speed does not read";
    EXPECT_GT(speed.hi - speed.lo, 0.6f);

    Spread pause = SpreadIn(pic, hud.RectOf("HUD/Panel_Right", "BtnPause", w, h), 0.45f, 0.85f);
    EXPECT_GT(pause.dark, pause.count / 2) << "the pause button is not its strong blue";
    EXPECT_GT(pause.bright, 10) << "the pause button has no text";

    ExpectLiveMinimap(pic, hud);

    for (const char* mirror : {"Panel_Left/ui_mirror_l", "Panel_Right/ui_mirror_r"}) {
        std::string path(mirror);
        size_t slash = path.find('/');
        UIScreenRect m = hud.RectOf("HUD/" + path.substr(0, slash), path.substr(slash + 1) + "/Picture", w, h);
        ASSERT_GT(m.width, 100.0f) << mirror;
        int sky = 0, row = 0;
        for (int x = static_cast<int>(m.x) + 4; x < static_cast<int>(m.xMax()) - 4; ++x, ++row) {
            Color c = pic.GetPixel(x, static_cast<int>(m.yMax()) - 4);
            if (c.b > c.r + 0.1f && c.b > 0.5f) ++sky;
        }
        EXPECT_GT(sky, row / 3) << mirror << ": no sky at the top of the mirror";
        Spread s = SpreadIn(pic, m, 0.3f, 0.7f);
        EXPECT_GT(s.hi - s.lo, 0.3f) << mirror << ": the mirror is one flat colour";
    }
}

// Device class 2 draws the world with fog ending 500 m away; the minimap
// zoomed out looks down on its marker plane from farther than that and must
// keep its colours all the same.
TEST(Look, TheMinimapKeepsItsColoursWhereTheWorldHasFog) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> shot = PlayScenario("look_opening", "set devicerange int 2\n", "press BtnMinimapZoom\nwait 0.5\n", log);
    ASSERT_EQ(shot->width(), kShotWidth) << log;
    GameplayHud hud;
    ASSERT_TRUE(hud.loaded);
    ExpectLiveMinimap(*shot, hud, false);
}
