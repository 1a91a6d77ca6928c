// Rain as the player sees it in the window: the same moment on the road
// played dry and in the rain (the weather setting), the two pictures read
// back against each other: streaks falling across the sky, the sky darker,
// the road darker where it is wet.
#include "LookRig.h"
#include <algorithm>
#include <vector>

using namespace furrow;
using namespace furrow::test;

namespace {

// A rectangle given from the picture's top left (x, y, width, height).
UIScreenRect Top(int x, int y, int w, int h) {
    return UIScreenRect{static_cast<float>(x), static_cast<float>(kShotHeight - y - h), static_cast<float>(w),
                        static_cast<float>(h)};
}

float Median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Thin light lines: pixels lighter than both their neighbours three pixels
// to the left and right (a streak is a pixel or two wide).
int ThinLightPixels(const Texture2D& pic, const UIScreenRect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x) + 3; x < static_cast<int>(r.xMax()) - 3; ++x) {
            const float l = Luma(pic.GetPixel(x, y));
            if (l > Luma(pic.GetPixel(x - 3, y)) + 0.03f && l > Luma(pic.GetPixel(x + 3, y)) + 0.03f) ++n;
        }
    return n;
}

bool RoadGrey(const Color& c) {
    const float l = Luma(c);
    return l > 0.12f && l < 0.4f && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.06f;
}

} // namespace

TEST(WeatherLook, RainFallsDarkensTheSkyAndWetsTheRoad) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> dry = PlayScenario("look_rain", "set weather int 1\n", "expect weather.raining == 0\n", log);
    ASSERT_EQ(dry->width(), kShotWidth) << log;
    std::shared_ptr<Texture2D> wet = PlayScenario("look_rain", "set weather int 2\n", "expect weather.wet == 1\n", log);
    ASSERT_EQ(wet->width(), kShotWidth) << log;

    // The sky between the left buttons and the street lamp.
    const UIScreenRect sky = Top(330, 2, 390, 70);
    std::vector<float> dryLuma, wetLuma, dryBlue, wetBlue;
    for (int y = static_cast<int>(sky.y); y < static_cast<int>(sky.yMax()); ++y)
        for (int x = static_cast<int>(sky.x); x < static_cast<int>(sky.xMax()); ++x) {
            const Color d = dry->GetPixel(x, y), w = wet->GetPixel(x, y);
            dryLuma.push_back(Luma(d));
            wetLuma.push_back(Luma(w));
            dryBlue.push_back(d.b - d.r);
            wetBlue.push_back(w.b - w.r);
        }
    const float drySky = Median(dryLuma), wetSky = Median(wetLuma);
    EXPECT_LT(wetSky, drySky * 0.8f) << "the rain's sky is not darker: " << wetSky << " against " << drySky;
    // And grey: little of the clear sky's blue left.
    EXPECT_LT(Median(wetBlue), Median(dryBlue) * 0.5f) << "the rain's sky is still blue";

    // Streaks across the sky: thin light lines the dry sky has none of.
    const int dryLines = ThinLightPixels(*dry, sky), wetLines = ThinLightPixels(*wet, sky);
    EXPECT_GT(wetLines, 300) << "no rain falling";
    EXPECT_GT(wetLines, dryLines * 5 + 100) << wetLines << " against " << dryLines;

    // The road: where the dry picture shows asphalt, the wet one shows it darker.
    const UIScreenRect road = Top(260, 380, 760, 200);
    std::vector<float> dryRoad, wetRoad;
    for (int y = static_cast<int>(road.y); y < static_cast<int>(road.yMax()); ++y)
        for (int x = static_cast<int>(road.x); x < static_cast<int>(road.xMax()); ++x)
            if (RoadGrey(dry->GetPixel(x, y))) {
                dryRoad.push_back(Luma(dry->GetPixel(x, y)));
                wetRoad.push_back(Luma(wet->GetPixel(x, y)));
            }
    ASSERT_GT(dryRoad.size(), 3000u) << "no road in view";
    EXPECT_LT(Median(wetRoad), Median(dryRoad) * 0.75f) << "the wet road is not darker";
}
