/*
 * Turns finger movement into a wheel angle and that angle into the steer value of the current
 * vehicle's controller. The button's listeners only record whether the wheel is held and where the
 * finger is; Update does the turning, the spring back, the steering and the drawing. Start must
 * have found the wheel's centre before a press can be measured against it.
 */
#include "vehicles/UISteeringWheel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISprite.h"
#include "session/Session.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"

namespace furrow {

FURROW_COMPONENT(UISteeringWheel)

void UISteeringWheel::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("maxAngle", maxAngle);
    cfg.Read("wheelFreeSpeed", wheelFreeSpeed);
    cfg.Read("centerDeadZoneRadius", centerDeadZoneRadius);
    cfg.Read("defaultAlpha", defaultAlpha);
    cfg.Read("activeAlpha", activeAlpha);
    cfg.Read("Interactable", Interactable);
}

void UISteeringWheel::Awake() {
    // The wheel's button reports the finger going down, moving and lifting.
    if (UIButton* b = GetComponent<UIButton>()) {
        b->AddPressListener([this](bool down) {
            if (down) OnPress(true);
            else OnDragEnd();
        });
        b->AddDragListener([this](Vector2) { OnDrag(); });
    }
}

void UISteeringWheel::Start() {
    wheelRect = transform();
    if (UIRect* r = GetComponent<UIRect>()) wheelCenter = r->screenRect().center();
    sprite = GetComponent<UISprite>();
    if (UISprite* s = sprite.get()) col = s->color;
}

// The result runs from 0 (up) to 180 (down) and is the same on the left and right, so Update needs
// the finger's side to know the direction of a turn. A finger exactly on the centre gives 0.
float UISteeringWheel::FingerAngle(Vector2 finger) const {
    Vector2 d = finger - wheelCenter;
    float len = d.magnitude();
    if (len <= 0) return 0;
    float c = Mathf::Clamp(d.y / len, -1.0f, 1.0f);  // against the screen's up (0, 1)
    return std::acos(c) * Mathf::Rad2Deg;
}

// Keeps to the followed finger while it is among the touches, otherwise takes up the nearest one.
// With no touches it returns false and leaves out as it was.
bool UISteeringWheel::LastTouchPosition(Vector2& out) {
    const int n = Input::touchCount();
    if (n == 0) return false;
    int best = -1;
    float bestDist = 0;
    for (int i = 0; i < n; ++i) {
        const Touch& t = Input::GetTouch(i);
        if (t.fingerId == fingerId_) {
            out = t.position;
            return true;
        }
        float d = (t.position - wheelCenter).sqrMagnitude();
        if (best < 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    const Touch& t = Input::GetTouch(best);
    fingerId_ = t.fingerId;
    out = t.position;
    return true;
}

void UISteeringWheel::OnPress(bool pressed) {
    if (!pressed) return;
    isHold = true;
    fingerId_ = -1;
    LastTouchPosition(touchPos);
    // Starting from the finger's present angle makes the first difference in Update count only
    // movement since the press, so the wheel doesn't jump to the finger.
    wheelTempAngle = FingerAngle(touchPos);
}

void UISteeringWheel::OnDrag() { LastTouchPosition(touchPos); }

void UISteeringWheel::OnDragEnd() {
    isHold = false;
    fingerId_ = -1;
}

void UISteeringWheel::Update() {
    if (!isHold) {
        col.a = defaultAlpha;
        if (!Mathf::Approximately(wheelAngle, 0)) {
            // The last step goes straight to zero, as a full one would overshoot and swing about
            // the centre. At 10 per frame, 25 goes to 15, 5 and then 0.
            if (Mathf::Abs(wheelAngle) < wheelFreeSpeed) {
                wheelAngle = 0;
                return;
            }
            wheelAngle += wheelAngle > 0 ? -wheelFreeSpeed : wheelFreeSpeed;
        }
    } else if (Interactable) {
        col.a = activeAlpha;
        wheelNewAngle = FingerAngle(touchPos);
        if ((touchPos - wheelCenter).magnitude() > centerDeadZoneRadius) {
            const float d = wheelNewAngle - wheelTempAngle;
            // Clockwise movement raises the angle right of the centre and lowers it on the left,
            // hence the opposite signs: 80 to 90 on the right and 90 to 80 on the left both add
            // 10.
            if (touchPos.x > wheelCenter.x) wheelAngle += d;
            else wheelAngle -= d;
        }
        wheelAngle = Mathf::Clamp(wheelAngle, -maxAngle, maxAngle);
        // Updated inside the dead zone too, so that a finger leaving it doesn't add the whole turn
        // made within.
        wheelTempAngle = wheelNewAngle;
    }

    Session* m = main.get();
    Vehicle* v = m ? m->CurrentVehicle() : nullptr;
    if (VehicleController* vc = v ? v->vehicleController.get() : nullptr) {
        // Half of maxAngle at a speed of 60 gives 0.5 * 0.8 = 0.4.
        const float r = maxAngle != 0 ? wheelAngle / maxAngle : 0.0f;
        const float speed = vc->vehicleSpeed;
        float factor = 1.0f;
        if (speed >= 80) factor = 0.7f;
        else if (speed >= 50) factor = 0.8f;
        else if (speed >= 25) factor = 0.9f;
        vc->steer = r * factor;
    }

    if (UISprite* s = sprite.get()) s->SetColor(col);
    if (Transform* t = wheelRect.get()) t->SetLocalEulerAngles(Vector3{0, 0, -wheelAngle});
}

} // namespace furrow
