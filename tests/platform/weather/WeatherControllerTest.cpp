#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/weather/WeatherController.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace furrow;

namespace {
class WeatherTest : public testing::Test {
protected:
    Engine engine;
    WeatherController* weather = nullptr;
    void Make(float initialHour, float dayLength) {
        GameObject* go = GameObject::Create("Weather");
        go->SetActive(false);  // the game activates it once the hour is set
        weather = go->AddComponent<WeatherController>();
        weather->initialHour = initialHour;
        weather->dayLength = dayLength;
        go->SetActive(true);
        engine.Tick(0);  // its first frame: the hour starts at the initial hour
    }
    void Run(float seconds, float dt = 0.1f) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) engine.Tick(dt);
    }
};
} // namespace

// A day of 1440 s: an hour every 60 s of game time, from the initial hour,
// round past midnight; nothing moves at time scale 0 or with no day length.
TEST_F(WeatherTest, HourAdvancesWithGameTime) {
    Make(7, 1440);
    EXPECT_FLOAT_EQ(weather->currentHour, 7);
    Run(90);
    EXPECT_NEAR(weather->currentHour, 8.5f, 1e-3f);

    Time::timeScale = 0;
    Run(600);
    EXPECT_NEAR(weather->currentHour, 8.5f, 1e-3f) << "the clock stands still while paused";
    Time::timeScale = 1;

    weather->currentHour = 23.5f;
    Run(60);
    EXPECT_NEAR(weather->currentHour, 0.5f, 1e-3f);

    weather->dayLength = 0;
    Run(60);
    EXPECT_NEAR(weather->currentHour, 0.5f, 1e-3f);
}

TEST_F(WeatherTest, HoursWrapIntoTheDay) {
    Make(7, 1440);
    struct Case { float set, want; };
    const Case cases[] = {{24, 0}, {-1, 23}, {49.5f, 1.5f}, {-48, 0}, {13.99f, 13.99f},
                          {NAN, 7}, {INFINITY, 7}, {-INFINITY, 7}};
    for (const Case& c : cases) {
        weather->SetHour(c.set);
        EXPECT_NEAR(weather->currentHour, c.want, 1e-4f) << c.set;
        EXPECT_LT(weather->currentHour, 24.0f);
    }
    // A broken hour written straight into the field is repaired on the next frame.
    weather->currentHour = NAN;
    engine.Tick(0.1f);
    EXPECT_TRUE(std::isfinite(weather->currentHour));
}

// Night is dark and day is bright; by day the light comes down from the
// sun; rain darkens the day.
TEST_F(WeatherTest, LightFollowsTheHour) {
    Make(12.75f, 0);
    const float noon = weather->SunIntensity();
    ASSERT_GT(noon, 0.5f);
    struct Case { float hour; bool day; };
    const Case cases[] = {{0, false}, {3, false}, {5.5f, false}, {9, true}, {12.75f, true}, {17, true}, {22, false}};
    for (const Case& c : cases) {
        weather->SetHour(c.hour);
        if (c.day) {
            EXPECT_GT(weather->SunIntensity(), 0.6f * noon) << c.hour;
            EXPECT_GT(weather->Daylight(), 0.9f) << c.hour;
            EXPECT_LT(weather->SunDirection().y, -0.3f) << c.hour;
        } else {
            EXPECT_LT(weather->SunIntensity(), 0.3f * noon) << c.hour;  // moonlight
            EXPECT_LT(weather->Daylight(), 0.1f) << c.hour;
            EXPECT_LT(weather->AmbientColor().g, 0.1f) << c.hour;
        }
        EXPECT_NEAR(weather->SunDirection().magnitude(), 1, 1e-4f);
    }
    weather->SetHour(12.75f);
    Color clearAmbient = weather->AmbientColor();
    weather->weatherType = 3;
    EXPECT_TRUE(weather->isRaining());
    EXPECT_LT(weather->SunIntensity(), noon * 0.8f);
    EXPECT_NE(weather->AmbientColor(), clearAmbient);
}

// What the renderer draws each frame comes from the active controller:
// the hour, the rain's darkening, the fog's end and the day shadows.
TEST_F(WeatherTest, PublishesTheFrameToTheRenderer) {
    Make(13, 1440);
    weather->fogEnd = 700;
    weather->dayShadows = true;
    weather->weatherType = 2;
    engine.Tick(0.1f);
    EXPECT_NEAR(RenderSettings::hour, 13, 1e-2f);
    EXPECT_GT(RenderSettings::overcast, 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 700);
    EXPECT_TRUE(QualitySettings::shadows());

    weather->SetHour(2);  // no sun to cast shadows at night
    engine.Tick(0.1f);
    EXPECT_FALSE(QualitySettings::shadows());

    weather->gameObject()->SetActive(false);
    EXPECT_LT(RenderSettings::hour, 0) << "no controller: the scene's own sun";
}
