// Water on the screen: the tractor driven into the pond (look_water), the
// window build runs water streaks down the picture; out of the water they
// run dry. The sky at the top of the picture is a smooth gradient when dry
// and full of small bright drops and bent trails while wet.
#include "LookRig.h"
#include <cmath>

using namespace furrow;
using namespace furrow::test;

namespace {

// Pixels of the sky band between the top button rows whose brightness
// jumps against the pixel to their right.
int Roughness(const Texture2D& pic) {
    int rough = 0;
    for (int y = pic.height() - 70; y < pic.height() - 5; ++y)
        for (int x = 340; x < 970; ++x)
            if (std::fabs(Luma(pic.GetPixel(x, y)) - Luma(pic.GetPixel(x + 1, y))) > 0.03f) ++rough;
    return rough;
}

} // namespace

TEST(Look, WaterRunsDownTheScreenInThePondAndDriesAfter) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string wetLog, dryLog;
    std::shared_ptr<Texture2D> wet = PlayScenario("look_water", "", "", wetLog);
    ASSERT_EQ(wet->width(), kShotWidth) << wetLog;
    // Out of the pond again, the same way the camera looks, and dried off.
    std::shared_ptr<Texture2D> dry =
        PlayScenario("look_water", "", "teleport vehicle 0 -480 0 -560 0\nwait 3.2\nexpect effects.streaks == 0\n", dryLog);
    ASSERT_EQ(dry->width(), kShotWidth) << dryLog;
    const int wetRough = Roughness(*wet), dryRough = Roughness(*dry);
    std::printf("sky roughness: wet %d, dry %d\n", wetRough, dryRough);
    EXPECT_GT(wetRough, 400) << "no water on the screen in the pond";
    EXPECT_LT(dryRough, wetRough / 5) << "the screen stays wet out of the water";
}
