#pragma once
// One traffic car. A spawner (AI_Traffic) takes it from the pool "Traffic",
// places it on a waypoint and calls Initiate; from then on it drives itself
// along the road graph with real wheel physics: the navigator (every physics
// step) steers toward the current waypoint and picks the torque by the
// rules of what holds it and what is in front; the controller in the same
// step sets the body's speed, the front wheels' angle and their torque. It
// signals turns, flashes its headlights at oncoming traffic in daylight,
// switches its lights by day and night and goes back to the pool when it is
// too far from the camera or reaches a dead end.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "traffic/TrafficDriver.h"
#include <vector>

namespace furrow {

class AI_Traffic;
class CharacterJoint;
class MeshRenderer;
class WheelCollider;

class AI_Car : public TrafficDriver {
public:
    Ref<AI_Traffic> trafficScript;
    bool isTruck = false;
    bool avarii = false;  // hazard lights, after a touch of the player's vehicle
    bool blinking_left = false, blinking_right = false, stop_blinking = false;
    float last_update_blinkers = 0, last_update_startblinkers = 0;
    bool flashuri = false;  // the headlight flash is running
    float last_update_flashuri = 0, last_update_flashuri2 = 0;
    float last_update_front_triggers = 0;

    // Parts of the template.
    Ref<WheelCollider> wheel_coll_fl, wheel_coll_fr, wheel_coll_rl, wheel_coll_rr;
    Ref<Transform> wheel_fl, wheel_fr;                       // steering pivots
    Ref<Transform> wheel_fl_steerable, wheel_fr_steerable;   // the front wheels that spin
    Ref<Transform> wheel_rl, wheel_rr, wheel_rl2, wheel_rr2;  // rear axle(s)
    Ref<GameObject> farL, farR, poz_spate0, poz_spate1, stop0, stop1;
    std::vector<Ref<GameObject>> blinkers_left, blinkers_right;
    int layermaskFLash = 0;  // layers the flash ray may hit
    Ref<Rigidbody> trailer;
    Ref<CharacterJoint> trailer_joint;
    Ref<Transform> trailer_spawn;
    // Body panels painted with a colour drawn at each life (none: the
    // model keeps its own colours).
    std::vector<Ref<MeshRenderer>> paint;

    // The ten body colours, one drawn with equal chance.
    static Color GetRandomColor();
    static constexpr int kColorCount = 10;
    static Color BodyColor(int index);

    void Initiate(AI_Traffic* spawner, Waypoint* waypoint, Transform* centre, bool truck);
    void Lights(bool on) override;
    void StopLights(bool on);
    // 1 blink right, -1 blink left, 0 stop blinking 3 s from now.
    void TurnSignals(int dir);
    void KillMe() override;
    void AttachTraier(GameObject* trailerObject);

    // What the lamps show now (for probes and tests).
    bool HeadlightsShown() const;
    bool BrakeLightsShown() const;
    bool LeftBlinkersShown() const;
    bool RightBlinkersShown() const;

    void Configure(Config& c) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& c) override;

private:
    void OnBranchDrawn(Waypoint* target) override;
    void OnJunctionTaken() override;
    void Control(float dt);
    void AnimateWheels(float dt, float speed);
    void FlashSequence(float now);
    void FrontCheck(float now);
    void Blinkers(float now);
    void BlinkTo(int dir);
    void ShowBlinkers(bool left, bool right);
    void SetWheels(float steer, float motor, float brake);
    void ReleaseTrailer();
};

} // namespace furrow
