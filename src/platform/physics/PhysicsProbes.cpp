// What a scenario reads of the physics world: how many wheels did their work
// in the last step and how many bodies that move on their own are awake
// (machines standing still fall asleep and cost nothing).
#include "platform/core/ScenarioProbes.h"
#include "platform/physics/PhysicsWorld.h"

namespace furrow {

namespace {

template <typename F> std::optional<ProbeValue> OfWorld(F f) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return std::nullopt;
    return ProbeValue{static_cast<double>(f(w->stats()))};
}

} // namespace

FURROW_PROBE("physics.active_wheels", [] { return OfWorld([](const PhysicsWorld::Stats& s) { return s.activeWheels; }); })
FURROW_PROBE("physics.awake_bodies", [] { return OfWorld([](const PhysicsWorld::Stats& s) { return s.awakeBodies; }); })

} // namespace furrow
