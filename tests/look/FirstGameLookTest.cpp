// How the first game's HUD reads in a window: the tutorial panel's text, the
// work bar with its icon and word, a sale's summary, and the dashboard by
// day and by night. The game plays a shipped scenario under a virtual X
// display and the screenshot is read back: the text's lines and their
// length against the text the scene holds (the HUD's font gives every
// character the same width), the bar's icon against the three icons it can
// show, the dashboard's figures against its panel and the panel against the
// world around it.
#include "LookRig.h"
#include "gameplay/HudIndicators.h"
#include "gameplay/MainGameplay.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include <cmath>

using namespace furrow;
using namespace furrow::test;

namespace {

// A line of text as it shows: the rows and columns its ink covers.
struct InkLine {
    int y0, y1, x0, x1;
    int width() const { return x1 - x0 + 1; }
};

bool IsInk(const Color& c, float above) { return Luma(c) > above; }

// The lines of bright text inside a rectangle, top first: bands of rows with
// ink, apart from the next band by blank rows.
std::vector<InkLine> InkLines(const Texture2D& pic, const UIScreenRect& r, float above = 0.65f) {
    std::vector<InkLine> lines;
    bool inLine = false;
    InkLine cur{};
    for (int y = static_cast<int>(r.yMax()) - 1; y >= static_cast<int>(r.y); --y) {
        int x0 = 1 << 30, x1 = -1;
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
            if (IsInk(pic.GetPixel(x, y), above)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        if (x1 >= 0) {
            if (!inLine) cur = {y, y, x0, x1};
            cur.y0 = y;
            cur.x0 = std::min(cur.x0, x0);
            cur.x1 = std::max(cur.x1, x1);
            inLine = true;
        } else if (inLine) {
            lines.push_back(cur);
            inLine = false;
        }
    }
    if (inLine) lines.push_back(cur);
    return lines;
}

// The text of a label in the scene, as the player's language has it.
std::string TextOf(const test::GameplayHud& hud, const std::string& parent, const std::string& child) {
    GameObject* g = hud.Get(parent, child);
    UILabel* l = g ? g->GetComponent<UILabel>() : nullptr;
    return l ? l->text() : std::string();
}

// The text broken at its blanks into lines of at most `perLine` characters,
// each line's length in characters.
std::vector<size_t> WrapAt(const std::string& text, size_t perLine) {
    std::vector<size_t> lines;
    std::vector<size_t> words;
    size_t n = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            if (n) words.push_back(n);
            n = 0;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++n;
        }
    }
    size_t cur = 0;
    for (size_t w : words) {
        if (cur && cur + 1 + w > perLine) {
            lines.push_back(cur);
            cur = 0;
        }
        cur = cur ? cur + 1 + w : w;
    }
    if (cur) lines.push_back(cur);
    return lines;
}

