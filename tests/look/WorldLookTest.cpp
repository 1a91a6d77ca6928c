// How the world and the machines in it look to a player, in a window:
// tractor0's cab (the look_cab scenario), read back for the steering wheel,
// the gauges, the pillars, the windscreen's frame and the bonnet, the wheel
// turned when the player steers, and at night the headlights lighting the
// ground ahead with nothing of the lamps glaring into the cab; the combine
// unloading into the trailer behind tractor0 (look_unloading), the grain
// falling into the trailer's bin and no slab hanging over it; the cabs of
// the combine, truck0 and pickup0 (look_cab, look_cab_road); the farm yard
// (look_yard) with its buildings and the trees behind them.
#include "LookRig.h"
#include <cmath>

using namespace furrow;
using namespace furrow::test;

namespace {

// A rectangle given as a player sees the screen: x from the left, y from the
// top (the picture reads back from its lower left corner).
UIScreenRect FromTop(int x0, int yTop0, int x1, int yTop1) {
    UIScreenRect r;
    r.x = static_cast<float>(x0);
    r.y = static_cast<float>(kShotHeight - yTop1);
    r.width = static_cast<float>(x1 - x0);
    r.height = static_cast<float>(yTop1 - yTop0);
    return r;
}

// The pixels of a rectangle that pass a test: how many, and where their
// middle is (x from the left).
struct Found {
    int count = 0;
    double cx = 0;
};
template <typename F> Found FindIn(const Texture2D& pic, const UIScreenRect& r, F pass) {
    Found f;
    double sx = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
            if (pass(pic.GetPixel(x, y))) {
                ++f.count;
                sx += x;
            }
    if (f.count) f.cx = sx / f.count;
    return f;
}

float MeanLuma(const Texture2D& pic, const UIScreenRect& r) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x, ++n) sum += Luma(pic.GetPixel(x, y));
    return n ? static_cast<float>(sum / n) : 0.0f;
}

// Where the wheel, the gauges and the bonnet are: the lower middle of the
// view, above the HUD's dashboard.
const UIScreenRect kCockpit = FromTop(380, 370, 900, 604);

// The gauges' faces: near white, lit from behind.
bool Dial(const Color& c) { return Luma(c) > 0.8f && std::fabs(c.r - c.b) < 0.15f; }
// The knob on the wheel's rim: its own cyan, in light or shade.
bool Knob(const Color& c) { return c.b > 0.12f && c.b > c.r + 0.08f && c.g > c.r + 0.04f && Luma(c) < 0.75f; }
// tractor0's red.
bool BodyRed(const Color& c) { return c.r > 0.2f && c.r > c.g * 1.8f && c.r > c.b * 1.8f; }
// The lamps' lit look and flares: all but white.
bool Glare(const Color& c) { return Luma(c) > 0.93f && std::min({c.r, c.g, c.b}) > 0.8f; }

std::shared_ptr<Texture2D> Shot(const std::string& first, const std::string& last, std::string& log) {
    return PlayScenario("look_cab", first, last, log);
}

} // namespace

// By day: the gauges' two white faces over the wheel, the wheel's dark rim
// and spokes with its cyan knob to the upper right of the gauges' middle,
// the red bonnet ahead, the red pillars at the sides and the windscreen's
// dark frame along the top. Steering to the right turns the wheel round:
// the knob goes over to the left of the gauges.
TEST(Look, TheCabShowsTheSteeringWheelGaugesPillarsAndFrameAndTheWheelTurns) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> straight = Shot("", "", log);
    ASSERT_EQ(straight->width(), kShotWidth) << log;
    const Texture2D& pic = *straight;

    Found dials = FindIn(pic, kCockpit, Dial);
    EXPECT_GT(dials.count, 2000) << "no gauges over the wheel";
    Found knob = FindIn(pic, kCockpit, Knob);
    EXPECT_GT(knob.count, 30) << "no knob on the wheel";
    EXPECT_GT(knob.cx, dials.cx + 40) << "the wheel stands turned without steering";
    Found dark = FindIn(pic, kCockpit, [](const Color& c) { return Luma(c) < 0.1f; });
    EXPECT_GT(dark.count, 15000) << "no steering wheel, column or dashboard";
    Found bonnet = FindIn(pic, FromTop(890, 610, 950, 650), BodyRed);
    EXPECT_GT(bonnet.count, 1200) << "no bonnet ahead";
    Found pillar = FindIn(pic, FromTop(150, 360, 200, 540), BodyRed);
    EXPECT_GT(pillar.count, 7000) << "no pillar on the left";
    Found header = FindIn(pic, FromTop(340, 4, 970, 50), [](const Color& c) { return Luma(c) < 0.15f; });
    EXPECT_GT(header.count, 630 * 46 * 9 / 10) << "no windscreen frame along the top";
    // Between them, the world: sky above the horizon (blue, or white round the sun).
    Found sky = FindIn(pic, FromTop(400, 140, 900, 260),
                       [](const Color& c) { return c.b > c.r + 0.05f || Luma(c) > 0.85f; });
    EXPECT_GT(sky.count, 500 * 120 * 9 / 10) << "the cab hides the view ahead";

    std::shared_ptr<Texture2D> steered = Shot("", "hold BtnSteerRight\nwait 1\n", log);
    ASSERT_EQ(steered->width(), kShotWidth) << log;
    Found dials2 = FindIn(*steered, kCockpit, Dial);
    Found knob2 = FindIn(*steered, kCockpit, Knob);
    EXPECT_GT(dials2.count, 2000);
    EXPECT_GT(knob2.count, 30) << "the knob went out of sight";
    EXPECT_LT(knob2.cx, dials2.cx - 40) << "the wheel did not turn with the steering";
}

