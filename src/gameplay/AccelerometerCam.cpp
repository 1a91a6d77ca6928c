#include "gameplay/AccelerometerCam.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

namespace furrow {

FURROW_COMPONENT(AccelerometerCam)

namespace {
// Euler angles come back in 0..360; the lean works on -180..180 so that a
// small pitch below the horizon eases back up instead of the long way round.
float Signed(float a) { return a > 180 ? a - 360 : a; }
} // namespace

void AccelerometerCam::LateUpdate() {
    Vector3 e = transform()->localEulerAngles();
    e.x = Signed(e.x);
    e.y = Signed(e.y);
    Vector3 a = Input::acceleration();
    float k = Mathf::Clamp01(Time::deltaTime * 2.5f);
    transform()->SetLocalEulerAngles({e.x + (a.y * 4 + 12 - e.x) * k, e.y + (a.x * -5 + 60 - e.y) * k, 0});
}

} // namespace furrow