// What a wrapped text must show: its lines, each within the label, and each
// as long as the words the text puts on it. The HUD's font gives every
// character the same width, so the text wrapped at some number of
// characters a line must give as many lines as show, with one width per
// character for all of them (the ink of a line of n characters spans about
// n - 0.3 of them: the first and last glyphs' side bearings are blank).
// Bands of ink a few rows high (a button's rim, an edge of the world behind
// a see-through panel) are no lines of text.
void ExpectWrappedText(const std::vector<InkLine>& ink, const UIScreenRect& label, const std::string& text,
                       size_t minLines) {
    std::vector<InkLine> lines;
    for (const InkLine& l : ink)
        if (l.y1 - l.y0 + 1 >= 6) lines.push_back(l);
    ASSERT_GE(lines.size(), minLines) << "the text is not there in its lines";
    for (const InkLine& l : lines) {
        EXPECT_GE(l.x0, static_cast<int>(label.x) - 1);
        EXPECT_LE(l.x1, static_cast<int>(label.xMax()) + 1);
    }
    // The best wrapping: the one whose lines are furthest from their ink by
    // the fewest characters, at the width per character all lines share.
    float bestOff = 1e9f;
    size_t bestAt = 0;
    for (size_t perLine = 4; perLine <= 200; ++perLine) {
        const std::vector<size_t> want = WrapAt(text, perLine);
        if (want.size() != lines.size()) continue;
        float ink = 0, chars = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            ink += static_cast<float>(lines[i].width());
            chars += static_cast<float>(want[i]) - 0.3f;
        }
        const float perChar = ink / chars;
        float off = 0;
        for (size_t i = 0; i < want.size(); ++i)
            off = std::max(off, std::fabs(static_cast<float>(lines[i].width()) / perChar - (static_cast<float>(want[i]) - 0.3f)));
        if (off < bestOff) {
            bestOff = off;
            bestAt = perLine;
        }
    }
    std::string shown;
    for (const InkLine& l : lines)
        shown += " [rows " + std::to_string(l.y0) + "-" + std::to_string(l.y1) + ", columns " + std::to_string(l.x0) +
                 "-" + std::to_string(l.x1) + "]";
    // A line a word short or long of what the text puts on it is two
    // characters or more off; a glyph's blank sides are under one.
    EXPECT_LT(bestOff, 0.8f) << "lines" << shown << ": no wrapping of the text (" << text << ") gives the " << lines.size()
                                 << " lines that show (best at " << bestAt << " characters a line)";
}

} // namespace

// The first job's panel in a reopened first game: its title and the text
// of what to do, all of it, wrapped into lines inside the panel.
TEST(FirstGameLook, TheTutorialPanelShowsItsWholeText) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> shot = PlayScenario("look_tutorial", "", "", log);
    ASSERT_EQ(shot->width(), kShotWidth) << log;
    test::GameplayHud hud;
    ASSERT_TRUE(hud.loaded);
    const std::string panel = "HUD/Panel_Tutorial12";
    const UIScreenRect text = hud.RectOf(panel, "Text", kShotWidth, kShotHeight);
    const std::string expected(Localization::GetIn("English", "hud_tutorial_12"));
    ASSERT_EQ(TextOf(hud, panel, "Text"), expected);
    ExpectWrappedText(InkLines(*shot, text), text, expected, 2);
    // The title in the game's yellow above it.
    const UIScreenRect title = hud.RectOf(panel, "Title", kShotWidth, kShotHeight);
    int yellow = 0;
    for (int y = static_cast<int>(title.y); y < static_cast<int>(title.yMax()); ++y)
        for (int x = static_cast<int>(title.x); x < static_cast<int>(title.xMax()); ++x) {
            Color c = shot->GetPixel(x, y);
            if (c.r > 0.8f && c.g > 0.55f && c.b < 0.35f) ++yellow;
        }
    EXPECT_GT(yellow, 30) << "no title";
}

// The grain sale's job-done panel says what was sold for how much: the
// summary, all of it, in its lines.
TEST(FirstGameLook, TheSaleSaysWhatWasSold) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> shot = PlayScenario("look_sale", "", "", log);
    ASSERT_EQ(shot->width(), kShotWidth) << log;
    test::GameplayHud hud;
    ASSERT_TRUE(hud.loaded);
    const UIScreenRect msg = hud.RectOf("HUD/Panel_JobDone", "Message", kShotWidth, kShotHeight);
    ExpectWrappedText(InkLines(*shot, msg), msg, "Sold 40 units of wheat at 50 § each: 2,000 § in all.", 1);
}

