#include "traffic/CedeazaTrecerea.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "traffic/TrafficDriver.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(CedeazaTrecerea)

void CedeazaTrecerea::Configure(Config& c) {
    c.Read("isBusy", isBusy);
    c.Read("control_trigger", control_trigger);
    c.Read("check_interval", check_interval);
}

void CedeazaTrecerea::Awake() {
    traffic_cars.clear();
    traffic_cars.reserve(16);
}

void CedeazaTrecerea::CarEntered(TrafficDriver* car) {
    if (!car) return;
    isBusy = true;
    for (const Ref<TrafficDriver>& r : traffic_cars)
        if (r.get() == car) return;
    traffic_cars.emplace_back(car);
}

void CedeazaTrecerea::Check() {
    const BoxCollider* box = control_trigger.get();
    // A driver that went back to the pool, or has left the box, no longer
    // counts. Its body counts, not its middle: a car just in (its nose in
    // the box, its middle not yet) is in.
    std::erase_if(traffic_cars, [&](const Ref<TrafficDriver>& r) {
        TrafficDriver* d = r.get();
        if (!d || !d->go || !box) return true;
        const Collider* body = d->Body();
        return body ? !body->bounds().Intersects(box->bounds()) : !box->bounds().Contains(d->transform()->position());
    });
    cars_inside = static_cast<int>(traffic_cars.size());
    if (cars_inside == 0) isBusy = false;
}

void CedeazaTrecerea::LateUpdate() {
    if (Time::time - last_update_check < check_interval) return;
    last_update_check = Time::time;
    Check();
}

} // namespace furrow
