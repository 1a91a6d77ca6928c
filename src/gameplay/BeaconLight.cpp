#include "gameplay/BeaconLight.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace furrow {

FURROW_COMPONENT(BeaconLight)

void BeaconLight::Awake() {
    reflektor = transform()->Find("reflektor");
    angle = 0;
}

void BeaconLight::Update() {
    angle += Time::deltaTime * 450;
    // Kept within a turn so that a lamp left on for hours turns as smoothly.
    if (angle >= 360) angle -= 360 * static_cast<float>(static_cast<int>(angle / 360));
    if (Transform* r = reflektor.get()) r->SetLocalEulerAngles({0, angle, 0});
}

} // namespace furrow
