/*
 * Hides a marker at once but shows it again late: Unhide only starts a timer, which LateUpdate
 * checks each frame.
 */
#include "vehicles/Point.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"

namespace furrow {

FURROW_COMPONENT(Point)

void Point::Configure(Config& cfg) {
    cfg.Read("to_hide", to_hide);
    cfg.Read("rotable", rotable);
}

void Point::Hide() {
    if (GameObject* m = to_hide.get()) m->SetActive(false);
}

void Point::Unhide() {
    // Each call restarts the wait: calls at 10 s and 12 s bring the marker back just after 15 s.
    last_update = Time::time;
    unhide = true;
}

void Point::LateUpdate() {
    if (Transform* r = rotable.get(); r && r->gameObject()->activeInHierarchy()) {
        Vector3 e = r->eulerAngles();
        r->SetEulerAngles({0, e.y + 1.0f, 0});
    }
    if (unhide && Time::time - last_update > kUnhideDelay) {
        if (GameObject* m = to_hide.get()) m->SetActive(true);
        unhide = false;
    }
}

} // namespace furrow