// Every other kind of cab the same way: the combine's (after a switch from
// tractor0), truck0's and pickup0's. Each shows its two gauges over the wheel
// with the knob on its rim, the roof's dark frame along the top and the
// world ahead through the glass; steering to the right turns the wheel (the
// knob goes over to the left of the gauges).
TEST(Look, EveryDrivableVehicleHasACabWithGaugesWheelAndFrame) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* what;
        const char* scenario;
        const char* last;
    };
    const Case cases[] = {{"combina0", "look_cab", "press BtnSwitchVehicle\nwait 1.5\nexpect current.id == 5\n"},
                          {"truck0", "look_cab_road", ""},
                          {"pickup0", "look_cab_road", "press BtnSwitchVehicle\nwait 1.5\nexpect current.id == 26\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log;
        std::shared_ptr<Texture2D> straight = PlayScenario(c.scenario, "", c.last, log);
        ASSERT_EQ(straight->width(), kShotWidth) << log;
        std::shared_ptr<Texture2D> steered =
            PlayScenario(c.scenario, "", std::string(c.last) + "hold BtnSteerRight\nwait 1\n", log);
        ASSERT_EQ(steered->width(), kShotWidth) << log;
        // The knob's cyan, stricter than tractor0's test: pickup0's dashboard
        // is a bluish grey.
        auto cyan = [](const Color& p) { return Knob(p) && p.g > p.r + 0.12f && p.b > p.r + 0.15f; };
        const Found dials = FindIn(*straight, kCockpit, Dial), knob = FindIn(*straight, kCockpit, cyan);
        const Found knob2 = FindIn(*steered, kCockpit, cyan);
        std::printf("%s: gauges %d, knob %d at %.0f (gauges at %.0f); steered: knob %d at %.0f\n", c.what,
                    dials.count, knob.count, knob.cx, dials.cx, knob2.count, knob2.cx);
        EXPECT_GT(dials.count, 2000) << "no gauges over the wheel";
        EXPECT_GT(knob.count, 30) << "no knob on the wheel";
        EXPECT_GT(knob.cx, dials.cx + 40) << "the wheel stands turned without steering";
        // Steered, the knob goes over to the left, or round under the
        // gauges' pod out of sight (the combine's wheel turns furthest).
        const bool over = knob2.count > 30 && knob2.cx < knob.cx - 60;
        EXPECT_TRUE(over || knob2.count < knob.count / 4) << "the wheel did not turn with the steering";
        EXPECT_GT(FindIn(*steered, kCockpit, Dial).count, 2000) << "the gauges went out of sight";
        Found frame = FindIn(*straight, FromTop(400, 20, 900, 60), [](const Color& p) { return Luma(p) < 0.2f; });
        EXPECT_GT(frame.count, 500 * 40 * 9 / 10) << "no windscreen frame along the top";
        Found sky = FindIn(*straight, FromTop(500, 160, 900, 260),
                           [](const Color& p) { return p.b > p.r + 0.05f || Luma(p) > 0.85f; });
        EXPECT_GT(sky.count, 400 * 100 * 9 / 10) << "the cab hides the view ahead";
    }
}

// At 22:00: with the headlights on, the ground ahead of the bonnet is lit
// (at least twice as bright as with them off) while nothing of the lamps
// themselves glares in the cab: the near-white pixels are the same few with
// the lights on or off. The gauges read in the dark.
TEST(Look, AtNightTheHeadlightsLightTheGroundAheadAndDoNotGlareInTheCab) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> off = Shot("set gametime float 22\n", "", log);
    ASSERT_EQ(off->width(), kShotWidth) << log;
    std::shared_ptr<Texture2D> on = Shot("set gametime float 22\n", "press BtnLightsSwitch\npress BtnLightsSwitch\nwait 1\n", log);
    ASSERT_EQ(on->width(), kShotWidth) << log;

    const UIScreenRect ahead = FromTop(560, 340, 720, 380);
    float lit = MeanLuma(*on, ahead), dark = MeanLuma(*off, ahead);
    EXPECT_GT(lit, 0.22f) << "the headlights do not light the ground ahead";
    EXPECT_GT(lit, 2 * dark) << "lit " << lit << ", unlit " << dark;

    const UIScreenRect all = FromTop(0, 0, kShotWidth, kShotHeight);
    int glareOn = FindIn(*on, all, Glare).count, glareOff = FindIn(*off, all, Glare).count;
    EXPECT_LT(glareOn - glareOff, 400) << "the lamps glare into the cab: " << glareOn << " near-white pixels, "
                                        << glareOff << " with them off";
    EXPECT_GT(FindIn(*on, kCockpit, Dial).count, 2000) << "the gauges do not read at night";
    EXPECT_GT(FindIn(*off, kCockpit, Dial).count, 2000) << "the gauges do not read at night";
}

