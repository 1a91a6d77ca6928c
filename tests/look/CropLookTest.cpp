// The four crops as a player sees them, in a window under a virtual X
// display: ripe at noon round the crossing of fields 0 to 3's headlands,
// looked at from the tractor standing on it, facing west (sunflowers to the
// left, wheat to the right) and east (corn to the left, oat to the right).
// Each crop must read as itself: sunflowers green with yellow flowers,
// wheat golden, corn green, oat pale straw; and no two alike. (Their
// heights are in tests/fieldwork/CropLooksTest.)
#include "LookRig.h"
#include "platform/render/scene/Texture2D.h"
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace furrow;
using furrow::test::HaveXvfb;

namespace {

// The look_crops scenario with these lines after it, in a window.
std::shared_ptr<Texture2D> Play(const std::string& lastLines, std::string& log) {
    return furrow::test::PlayScenario("look_crops", "", lastLines, log);
}

// What a crop looks like in a part of the picture: how much of it is crop
// (anything but the grass, sky and HUD), and of that how much is golden,
// yellow flower, green leaf or pale straw.
struct CropLook {
    int pixels = 0, golden = 0, yellow = 0, green = 0, pale = 0;
    float r = 0, g = 0, b = 0;
    float Share(int n) const { return pixels ? static_cast<float>(n) / static_cast<float>(pixels) : 0.0f; }
};

bool Grass(const Color& c) { return c.g > 0.55f && c.g > c.r + 0.12f && c.b < 0.4f; }
bool Sky(const Color& c) { return c.b > c.r + 0.08f && c.b > 0.6f; }

CropLook LookAt(const Texture2D& pic, int x0, int x1, int y0, int y1) {
    CropLook l;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color c = pic.GetPixel(x, y);
            if (Grass(c) || Sky(c)) continue;
            ++l.pixels;
            l.r += c.r;
            l.g += c.g;
            l.b += c.b;
            float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            float sat = hi > 0 ? (hi - lo) / hi : 0;
            if (c.r > 0.75f && c.g > 0.55f && c.b < 0.3f && c.r >= c.g) ++l.yellow;
            if (c.g > c.r + 0.03f && c.g > c.b + 0.08f) ++l.green;
            if (c.r > c.g && c.g > c.b && sat > 0.45f && c.r > 0.35f) ++l.golden;
            if (sat < 0.35f && hi > 0.55f && c.r >= c.b) ++l.pale;
        }
    if (l.pixels) {
        l.r /= l.pixels;
        l.g /= l.pixels;
        l.b /= l.pixels;
    }
    return l;
}

void Describe(const char* name, const CropLook& l) {
    std::printf("%-10s pixels %6d  golden %.2f  yellow %.3f  green %.2f  pale %.2f  mean (%.2f %.2f %.2f)\n", name,
                l.pixels, l.Share(l.golden), l.Share(l.yellow), l.Share(l.green), l.Share(l.pale), l.r, l.g, l.b);
}

float Luma(const CropLook& l) { return 0.299f * l.r + 0.587f * l.g + 0.114f * l.b; }
float Saturation(const CropLook& l) {
    float hi = std::max({l.r, l.g, l.b}), lo = std::min({l.r, l.g, l.b});
    return hi > 0 ? (hi - lo) / hi : 0.0f;
}

// How far apart two crops' make-ups are: the shares of golden, yellow,
// green and pale pixels, summed differences (yellow four times over: the
// flowers are small in the picture).
float Apart(const CropLook& a, const CropLook& b) {
    return std::fabs(a.Share(a.golden) - b.Share(b.golden)) + std::fabs(a.Share(a.yellow) - b.Share(b.yellow)) * 4 +
           std::fabs(a.Share(a.green) - b.Share(b.green)) + std::fabs(a.Share(a.pale) - b.Share(b.pale));
}

} // namespace

TEST(Look, TheFourCropsReadApartFromTheirHeadlands) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string westLog, eastLog;
    auto west = Play("", westLog);
    auto east = Play("teleport vehicle 0 141 0.5 -8.5 90\nwait 3\n", eastLog);
    ASSERT_EQ(west->width(), 1280) << westLog;
    ASSERT_EQ(east->width(), 1280) << eastLog;
    // The crop bands at either side of the grass lane ahead, between the
    // HUD's corner buttons and the tractor (rows from the bottom of the
    // picture: 95 to 200 from its top).
    const int y0 = 520, y1 = 625, left0 = 330, left1 = 560, right0 = 720, right1 = 980;
    CropLook sun = LookAt(*west, left0, left1, y0, y1), wheat = LookAt(*west, right0, right1, y0, y1);
    CropLook corn = LookAt(*east, left0, left1, y0, y1), oat = LookAt(*east, right0, right1, y0, y1);
    Describe("sunflower", sun);
    Describe("wheat", wheat);
    Describe("corn", corn);
    Describe("oat", oat);
    for (const CropLook* l : {&sun, &wheat, &corn, &oat}) EXPECT_GT(l->pixels, 2000) << "a field shows no crop";

    EXPECT_GT(sun.Share(sun.yellow), 0.03f) << "sunflowers without their yellow flowers";
    EXPECT_GT(sun.Share(sun.green), 0.3f) << "sunflowers without green leaves";
    EXPECT_GT(wheat.Share(wheat.golden), 0.5f) << "wheat is not golden";
    EXPECT_LT(wheat.Share(wheat.green), corn.Share(corn.green) / 2) << "wheat as green as corn";
    EXPECT_GT(corn.Share(corn.green), 0.5f) << "corn is not green";
    EXPECT_LT(corn.Share(corn.yellow), sun.Share(sun.yellow) / 3) << "corn shows flowers like the sunflowers";
    // Oat is the pale one of the two grain crops, whatever the picture's
    // colour grading: lighter and less coloured than the wheat.
    EXPECT_GT(Luma(oat), Luma(wheat) + 0.05f) << "oat is not paler than wheat";
    EXPECT_LT(Saturation(oat), Saturation(wheat) - 0.15f) << "oat is as golden as the wheat";
    EXPECT_LT(oat.Share(oat.golden), wheat.Share(wheat.golden) / 2) << "oat is as golden as the wheat";
    // And no two alike: what each is made of (golden, yellow, green, pale)
    // differs in a good part of the picture.
    const CropLook* all[] = {&sun, &wheat, &corn, &oat};
    const char* names[] = {"sunflower", "wheat", "corn", "oat"};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_GT(Apart(*all[i], *all[j]), 0.3f) << names[i] << " and " << names[j] << " look alike";
}
