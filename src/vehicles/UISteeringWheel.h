#pragma once
// The on-screen steering wheel: a finger turns it about its centre (up to
// maxAngle either way), a released wheel springs back to the centre, and
// every frame it steers the driven vehicle, less at higher speeds.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace furrow {

class Session;
class UIButton;
class UISprite;

class UISteeringWheel : public Behaviour {
public:
    Ref<Session> main;
    float maxAngle = 500;
    float wheelFreeSpeed = 10;        // degrees per frame back to the centre
    float centerDeadZoneRadius = 5;   // pixels
    float defaultAlpha = 0.5f;
    float activeAlpha = 1;
    bool Interactable = true;

    float wheelAngle = 0;      // degrees, positive clockwise
    float wheelTempAngle = 0;
    float wheelNewAngle = 0;
    bool isHold = false;
    Vector2 wheelCenter{};
    Vector2 touchPos{};
    Ref<Transform> wheelRect;
    Color col = Color::white();
    Ref<UISprite> sprite;

    // What the UI toolkit tells the wheel.
    void OnPress(bool pressed);
    void OnDrag();
    void OnDragEnd();

    // Angle in degrees between the screen's up and the centre-to-finger line.
    float FingerAngle(Vector2 finger) const;

    void Configure(Config& cfg) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Where the finger holding the wheel is (the nearest touch to the centre
    // when none is followed yet).
    bool LastTouchPosition(Vector2& out);
    int fingerId_ = -1;
};

} // namespace furrow
