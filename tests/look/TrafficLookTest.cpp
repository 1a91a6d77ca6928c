// The road's regulators in a window: the village junction's signal head
// facing the camera lights its green lamp while its approach has green and
// its red lamp while it has red; at the level crossing the train passes over
// the road between the lowered barriers.
#include "LookRig.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// Pixels of the upper band of the picture (above the driven tractor, top
// 260 rows) of a lit lamp's colour.
struct Lamps {
    int green = 0, red = 0;
};
Lamps LitLamps(const Texture2D& pic) {
    Lamps n;
    for (int y = pic.height() - 260; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const Color c = pic.GetPixel(x, y);
            if (c.r < 0.55f && c.g > 0.85f && c.b > 0.7f) ++n.green;
            if (c.r > 0.9f && c.g > 0.25f && c.g < 0.5f && c.b < 0.35f) ++n.red;
        }
    return n;
}

} // namespace

TEST(Look, TheVillageLightsShowTheirApproachsPhase) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string greenLog, redLog;
    std::shared_ptr<Texture2D> green = PlayScenario("look_traffic_junction", "", "", greenLog);
    ASSERT_EQ(green->width(), kShotWidth) << greenLog;
    std::shared_ptr<Texture2D> red =
        PlayScenario("look_traffic_junction", "", "light Village.2 red\nwait 0.3\nexpect light.Village.2 == \"red\"\n", redLog);
    ASSERT_EQ(red->width(), kShotWidth) << redLog;
    const Lamps g = LitLamps(*green), r = LitLamps(*red);
    std::printf("lit lamp pixels: at green %d green, %d red; at red %d green, %d red\n", g.green, g.red, r.green, r.red);
    EXPECT_GT(g.green, 30) << "no green lamp lit at green";
    EXPECT_LT(g.red, 5);
    EXPECT_GT(r.red, 30) << "no red lamp lit at red";
    EXPECT_LT(r.green, 5);
}

TEST(Look, TheTrainPassesTheLevelCrossing) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string log;
    std::shared_ptr<Texture2D> pic = PlayScenario("look_traffic_crossing", "", "", log);
    ASSERT_EQ(pic->width(), kShotWidth) << log;
    // The locomotive's dark red and the wagons' dark green across the road
    // ahead, in the band over the tractor (rows 80 to 180 from the top).
    int loco = 0, wagons = 0, across = 0;
    for (int x = 0; x < pic->width(); ++x) {
        bool column = false;
        for (int y = pic->height() - 180; y < pic->height() - 80; ++y) {
            const Color c = pic->GetPixel(x, y);
            const bool red = c.r > 0.25f && c.g < 0.1f && c.b < 0.1f;
            const bool green = c.g > 0.15f && c.g < 0.32f && c.r < 0.12f && c.b < 0.12f;
            loco += red ? 1 : 0;
            wagons += green ? 1 : 0;
            column = column || red || green;
        }
        across += column ? 1 : 0;
    }
    std::printf("train pixels: locomotive %d, wagons %d, columns %d of %d\n", loco, wagons, across, pic->width());
    EXPECT_GT(loco, 5000) << "no locomotive over the road";
    EXPECT_GT(wagons, 5000) << "no wagons behind it";
    EXPECT_GT(across, pic->width() / 2) << "the train reaches across the view";
}
