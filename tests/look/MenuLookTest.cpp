// How the main menu and its settings look to a player, at the two screen
// sizes a phone and a desktop window give it (1280 x 720 and 2400 x 1080),
// in English and in German: the game goes from the intro to the menu in a
// window under a virtual X display and the screenshot is read back. Every
// button the panel shows and every caption must carry its text inside its
// own rectangle (the text neither missing nor running over the edge), and
// the labels hold the texts of the language (read back by the scenario).
#include "LookRig.h"
#include "platform/input/Input.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/DayNightLighting.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Localization.h"
#include "support/TempFolder.h"
#include <sstream>

using namespace furrow;
using namespace furrow::test;

namespace {

struct Size {
    int w, h;
};

// The game in a window of that size playing a scenario, and the screenshot
// it ends with (null when none came back; `log` gets what the game printed).
std::shared_ptr<Texture2D> Play(Size s, const std::string& text, const char* dt, std::string& log) {
    TempFolder tmp("menulook");
    fs::create_directories(tmp / "data");
    const fs::path scenario = tmp / "scenario.txt";
    std::ofstream(scenario) << text;
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    const fs::path shot = tmp / "shot.png";
    int rc = RunShell("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 " + size + "x24' sh -c " +
                          Quote(kXvfbExitScript) + " " + Quote(FURROW_BINARY) + " --window " + size + " --dt " + dt + " --data-dir " +
                          Quote((tmp / "data").string()) + " --seed 1 --scenario " + Quote(scenario.string()) +
                          " --screenshot " + Quote(shot.string()),
                      log);
    rc = ProgramExitCode(log, rc);
    auto pic = Texture2D::Create(1, 1);
    std::ifstream in(shot, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (rc != 0 || !pic->LoadImage(bytes, false)) {
        log += "\n(exit code " + std::to_string(rc) + ", no picture)";
        return nullptr;
    }
    return pic;
}

// look_menu in a language, with `more` after it.
std::shared_ptr<Texture2D> Shoot(Size s, const std::string& language, const std::string& more, std::string& log) {
    std::ifstream shipped(std::string(FURROW_TEST_DIR) + "/scenarios/look_menu.txt");
    std::stringstream text;
    text << "set lang string \"" << language << "\"\n" << shipped.rdbuf() << more;
    return Play(s, text.str(), "0.1", log);
}

// Where the widgets of the menu lie on a screen of that size.
struct MenuLayout {
    MenuLayout() {
        KeyStore::ResetInMemory();
        loaded = engine.LoadScene("MainMenu");
    }
    UIRect* Widget(const std::string& path) const {
        GameObject* ui = GameObject::Find("UI");
        Transform* t = ui ? ui->transform()->Find(path) : nullptr;
        return t ? t->gameObject()->GetComponent<UIRect>() : nullptr;
    }
    UIScreenRect Rect(const std::string& path, Size s) const {
        UIRect* r = Widget(path);
        return r ? r->ComputeFrame(s.w, s.h).rect : UIScreenRect{};
    }
    // A caption written from its left edge.
    bool LeftAligned(const std::string& path) const {
        auto* l = dynamic_cast<UILabel*>(Widget(path));
        return l && (l->alignment == TextAnchor::UpperLeft || l->alignment == TextAnchor::MiddleLeft ||
                     l->alignment == TextAnchor::LowerLeft);
    }
    Engine engine;
    bool loaded = false;
};

// The text drawn inside a rectangle: the pixels that stand out from the
// rectangle's own colour (the colour most of its pixels have), and the box
// round them. Only the middle of its height counts, where a text of one
// line stands (the rounded corners lie above and below it).
struct Ink {
    int count = 0, total = 0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1, y1 = -1;
};
Ink InkIn(const Texture2D& pic, const UIScreenRect& r) {
    Ink ink;
    const int x0 = static_cast<int>(r.x) + 2, x1 = static_cast<int>(r.xMax()) - 2;
    const int y0 = static_cast<int>(r.y + r.height * 0.2f), y1 = static_cast<int>(r.yMax() - r.height * 0.2f);
    std::vector<float> lumas;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) lumas.push_back(Luma(pic.GetPixel(x, y)));
    if (lumas.empty()) return ink;
    std::vector<float> sorted = lumas;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const float ground = sorted[sorted.size() / 2];
    size_t i = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++i) {
            ++ink.total;
            if (std::fabs(lumas[i] - ground) < 0.3f) continue;
            ++ink.count;
            ink.x0 = std::min(ink.x0, static_cast<float>(x));
            ink.x1 = std::max(ink.x1, static_cast<float>(x));
            ink.y0 = std::min(ink.y0, static_cast<float>(y));
            ink.y1 = std::max(ink.y1, static_cast<float>(y));
        }
    return ink;
}

