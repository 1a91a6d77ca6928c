/*
 * Drives particle systems by hand and checks their counts, state and positions. Smoke builds a
 * stopped, empty system with known settings, Play or Emit starts particles, and Simulate advances
 * time in steps of 0.05 seconds, so no rendering is needed. An Engine has to exist before Smoke
 * creates its objects.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/ParticleSystem.h"
#include <gtest/gtest.h>

using namespace furrow;

namespace {
ParticleSystem* Smoke(float rate, float lifetime, int max) {
    ParticleSystem* ps = GameObject::Create("smoke")->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->Clear();
    ps->emissionRate = rate;
    ps->startLifetime = lifetime;
    ps->SetMaxParticles(max);
    return ps;
}
void Simulate(ParticleSystem* ps, float seconds) {
    // The margin of 1e-4 keeps rounding in the summed t from adding a step: 0.3 seconds should
    // take six steps, even if six additions of 0.05 land just under 0.3.
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) ps->Simulate(0.05f);
}
} // namespace

TEST(ParticleSystem, EmitsAtItsRateUpToItsMaximumAndStopsEmittingOnStop) {
    Engine engine;
    ParticleSystem* ps = Smoke(20, 10, 1000);
    ps->Play();
    Simulate(ps, 2);
    EXPECT_NEAR(ps->particleCount(), 40, 1);
    // The exhaust's "start lifetime 3, at most 50" of a revving engine.
    ParticleSystem* capped = Smoke(100, 3, 50);
    capped->Play();
    // Two seconds at 100 a second would give 200 particles, and none reaches its lifetime of 3, so
    // only the maximum can hold the count at 50.
    Simulate(capped, 2);
    EXPECT_EQ(capped->particleCount(), 50);
    capped->Stop();
    EXPECT_FALSE(capped->isPlaying());
    EXPECT_TRUE(capped->isAlive()) << "stopped smoke drifts on";
    Simulate(capped, 3.1f);
    EXPECT_EQ(capped->particleCount(), 0);
    EXPECT_FALSE(capped->isAlive());
    // Lowering the maximum drops the extra particles at once.
    ps->SetMaxParticles(10);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST(ParticleSystem, BurstsOneShotsAndWorldSpace) {
    Engine engine;
    ParticleSystem* splash = Smoke(0, 0.5f, 100);
    splash->burst = 30;
    splash->looping = false;
    splash->duration = 0.2f;
    splash->Play();
    EXPECT_EQ(splash->particleCount(), 30);
    // 0.3 seconds lies past the duration of 0.2 but within the lifetime of 0.5, so the first 30
    // particles still live when the second burst makes 60.
    Simulate(splash, 0.3f);
    EXPECT_FALSE(splash->isPlaying()) << "a one-shot ends after its duration";
    splash->Play();
    EXPECT_EQ(splash->particleCount(), 60) << "playing again bursts again";

    ParticleSystem* ps = Smoke(0, 5, 10);
    ps->startSpeed = 0;
    ps->transform()->SetPosition({100, 0, 0});
    ps->Emit(1);
    ps->transform()->SetPosition({0, 0, 0});
    Simulate(ps, 0.5f);
    EXPECT_NEAR(ps->particles()[0].position.x, 100, 1e-3f) << "world-space particles stay where they were emitted";
    ps->gravityModifier = 1;
    float y0 = ps->particles()[0].position.y;
    Simulate(ps, 1);
    EXPECT_LT(ps->particles()[0].position.y, y0 - 4) << "gravity pulls particles down";
}