// Ploughing, the work bar shows with its icon (the furrows, not the tank's
// ear or the trailer) and its word, and its fill as far as the work is.
TEST(FirstGameLook, TheWorkBarSaysWhatItMeasures) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> shot = PlayScenario("look_work_bar", "", "", log);
    ASSERT_EQ(shot->width(), kShotWidth) << log;
    const Texture2D& pic = *shot;
    test::GameplayHud hud;
    ASSERT_TRUE(hud.loaded);
    // The bar is hidden in the opened scene, so its parts are found from the dashboard.
    const std::string dash = "HUD/Panel_Dashboard";
    const UIScreenRect iconRect = hud.RectOf(dash, "progress_work/WorkIcon", kShotWidth, kShotHeight);
    ASSERT_GT(iconRect.width, 10.0f);
    // The icon's green shape against each icon it could be: most like the work's.
    auto overlap = [&](const char* name) {
        auto icon = Texture2D::Create(1, 1);
        std::ifstream in(std::string(FURROW_ASSETS_DIR) + "/HudIcons/" + name + ".png", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(icon->LoadImage(bytes, false)) << name;
        int both = 0, either = 0;
        const int w = static_cast<int>(iconRect.width), h = static_cast<int>(iconRect.height);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color c = pic.GetPixel(static_cast<int>(iconRect.x) + x, static_cast<int>(iconRect.y) + y);
                const bool shown = c.g > 0.45f && c.g > c.r + 0.2f;
                const bool drawn = icon->GetPixel(x * icon->width() / w, y * icon->height() / h).a > 0.5f;
                both += shown && drawn;
                either += shown || drawn;
            }
        return either > 0 ? static_cast<float>(both) / static_cast<float>(either) : 0.0f;
    };
    const float work = overlap("work"), tank = overlap("tank"), load = overlap("load");
    EXPECT_GT(work, 0.5f) << "the work icon is not there";
    EXPECT_GT(work, tank + 0.15f);
    EXPECT_GT(work, load + 0.15f);
    // Its word: "Work", four characters' worth of ink.
    const UIScreenRect word = hud.RectOf(dash, "progress_work/WorkWord", kShotWidth, kShotHeight);
    std::vector<InkLine> lines = InkLines(pic, word, 0.55f);
    ASSERT_EQ(lines.size(), 1u) << "the bar's word is missing";
    const float charWidth = static_cast<float>(lines[0].y1 - lines[0].y0 + 1) / 1.45f;
    EXPECT_NEAR(lines[0].width() / charWidth, 4.0f, 1.2f);
    // The fill: the field's progress of this frame (some 18,500 of its
    // 55,000 ground pixels ploughed), about a third.
    const UIScreenRect barRect = hud.RectOf("HUD/Panel_Dashboard", "progress_work", kShotWidth, kShotHeight);
    int green = 0, total = 0;
    const int y = static_cast<int>(barRect.center().y);
    for (int x = static_cast<int>(barRect.x) + 2; x < static_cast<int>(barRect.xMax()) - 2; ++x, ++total) {
        Color c = pic.GetPixel(x, y);
        green += c.g > 0.5f && c.g > c.r + 0.25f;
    }
    EXPECT_GT(green, total * 25 / 100) << "the bar's fill is not as far as the field's work";
    EXPECT_LT(green, total * 45 / 100);
}