// A text readable in its rectangle: enough ink to be letters, not so much
// that it is a smear, and clear of the rectangle's left and right edges.
void ExpectFits(const MenuLayout& menu, Size s, const std::string& path, const std::string& what);

void ExpectReadable(const Texture2D& pic, const MenuLayout& menu, Size s, const std::string& path, const std::string& what) {
    ExpectFits(menu, s, path, what);
    UIScreenRect r = menu.Rect(path, s);
    ASSERT_GT(r.width, 10.0f) << what << ": no rectangle for " << path;
    Ink ink = InkIn(pic, r);
    const float scale = std::min(s.w / 1280.0f, s.h / 720.0f);
    EXPECT_GT(ink.count, static_cast<int>(40 * scale * scale)) << what << ": " << path << " shows no text";
    EXPECT_LT(ink.count, ink.total * 0.45f) << what << ": " << path << " is not text on a plain ground";
    EXPECT_GT(ink.x0, menu.LeftAligned(path) ? r.x : r.x + 3) << what << ": the text of " << path
                                                              << " runs over its left edge";
    EXPECT_LT(ink.x1, r.xMax() - 3) << what << ": the text of " << path << " runs over its right edge";
}

// The window build writes with a font whose every letter advances 7/13 of
// its size: a label's text fits when that many letters do.
void ExpectFits(const MenuLayout& menu, Size s, const std::string& path, const std::string& what) {
    auto* label = dynamic_cast<UILabel*>(menu.Widget(path));
    if (!label) {
        UIRect* w = menu.Widget(path);
        Transform* t = w ? w->transform()->Find(path.substr(path.rfind('/') + 1) + "_Text") : nullptr;
        label = t ? t->gameObject()->GetComponent<UILabel>() : nullptr;
    }
    ASSERT_TRUE(label) << what << ": no text at " << path;
    const std::string& text = label->text();
    size_t letters = 0;
    for (unsigned char c : text) letters += (c & 0xC0) != 0x80;
    const float scale = std::min(s.w / 1280.0f, s.h / 720.0f);
    const float width = static_cast<float>(letters) * label->fontSize * scale * 7.0f / 13.0f;
    EXPECT_LE(width, label->ComputeFrame(s.w, s.h).rect.width - 4) << what << ": \"" << text << "\" does not fit " << path;
}

const Size kSizes[] = {{1280, 720}, {2400, 1080}};

} // namespace

TEST(Look, TheMainMenuReadsAtBothSizesInEnglishAndGerman) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    MenuLayout menu;
    ASSERT_TRUE(menu.loaded);
    struct Language {
        const char* name;
        const char* career;
        const char* settings;
    };
    for (Language lang : {Language{"English", "Career", "Settings"}, Language{"German", "Karriere", "Einstellungen"}})
        for (Size s : kSizes) {
            std::string what = std::string(lang.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h);
            Localization::SetLanguage(lang.name);
            std::string log;
            auto pic = Shoot(s, lang.name,
                             std::string("expect label.BtnCareer_Text == \"") + lang.career +
                                 "\"\nexpect label.BtnSettings_Text == \"" + lang.settings + "\"\n",
                             log);
            ASSERT_TRUE(pic) << what << "\n" << log;
            ASSERT_EQ(pic->width(), s.w) << log;
            ASSERT_EQ(pic->height(), s.h) << log;
            for (const char* b : {"BtnCareer", "BtnSettings", "BtnStats", "BtnAbout", "BtnBeforeQuit", "BtnShareFB",
                                  "BtnShareGoogle"})
                ExpectReadable(*pic, menu, s, std::string("Panel_Main/") + b, what);
            // The logo's title in its amber over the sky.
            UIScreenRect title = menu.Rect("logo_game/LogoTitle", s);
            int amber = 0;
            for (int y = static_cast<int>(title.y); y < static_cast<int>(title.yMax()); ++y)
                for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.width * 0.5f); ++x) {
                    Color c = pic->GetPixel(x, y);
                    if (c.r > 0.8f && c.g > 0.6f && c.b < 0.3f) ++amber;
                }
            EXPECT_GT(amber, static_cast<int>(300 * s.h / 720.0f)) << what << ": the logo is missing";
        }
}