namespace {
// Grain: the stream's and the heap's ochre, in light or shade.
bool Grain(const Color& c) { return c.r > 0.35f && c.g > 0.6f * c.r && c.g < 0.93f * c.r && c.b < 0.6f * c.g; }
// A red machine: the grain trailer's bin and tractor0.
bool MachineRed(const Color& c) { return c.r > 0.15f && c.r > c.g * 1.8f && c.r > c.b * 1.8f; }
} // namespace

// The grain falls from the spout into the trailer's bin: in the rows where
// the stream shows, the grain lies between the bin's red walls. And nothing
// ochre hangs in the air: the whole picture holds no more grain colour than
// the stream and the heap (the unloading point's marker had been a slab of
// 3.6 x 5.6 m at the height of the cab's roof, over the trailer).
TEST(Look, TheCombineUnloadsIntoTheTrailerWithNoSlabOverIt) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> shot = PlayScenario("look_unloading", "", "", log);
    ASSERT_EQ(shot->width(), kShotWidth) << log;
    const Texture2D& pic = *shot;
    const UIScreenRect all = FromTop(0, 0, kShotWidth, kShotHeight);
    Found grain = FindIn(pic, all, Grain);
    EXPECT_GT(grain.count, 1500) << "no grain stream";
    // The slab covered about a fifth of the picture (some 200,000 pixels).
    EXPECT_LT(grain.count, 80000) << "an ochre slab over the machines";

    // Rows across the bin, above the HUD's dashboard.
    int inside = 0, stream = 0;
    for (int yTop = 495; yTop < 600; ++yTop) {
        const int y = kShotHeight - 1 - yTop;
        for (int x = 300; x < 980; ++x) {
            if (!Grain(pic.GetPixel(x, y))) continue;
            ++stream;
            bool left = false, right = false;
            for (int d = 1; d < 320 && !(left && right); ++d) {
                if (!left && x - d >= 0 && MachineRed(pic.GetPixel(x - d, y))) left = true;
                if (!right && x + d < kShotWidth && MachineRed(pic.GetPixel(x + d, y))) right = true;
            }
            if (left && right) ++inside;
        }
    }
    EXPECT_GT(stream, 800) << "the stream does not fall over the bin";
    EXPECT_GT(inside, stream * 9 / 10) << inside << " of " << stream << " grain pixels between the bin's walls";
}

namespace {
// Leaves: green over red and blue, in light or shade (the sky is bluer, the
// yard's gravel redder).
bool Leaves(const Color& c) { return c.g > c.r + 0.06f && c.g > c.b + 0.04f && Luma(c) < 0.7f; }
// A wall of plain grey (the shed).
bool Grey(const Color& c) {
    return std::fabs(c.r - c.g) < 0.05f && std::fabs(c.g - c.b) < 0.07f && Luma(c) > 0.15f && Luma(c) < 0.7f;
}
// The stable's brown.
bool Brown(const Color& c) { return c.r > c.g + 0.05f && c.g > c.b + 0.03f && Luma(c) < 0.55f && c.r < 0.75f; }
} // namespace

// The farm yard seen from its middle: along the north side the shed's grey
// walls (upper left of the tractor) and the stable's brown ones (upper
// right), and over their roofs the trees of the windbreak behind them, a
// band of leaves above the roofline between the sky and the buildings.
TEST(Look, TheYardShowsItsBuildingsWithTreesBehindThem) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> shot = PlayScenario("look_yard", "", "", log);
    ASSERT_EQ(shot->width(), kShotWidth) << log;
    const Texture2D& pic = *shot;

    const UIScreenRect shed = FromTop(350, 60, 650, 130);
    const UIScreenRect stable = FromTop(780, 90, 910, 140);
    const UIScreenRect above = FromTop(340, 0, 980, 60);
    const int grey = FindIn(pic, shed, Grey).count, brown = FindIn(pic, stable, Brown).count,
              leaves = FindIn(pic, above, Leaves).count;
    std::printf("yard: shed %d of %d grey, stable %d of %d brown, %d of %d leaf pixels above the roofs\n", grey,
                static_cast<int>(shed.width * shed.height), brown, static_cast<int>(stable.width * stable.height),
                leaves, static_cast<int>(above.width * above.height));
    EXPECT_GT(grey, static_cast<int>(shed.width * shed.height) / 2) << "no shed on the yard's north side";
    EXPECT_GT(brown, static_cast<int>(stable.width * stable.height) / 3) << "no stable on the yard's north side";
    EXPECT_GT(leaves, static_cast<int>(above.width * above.height) / 5) << "no trees behind the buildings";
}
