// Raising an event allocates nothing, however many listeners hear it. This
// program replaces the global operator new, so it lives on its own.
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

using namespace furrow;

namespace {
struct Hearer : Behaviour {
    float total = 0;
    void OnCrash(const VehicleCrashed& c) { total += c.strength; }
};
} // namespace

TEST(EventsSteadyState, RaisingAllocatesNothing) {
    Engine engine;
    std::vector<Hearer*> hearers;
    for (int i = 0; i < 8; ++i) {
        hearers.push_back(GameObject::Create("H")->AddComponent<Hearer>());
        Events<VehicleCrashed>::Subscribe<&Hearer::OnCrash>(hearers.back());
    }
    const long before = g_allocations.load();
    for (int i = 0; i < 1000; ++i) Events<VehicleCrashed>::Raise({nullptr, 1.0f});
    EXPECT_EQ(g_allocations.load() - before, 0);
    for (Hearer* h : hearers) EXPECT_FLOAT_EQ(h->total, 1000.0f);
}
