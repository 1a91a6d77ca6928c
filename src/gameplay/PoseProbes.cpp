// Where the vehicles and machines stand and how they face, and what the
// HUD's labels show:
//   current.x|y|z|yaw|up (so also vehicle[I].*), machine[I].x|y|z|yaw|up:
//   x, y, z the position in metres; yaw the heading of the forward axis in
//   degrees in [0, 360), 0 along +z, 90 along +x, clockwise seen from above
//   (the yaw `teleport` takes); up the world-up component of the up axis (1
//   upright, 0 on its side, -1 on its roof).
//   label.NAME: the text the label of the object of that name holds (shown
//   or not; shown.NAME says whether it is on screen).
#include "fieldwork/Trailer.h"
#include "gameplay/MainGameplay.h"
#include "gameplay/ProbedVehicle.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/ui/UILabel.h"
#include "vehicles/Vehicle.h"
#include <cmath>
#include <numbers>

namespace furrow {

namespace {

enum class Pose { X, Y, Z, Yaw, Up };

std::optional<ProbeValue> PoseOf(const Component* c, Pose p) {
    if (!c) return std::nullopt;
    const Transform& t = *c->transform();
    Vector3 at = t.position();
    switch (p) {
    case Pose::X: return ProbeValue{static_cast<double>(at.x)};
    case Pose::Y: return ProbeValue{static_cast<double>(at.y)};
    case Pose::Z: return ProbeValue{static_cast<double>(at.z)};
    case Pose::Up: return ProbeValue{static_cast<double>(t.up().y)};
    case Pose::Yaw: break;
    }
    Vector3 f = t.forward();
    double yaw = std::atan2(static_cast<double>(f.x), static_cast<double>(f.z)) * 180.0 / std::numbers::pi;
    if (yaw < 0) yaw += 360.0;
    return ProbeValue{yaw >= 360.0 ? 0.0 : yaw};
}

const Trailer* Machine(int i) {
    MainGameplay* m = MainGameplay::Find();
    if (!m || i < 0 || static_cast<size_t>(i) >= m->machineries.size()) return nullptr;
    return m->machineries[static_cast<size_t>(i)].get();
}

const bool kPoseProbes = [] {
    const std::pair<const char*, Pose> names[] = {
        {"x", Pose::X}, {"y", Pose::Y}, {"z", Pose::Z}, {"yaw", Pose::Yaw}, {"up", Pose::Up}};
    for (const auto& entry : names) {
        const char* name = entry.first;
        const Pose pose = entry.second;  // a plain variable: clang 14 captures no structured binding
        ScenarioProbes::Register(std::string("current.") + name, [pose] { return PoseOf(ProbedVehicle::Get(), pose); });
        ScenarioProbes::RegisterIndexed(std::string("machine[].") + name,
                                        [pose](int i) { return PoseOf(Machine(i), pose); });
    }
    return true;
}();

// machine[I].anim: the state its animator is in or fading into (a grain
// trailer's bed "down", "unload", "return"; a plough's shares "raised",
// "lower", "raise"); machine[I].tip: how far the animated part is turned
// about its x axis, in degrees (a trailer's bed tips up to 40).
const bool kAnimProbes = [] {
    ScenarioProbes::RegisterIndexed("machine[].anim", [](int i) -> std::optional<ProbeValue> {
        const Trailer* t = Machine(i);
        const Animator* a = t ? t->animator.get() : nullptr;
        if (!a) return std::nullopt;
        return ProbeValue{a->currentState()};
    });
    ScenarioProbes::RegisterIndexed("machine[].tip", [](int i) -> std::optional<ProbeValue> {
        const Trailer* t = Machine(i);
        const Animator* a = t ? t->animator.get() : nullptr;
        if (!a) return std::nullopt;
        float x = a->transform()->localEulerAngles().x;
        return ProbeValue{static_cast<double>(x > 180 ? 360 - x : -x)};
    });
    return true;
}();

} // namespace

FURROW_PROBE_PREFIX("label.", [](std::string_view name) -> std::optional<ProbeValue> {
    Engine* e = Engine::Current();
    if (!e) return std::nullopt;
    for (GameObject* go : e->objects())
        if (go->name() == name)
            if (const UILabel* l = go->GetComponent<UILabel>()) return ProbeValue{l->text()};
    return std::nullopt;
})

} // namespace furrow
