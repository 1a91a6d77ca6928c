// Counts heap allocations made while the engine runs frames in steady state.
// This program replaces the global operator new, so it lives on its own.
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "support/AllocationCounter.h"

using namespace furrow;

namespace {
struct Worker : Behaviour {
    float acc = 0;
    int ticks = 0;
    void FixedUpdate() override { acc += Time::fixedDeltaTime; }
    void Update() override { transform()->SetPosition({acc, 0, 0}); }
    void LateUpdate() override { ++ticks; }
    Routine Pulse() {
        for (;;) {
            co_await WaitSeconds{0.1f};
            ++ticks;
            co_await NextFrame{};
        }
    }
};
} // namespace

TEST(SteadyState, FramesAllocateNothing) {
    Engine engine;
    std::vector<Worker*> workers;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("w");
        GameObject::Create("child", go->transform());
        workers.push_back(go->AddComponent<Worker>());
    }
    for (int i = 0; i < 50; ++i) workers[static_cast<size_t>(i)]->StartRoutine(workers[static_cast<size_t>(i)]->Pulse());
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);  // warm up: starts, first routine waits
    long before = g_allocations.load();
    for (int i = 0; i < 300; ++i) engine.Tick(1.0f / 60);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(workers[0]->ticks, 300);
}