// The dashboard by day and by night: its figures stand out from its panel
// (a contrast of 4.5 or more) and its rim from the world around it (the
// panel does not melt into a dark field at night); its lamps show the left
// indicator and the dipped headlights.
TEST(FirstGameLook, TheDashboardReadsAtNoonAndAtNight) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    test::GameplayHud hud;
    ASSERT_TRUE(hud.loaded);
    const int w = kShotWidth, h = kShotHeight;
    const UIScreenRect dash = hud.RectOf("HUD", "Panel_Dashboard", w, h);
    const UIScreenRect speed = hud.RectOf("HUD/Panel_Dashboard", "val_speed", w, h);
    const UIScreenRect clock = hud.RectOf("HUD/Panel_Dashboard", "val_time", w, h);
    for (float hour : {12.0f, 22.0f}) {
        SCOPED_TRACE(hour);
        std::string log;
        std::shared_ptr<Texture2D> shot =
            PlayScenario("look_dashboard", "set gametime float " + std::to_string(hour) + "\n", "", log);
        ASSERT_EQ(shot->width(), kShotWidth) << log;
        const Texture2D& pic = *shot;
        for (const UIScreenRect& r : {speed, clock}) {
            std::vector<float> l;
            for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                    l.push_back(Luma(pic.GetPixel(x, y)));
            std::sort(l.begin(), l.end());
            const float ground = l[l.size() / 2], figure = l[l.size() - 1 - l.size() / 100];
            EXPECT_GE((figure + 0.05f) / (ground + 0.05f), 4.5f) << "figures " << figure << " on " << ground;
        }
        // The rim: a light line round the panel, against the world just outside.
        float rim = 0, outside = 0;
        int n = 0;
        for (int x = static_cast<int>(dash.x) + 20; x < static_cast<int>(dash.xMax()) - 20; x += 4, ++n) {
            float best = 0;
            for (int dy = -2; dy <= 2; ++dy) best = std::max(best, Luma(pic.GetPixel(x, static_cast<int>(dash.yMax()) + dy)));
            rim += best;
            outside += Luma(pic.GetPixel(x, static_cast<int>(dash.yMax()) + 8));
        }
        rim /= static_cast<float>(n);
        outside /= static_cast<float>(n);
        if (hour > 20) EXPECT_GT(rim - outside, 0.2f) << "the panel's rim is lost in the night";
        else EXPECT_GT(rim, 0.45f) << "no rim";
        // The lamps: the left arrow lit green or dark as the indicator blinks,
        // the dipped headlights green.
        const UIScreenRect lamp = hud.RectOf("HUD/Panel_Dashboard", "headlights_low", w, h);
        int green = 0;
        for (int y = static_cast<int>(lamp.y); y < static_cast<int>(lamp.yMax()); ++y)
            for (int x = static_cast<int>(lamp.x); x < static_cast<int>(lamp.xMax()); ++x) {
                Color c = pic.GetPixel(x, y);
                green += c.g > 0.6f && c.g > c.r + 0.3f;
            }
        EXPECT_GT(green, 40) << "the dipped headlights' lamp is not lit";
    }
}

// The buttons that come and go fill their places from the first one on, in
// their order, with no gap and clear of every other button, whichever of
// them are shown.
TEST(FirstGameLook, ButtonsThatComeAndGoLeaveNoHoles) {
    test::GameplayHud hud;
    ASSERT_TRUE(hud.loaded);
    MainGameplay* m = MainGameplay::Find();
    ASSERT_NE(m, nullptr);
    HudIndicators& ind = m->indicators;
    const size_t n = ind.context_buttons.size();
    ASSERT_EQ(n, 5u);
    const int w = 1280, h = 720;
    for (unsigned mask = 0; mask < (1u << n); ++mask) {
        for (size_t i = 0; i < n; ++i) ind.context_buttons[i]->SetActive((mask >> i) & 1);
        ind.PackContextButtons();
        size_t slot = 0;
        for (size_t i = 0; i < n; ++i) {
            GameObject* b = ind.context_buttons[i].get();
            if (!b->activeSelf()) continue;
            UIRect* r = b->GetComponent<UIRect>();
            const Vector2 c = (r->offsetMin + r->offsetMax) * 0.5f;
            EXPECT_EQ(c, ind.context_slots[slot]) << "mask " << mask << " " << b->name();
            ++slot;
        }
        // Clear of each other and of the fixed buttons of the right panel.
        std::vector<std::pair<std::string, UIScreenRect>> shown;
        for (Transform* t : GameObject::Find("HUD/Panel_Right")->transform()->children()) {
            GameObject* g = t->gameObject();
            if (g->activeSelf() && g->GetComponent<UIButton>())
                shown.push_back({g->name(), g->GetComponent<UIRect>()->ComputeFrame(w, h).rect});
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                UIScreenRect o = UIScreenRect::Intersect(shown[i].second, shown[j].second);
                EXPECT_FALSE(o.width > 0.5f && o.height > 0.5f)
                    << "mask " << mask << ": " << shown[i].first << " overlaps " << shown[j].first;
            }
    }
}
