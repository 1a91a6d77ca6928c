#include "cameras/CamTouchExt.h"
#include "cameras/CamTouchInt.h"
#include "cameras/ViewMath.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace furrow;

TEST(ViewMath, ClampAngleFollowsTheOrbitRules) {
    struct Case { float a, min, max, want; };
    const Case cases[] = {
        {30, -20, 80, 30},     // inside
        {-20, -20, 80, -20},   // on the limits
        {80, -20, 80, 80},
        {85, -20, 80, 80},     // just beyond the top: nearer to the top
        {-25, -20, 80, -20},   // just below the bottom: raised a turn, 335, nearer to the bottom
        {370, -20, 80, 10},    // a turn too many
        {-350, -20, 80, 10},   // a turn too few
        {200, -20, 80, 80},    // 200 - 30 = 170 < 180: the top
        {220, -20, 80, -20},   // 220 - 30 = 190: the bottom
        {720, 0, 360, 360},    // whole turns down to the top, not below it
        {-10, 0, 360, 350},
        {100, 90, -90, 100},   // max below min is raised a turn: [90, 270]
        {300, 90, -90, 270},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CamTouchExt::ClampAngle(c.a, c.min, c.max), c.want) << c.a << " in [" << c.min << ", " << c.max << "]";
}

TEST(ViewMath, ClampAngleEndsOnAnyInput) {
    // A step of 360 does not change a float this large: stepping would never end.
    float big = ViewMath::ClampAngle(1e12f, 0, 360);
    EXPECT_GE(big, 0);
    EXPECT_LE(big, 360);
    EXPECT_FLOAT_EQ(ViewMath::ClampAngle(NAN, -20, 80), -20);
    EXPECT_FLOAT_EQ(ViewMath::ClampAngle(INFINITY, -20, 80), -20);
}

TEST(ViewMath, WrapOnceWrapsOneTurnOnly) {
    EXPECT_FLOAT_EQ(ViewMath::WrapOnce(360), 360);
    EXPECT_FLOAT_EQ(ViewMath::WrapOnce(361), 1);
    EXPECT_FLOAT_EQ(ViewMath::WrapOnce(-361), -1);
    EXPECT_FLOAT_EQ(ViewMath::WrapOnce(800), 440);
}

TEST(ViewMath, OrbitDistanceBandsBySpeedAndBrake) {
    CamTouchExt ext;
    ext.distance = 10;
    CamTouchInt head;
    head.distance = 0.1f;
    struct Case { float speed, brake, orbit, cab; };
    const Case cases[] = {
        {0, 0, 10, 0.1f},
        {2.99f, 0, 10, 0.1f},
        {3, 0, 10.4f, 0.13f},
        {9.99f, 0, 10.4f, 0.13f},
        {10, 0, 10.5f, 0.14f},
        {25, 0, 10.52f, 0.15f},
        {40, 0, 10.53f, 0.16f},
        {120, 0, 10.53f, 0.16f},
        {30, 0.6f, 9.9f, 0.08f},   // braking replaces the band
        {1.5f, 0.6f, 9.9f, 0.08f},
        {1, 0.6f, 10, 0.1f},       // braking while (nearly) standing changes nothing
        {30, 0.5f, 10.52f, 0.15f}, // half brake is not braking
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ext.WantedDistance(c.speed, c.brake), c.orbit, 1e-5f) << c.speed << " km/h, brake " << c.brake;
        EXPECT_NEAR(head.WantedDistance(c.speed, c.brake), c.cab, 1e-5f) << c.speed << " km/h, brake " << c.brake;
    }
}
