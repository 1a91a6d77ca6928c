// The weather that turns by itself: dry spells and showers in turn from the
// seed, the rain building up and dying away, the ground wet after it, and
// the surfaces that show it.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/weather/WeatherController.h"
#include "platform/weather/WetSurfaces.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace furrow;

namespace {
class WeatherChangesTest : public testing::Test {
protected:
    Engine engine;
    WeatherController* weather = nullptr;
    // A day of 24 s: an hour a second.
    void Make(bool changes, int seed = 1) {
        GameObject* go = GameObject::Create("Weather");
        go->SetActive(false);
        weather = go->AddComponent<WeatherController>();
        weather->initialHour = 7;
        weather->dayLength = 24;
        weather->changes = changes;
        weather->seed = seed;
        go->SetActive(true);
        engine.Tick(0);
    }
    void RunHours(float hours, float dt = 0.05f) {
        for (int i = 0, n = static_cast<int>(std::lround(hours / dt)); i < n; ++i) engine.Tick(dt);
    }
};
} // namespace

// Spells take turns, dry first, each as long as its range allows; the same
// seed draws the same plan and another seed another one.
TEST_F(WeatherChangesTest, ThePlanTakesDrySpellsAndShowersInTurn) {
    Make(true);
    WeatherController other;
    other.seed = 2;
    bool differs = false;
    double start = 0;
    for (int k = 0; k < 40; ++k) {
        const float len = weather->SpellHours(k);
        const Vector2 range = k % 2 ? weather->rainSpell : weather->drySpell;
        EXPECT_GE(len, range.x) << k;
        EXPECT_LE(len, range.y) << k;
        EXPECT_EQ(len, weather->SpellHours(k)) << "the plan is the same every time";
        differs |= std::fabs(len - other.SpellHours(k)) > 1e-3f;
        // Inside the spell: dry spells hold no rain, a shower is at its full
        // in its middle and has barely begun just in.
        const double mid = start + len / 2;
        EXPECT_FLOAT_EQ(weather->PlannedRain(mid), k % 2 ? 1.0f : 0.0f) << k;
        EXPECT_LT(weather->PlannedRain(start + 0.01), 0.1f) << k;
        start += len;
    }
    EXPECT_TRUE(differs) << "another seed, another plan";
    EXPECT_EQ(weather->PlannedRain(0), 0.0f) << "a game opens dry";
    EXPECT_EQ(weather->PlannedRain(-1), 0.0f);
    EXPECT_EQ(weather->PlannedRain(NAN), 0.0f);
}

// Over two days of weather the controller follows its plan: the type code
// goes to rain and back, the rain builds up and dies away, the ground wets
// in the rain and dries after it, and the renderer is told each frame.
TEST_F(WeatherChangesTest, TheWeatherFollowsItsPlanOverTheDays) {
    Make(true);
    int rainyFrames = 0, dryFrames = 0, showers = 0;
    bool wasRaining = false;
    float wettest = 0;
    for (int i = 0; i < 48 * 20; ++i) {
        engine.Tick(0.05f);
        const double h = weather->weatherHours();
        const float planned = weather->PlannedRain(h);
        ASSERT_NEAR(weather->rain(), weather->isRaining() ? std::max(planned, 0.05f) : 0.0f, 0.06f) << h;
        ASSERT_FLOAT_EQ(RenderSettings::rain, weather->rain());
        ASSERT_FLOAT_EQ(RenderSettings::wetness, weather->wetness());
        ASSERT_NEAR(RenderSettings::overcast, weather->rain(), 1e-5f);
        if (weather->isRaining()) {
            ++rainyFrames;
            EXPECT_EQ(weather->weatherType, weather->rainType);
        } else {
            ++dryFrames;
            EXPECT_EQ(weather->weatherType, weather->dryType);
        }
        if (weather->isRaining() && !wasRaining) ++showers;
        // Two hours after a shower the ground is dry again.
        bool showerLately = weather->isRaining();
        for (double back = 0; back <= 2 && !showerLately; back += 0.05) showerLately = weather->PlannedRain(h - back) > 0;
        if (!showerLately && h > 2) EXPECT_EQ(weather->wetness(), 0.0f) << h;
        wasRaining = weather->isRaining();
        wettest = std::max(wettest, weather->wetness());
    }
    EXPECT_NEAR(weather->weatherHours(), 48, 0.1);
    EXPECT_GE(showers, 6) << "a few showers a day";
    EXPECT_GT(dryFrames, rainyFrames * 2) << "mostly dry";
    EXPECT_GT(wettest, 0.95f) << "a shower wets the ground through";
}

// The ground gets wet in the rain (within its turn) and dries slowly after.
TEST_F(WeatherChangesTest, TheGroundWetsInTheRainAndDriesAfter) {
    Make(false);
    weather->weatherType = 2;
    RunHours(weather->turnHours * 0.5f);
    EXPECT_GT(weather->wetness(), 0.3f);
    EXPECT_LT(weather->wetness(), 0.7f);
    RunHours(weather->turnHours);
    EXPECT_FLOAT_EQ(weather->wetness(), 1.0f);
    weather->weatherType = 4;
    RunHours(weather->dryingHours * 0.5f);
    EXPECT_NEAR(weather->wetness(), 0.5f, 0.05f) << "still wet half way through the drying";
    RunHours(weather->dryingHours * 0.6f);
    EXPECT_EQ(weather->wetness(), 0.0f);
}

// Without `changes` the weather stays as the game sets it, for days.
TEST_F(WeatherChangesTest, AFixedWeatherStaysAsSet) {
    Make(false);
    for (int type : {4, 2}) {
        weather->weatherType = type;
        RunHours(30, 0.1f);
        EXPECT_EQ(weather->weatherType, type);
        EXPECT_EQ(weather->rain(), type == 2 ? 1.0f : 0.0f);
    }
    EXPECT_EQ(weather->weatherHours(), 0.0);
}

// The roads darken as the ground gets wet and come back as it dries; a
// surface found late (with a map loaded after) still gets wet.
TEST_F(WeatherChangesTest, WetSurfacesDarkenWithTheWetness) {
    Make(false);
    GameObject* holder = GameObject::Create("Wet");
    WetSurfaces* wet = holder->AddComponent<WetSurfaces>();
    wet->objects = {"Roads"};
    engine.Tick(0.05f);
    EXPECT_EQ(wet->surfaceCount(), 0u);
    GameObject* roads = GameObject::Create("Roads");
    GameObject* road = GameObject::Create("Ring0");
    road->transform()->SetParent(roads->transform());
    MeshRenderer* r = road->AddComponent<MeshRenderer>();
    const Color dry{0.23f, 0.23f, 0.25f, 1};
    r->SetColor(dry);
    Time::unscaledTime += 1;  // the next look for the objects
    engine.Tick(0.05f);
    ASSERT_EQ(wet->surfaceCount(), 1u);
    EXPECT_EQ(r->color(), dry);
    weather->weatherType = 2;
    RunHours(1);
    const Color w = r->color();
    EXPECT_NEAR(w.r, dry.r * (1 - wet->darken) * wet->wetTint.r, 1e-3f);
    EXPECT_LT(w.g, dry.g * 0.6f);
    EXPECT_GT(w.b / w.r, dry.b / dry.r) << "wet asphalt takes the sky's blue";
    weather->weatherType = 4;
    RunHours(weather->dryingHours + 0.1f);
    EXPECT_EQ(r->color(), dry);
}