TEST(Look, TheSettingsReadAtBothSizesInEnglishAndGerman) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    MenuLayout menu;
    ASSERT_TRUE(menu.loaded);
    struct Language {
        const char* name;
        const char* title;
        const char* esp;
    };
    for (Language lang : {Language{"English", "Settings", "Stability control"},
                          Language{"German", "Einstellungen", "Stabilitätskontrolle"}})
        for (Size s : kSizes) {
            std::string what = std::string(lang.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h);
            Localization::SetLanguage(lang.name);
            std::string log;
            auto pic = Shoot(s, lang.name,
                             std::string("press BtnSettings\nwait 0.6\nexpect panel.Panel_Settings == 1\n") +
                                 "expect label.SettingsTitle == \"" + lang.title + "\"\n" +
                                 "expect label.espCaption == \"" + lang.esp + "\"\n",
                             log);
            ASSERT_TRUE(pic) << what << "\n" << log;
            const std::string tab = "Panel_Settings/TabDriving/";
            for (const char* b : {"BtnSteeringLeft", "BtnSteeringRight", "BtnMetricsRight", "btn_pedals_on", "btn_esp_off",
                                  "btn_arcader_on"})
                ExpectReadable(*pic, menu, s, tab + b, what);
            for (const char* caption : {"set_steering_Caption", "set_units_Caption", "set_gearbox_Caption",
                                        "pedalsCaption", "espCaption", "arcaderCaption",
                                        "sensitivity_sliderCaption", "steering_tilt", "metrics", "transmission"})
                ExpectReadable(*pic, menu, s, tab + caption, what);
            ExpectReadable(*pic, menu, s, "Panel_Settings/SettingsTitle", what);
            ExpectReadable(*pic, menu, s, "Panel_Settings/BtnBackSettings", what);
        }
}

// The picture effects are passes of their own over the scene: the intro's
// camera faces the morning sun, and with the effects on the sky round the
// sun is brighter (the shafts) and the corners darker (the grading's
// vignette) than in the same frame with them switched off.
TEST(Look, TheSunShaftsAndTheGradingDrawOverTheScene) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const Size s{1280, 720};
    std::shared_ptr<Texture2D> shots[2];
    for (int on = 0; on < 2; ++on) {
        std::string log;
        shots[on] = Play(s,
                         std::string("start Intro\neffects ") + (on ? "on" : "off") + "\nwait 0.3\n" +
                             "expect effects.sunshafts == " + std::to_string(on) +
                             "\nexpect effects.colorgrading == " + std::to_string(on) + "\n",
                         "0.05", log);
        ASSERT_TRUE(shots[on]) << log;
    }
    // Where the sun stands in the intro's view (the same scene, here).
    KeyStore::ResetInMemory();
    Engine engine;
    ASSERT_TRUE(engine.LoadScene("Intro"));
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    Input::SetScreenSize(s.w, s.h);
    FrameLighting light = DayNightLighting::AtHour(7.5f, 0);
    Vector3 sun = cam->WorldToViewportPoint(cam->transform()->position() - light.sunDirection.normalized() * 300.0f);
    ASSERT_GT(sun.z, 0);
    ASSERT_GT(sun.x, 0.2f);
    ASSERT_LT(sun.x, 0.8f);
    ASSERT_GT(sun.y, 0.55f) << "the sun stands in the sky above the title";
    auto mean = [](const Texture2D& pic, const UIScreenRect& r) {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x, ++n) sum += Luma(pic.GetPixel(x, y));
        return n ? sum / n : 0.0;
    };
    // Beside the sun's disc, between it and the edge of its glow.
    UIScreenRect halo{sun.x * s.w + 90, sun.y * s.h - 30, 80, 60};
    UIScreenRect corner{0, 0, 120, 90};
    EXPECT_GT(mean(*shots[1], halo), mean(*shots[0], halo) + 0.03) << "the shafts light the sky round the sun";
    EXPECT_LT(mean(*shots[1], corner), mean(*shots[0], corner) - 0.02) << "the vignette darkens the corners";
}
