/*
 * Checks the light of a frame, both as computed from an hour and a rain amount and as chosen for
 * the current settings. AtHour depends on its arguments alone in these tests, while Current also
 * looks at RenderSettings and the scene's directional light. A negative hour in the settings means
 * no day cycle, and then the scene's own sun and ambient colour are used.
 */
#include "RenderTestScene.h"
#include "platform/render/scene/DayNightLighting.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/RenderSettings.h"
#include <gtest/gtest.h>

using namespace furrow;

namespace {
// Plain mean of the three channels; alpha is left out, so an opaque black counts as 0.
float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }
} // namespace

TEST(DayNight, TheSunRisesInTheEastSetsInTheWestAndNightIsDark) {
    struct Case { float hour; bool day; };
    const Case cases[] = {{0, false}, {3, false}, {8, true}, {12, true}, {16, true}, {22, false}, {23.9f, false}};
    for (const Case& c : cases) {
        FrameLighting f = DayNightLighting::AtHour(c.hour, 0);
        if (c.day) {
            EXPECT_GT(f.daylight, 0.6f) << c.hour;
            // The direction is the way the light travels, not where the sun stands, so a negative
            // y means it shines downwards.
            EXPECT_LT(f.sunDirection.y, -0.2f) << c.hour << ": daylight comes down from the sky";
            EXPECT_GT(Brightness(f.skyTop), 0.3f) << c.hour;
        } else {
            EXPECT_LT(f.daylight, 0.05f) << c.hour;
            EXPECT_LT(Brightness(f.ambientSky), 0.1f) << c.hour;
            EXPECT_LT(Brightness(f.sunColor), 0.15f) << c.hour << ": only faint moonlight";
            EXPECT_LT(Brightness(f.skyTop), 0.08f) << c.hour;
            EXPECT_NEAR(f.lampScale(), 1.0f, 0.05f) << c.hour << ": lamps count fully at night";
        }
    }
    // Morning light travels west (from the east), evening light travels east.
    EXPECT_LT(DayNightLighting::AtHour(8, 0).sunDirection.x, -0.3f);
    // Positive x is east. The sign has to change between morning and evening, which a sun fixed at
    // one side would fail.
    EXPECT_GT(DayNightLighting::AtHour(18, 0).sunDirection.x, 0.3f);
    // Noon is the brightest, dusk in between.
    float noon = Brightness(DayNightLighting::AtHour(12.75f, 0).sunColor);
    float dusk = Brightness(DayNightLighting::AtHour(19.2f, 0).sunColor);
    EXPECT_GT(noon, dusk);
    EXPECT_GT(dusk, Brightness(DayNightLighting::AtHour(1, 0).sunColor));
}

TEST(DayNight, HoursWrapAndRainDimsTheDay) {
    // Compares with a tolerance because wrapping an hour may leave rounding differences. Three
    // fields stand for the whole result.
    auto same = [](const FrameLighting& a, const FrameLighting& b) {
        return std::fabs(a.daylight - b.daylight) < 1e-4f && std::fabs(a.sunColor.r - b.sunColor.r) < 1e-4f &&
               std::fabs(a.sunDirection.x - b.sunDirection.x) < 1e-4f;
    };
    EXPECT_TRUE(same(DayNightLighting::AtHour(24, 0), DayNightLighting::AtHour(0, 0)));
    // A remainder by 24 alone leaves -1 negative, so hours before midnight need 24 added to give
    // 23. In the other direction 36.5 becomes 12.5.
    EXPECT_TRUE(same(DayNightLighting::AtHour(-1, 0), DayNightLighting::AtHour(23, 0)));
    EXPECT_TRUE(same(DayNightLighting::AtHour(36.5f, 0), DayNightLighting::AtHour(12.5f, 0)));
    EXPECT_LT(Brightness(DayNightLighting::AtHour(12, 1).sunColor), 0.6f * Brightness(DayNightLighting::AtHour(12, 0).sunColor));
}

TEST(DayNight, WithoutTheCycleTheScenesSunAndSettingsLight) {
    furrow::test::RenderTestScene s;  // a fresh engine resets the settings
    EXPECT_LT(RenderSettings::hour, 0);
    FrameLighting dark = DayNightLighting::Current();
    EXPECT_EQ(Brightness(dark.sunColor), 0) << "no sun light, no sunlight";
    GameObject* go = GameObject::Create("sun");
    // A pitch of 90 degrees turns the forward axis from +z to -y, which gives the expected
    // direction y of -1.
    go->transform()->SetEulerAngles({90, 0, 0});  // pointing straight down
    Light* sun = go->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->intensity = 0.5f;
    RenderSettings::ambientLight = Color(0.2f, 0.3f, 0.4f);
    FrameLighting f = DayNightLighting::Current();
    EXPECT_NEAR(f.sunDirection.y, -1, 1e-4f);
    // The sun colour is the light's colour times its intensity, so the untouched colour at
    // intensity 0.5 gives a red of 0.5.
    EXPECT_NEAR(f.sunColor.r, 0.5f, 1e-5f);
    EXPECT_EQ(f.ambientSky, Color(0.2f, 0.3f, 0.4f));
    // With the hour set the cycle decides, and the light's own values scale it.
    RenderSettings::hour = 12;
    FrameLighting cycle = DayNightLighting::Current();
    FrameLighting plain = DayNightLighting::AtHour(12, 0);
    // The light still matters under the cycle: its intensity of 0.5 halves the noon colour. Its
    // downward angle is not compared here.
    EXPECT_NEAR(cycle.sunColor.g, plain.sunColor.g * 0.5f, 1e-4f);
}
