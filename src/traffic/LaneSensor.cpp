/*
 * Tracks the watched colliders inside the trigger and tells the lane after each change; the lane
 * then asks Count for the result. Awake must register the sensor first, or the lane would not
 * include it.
 */
#include "traffic/LaneSensor.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/physics/Collider.h"
#include "traffic/Lane.h"
#include "traffic/TrafficLayers.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(LaneSensor)

void LaneSensor::Configure(Config& c) { c.Read("lane", lane); }

void LaneSensor::Awake() {
    inside_.reserve(8);
    if (Lane* l = lane.get()) l->AddSensor(this);
}

bool LaneSensor::Watched(const Collider& c) {
    return !c.isTrigger() && (c.CompareTag(traffic::kTrafficTag) || c.CompareTag(traffic::kPlayerCarTag));
}

int LaneSensor::Count() const {
    int n = 0;
    for (const auto& r : inside_)
        if (Collider* c = r.get(); c && c->isActiveAndEnabled()) ++n;
    return n;
}

void LaneSensor::OnTriggerEnter(Collider& other) {
    if (!Watched(other)) return;
    std::erase_if(inside_, [](const Ref<Collider>& r) { return !r; });
    // A collider is listed once even if its entry is reported twice, so a single exit removes it.
    if (std::none_of(inside_.begin(), inside_.end(), [&](const Ref<Collider>& r) { return r.get() == &other; }))
        inside_.emplace_back(&other);
    if (Lane* l = lane.get()) l->SensorChanged();
}

void LaneSensor::OnTriggerExit(Collider& other) {
    std::erase_if(inside_, [&](const Ref<Collider>& r) { return !r || r.get() == &other; });
    if (Lane* l = lane.get()) l->SensorChanged();
}

void LaneSensor::OnDisable() {
    // Emptied before the lane is told, so that Count already gives 0.
    inside_.clear();
    if (Lane* l = lane.get()) l->SensorChanged();
}

} // namespace furrow
