/*
 * Turns driver input into wheel and drivetrain commands in two stages. Update runs per frame: it
 * asks GetInput, smooths the answers into member values and passes clutch, starter and gear
 * requests to the drivetrain. FixedUpdate runs per physics step: it applies the smoothed values to
 * the wheels and hands the powered ones to the drivetrain, which sets their motor torque.
 */
#include "platform/vehiclephysics/CarController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(CarController)

namespace {

// Follows target: at 1/response per second moving away from rest, at
// 1/release per second on the way back (0: at once).
float Follow(float current, float target, float response, float release, float dt) {
    if (dt <= 0) return current;
    // From 0.2 to 0.8 is away and uses response; from 0.8 to 0.2 uses release. Starting at 0
    // counts as away, since the product is 0.
    bool away = std::fabs(target) > std::fabs(current) && target * current >= 0;
    float time = away ? response : release;
    if (time <= 0) return target;
    // Crossing over: back to rest first, then out the other side with what
    // is left of the frame.
    if (!away && target * current < 0) {
        // From 0.5 towards -1 with a release of 0.2 s, rest is 0.1 s off. A 0.02 s frame gives
        // 0.4; a 0.12 s frame reaches rest and spends the last 0.02 s on the response. The nested
        // call starts at 0, so it cannot cross over again.
        float toRest = std::fabs(current) * time;
        if (toRest >= dt) return Mathf::MoveTowards(current, 0, dt / time);
        return Follow(0, target, response, release, dt - toRest);
    }
    return Mathf::MoveTowards(current, target, dt / time);
}

} // namespace

void CarController::Bind() const {
    // While any part is missing, each call looks again, so one added later is still found.
    if (bound_ && drivetrain_ && axles_ && body_) return;
    drivetrain_ = GetComponent<Drivetrain>();
    axles_ = GetComponent<Axles>();
    body_ = GetComponentInParent<Rigidbody>();
    bound_ = true;
}

Drivetrain* CarController::drivetrain() const {
    Bind();
    return drivetrain_.get();
}

Axles* CarController::axles() const {
    Bind();
    return axles_.get();
}

Rigidbody* CarController::body() const {
    Bind();
    return body_.get();
}

void CarController::GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput,
                             float& clutchInput, bool& startEngineInput, int& targetGear) {
    throttleInput = brakeInput = steerInput = handbrakeInput = clutchInput = 0;
    startEngineInput = false;
    if (Drivetrain* d = drivetrain()) targetGear = d->gear();
}

void CarController::Update() {
    Drivetrain* d = drivetrain();
    float thr = 0, brk = 0, steer = 0, hand = 0, clutch = 0;
    bool start = false;
    // Preset so that an override of GetInput that leaves some outputs alone gives no input and the
    // current gear for them.
    int target = d ? d->gear() : 1;
    GetInput(thr, brk, steer, hand, clutch, start, target);
    float dt = Time::deltaTime;
    steerTarget_ = Mathf::Clamp(steer, -1.0f, 1.0f);
    throttleTarget_ = Mathf::Clamp01(thr);
    brakeTarget_ = Mathf::Clamp01(brk);
    steering_ = Follow(steering_, steerTarget_, steerResponseTime, steerReleaseTime, dt);
    throttle_ = Follow(throttle_, throttleTarget_, throttleResponseTime, throttleReleaseTime, dt);
    brake_ = Follow(brake_, brakeTarget_, brakeResponseTime, brakeReleaseTime, dt);
    handbrake_ = Mathf::Clamp01(hand);
    clutchInput_ = Follow(clutchInput_, Mathf::Clamp01(clutch), 0, clutchReleaseTime, dt);
    if (!d) return;
    d->clutchPedal = clutchInput_;
    d->SetStarter(start);
    // A request made during a shift is not queued; it takes effect only if GetInput still asks for
    // that gear once the shift is over.
    if (target != d->gear() && !d->shifting()) d->Shift(target);
}

float CarController::SteeringShare(float speed) const {
    Axles* ax = axles();
    if (corneringLimit <= 0 || !ax) return 1;
    // Measured once and kept: -1 is not measured yet, 0 means a left wheel was missing, which
    // leaves the steering unlimited.
    if (wheelbase_ < 0) {
        const WheelCollider* f = ax->frontAxle.leftWheel.get();
        const WheelCollider* r = ax->rearAxle.leftWheel.get();
        wheelbase_ = f && r ? Vector3::Distance(f->transform()->TransformPoint(f->center),
                                                r->transform()->TransformPoint(r->center))
                            : 0.0f;
    }
    if (wheelbase_ <= 0) return 1;
    // Curvature at full lock (front and rear steering add up) against the
    // curvature the limit allows at this speed.
    const float full = (std::tan(std::fabs(ax->frontAxle.maxSteeringAngle) * Mathf::Deg2Rad) +
                        std::tan(std::fabs(ax->rearAxle.maxSteeringAngle) * Mathf::Deg2Rad)) / wheelbase_;
    // With a limit of 8, a 2.5 m wheelbase and 35 degrees in front only, full is 0.28. At 20 m/s
    // allowed is 8 / 400 = 0.02, a share of about 0.07; at 5 m/s it is 0.32 and full lock stays.
    // The floor avoids dividing by zero at a standstill.
    const float allowed = corneringLimit / std::max(speed * speed, 1e-3f);
    return full > allowed ? allowed / full : 1.0f;
}

void CarController::FixedUpdate() {
    Axles* ax = axles();
    // axles() above has already run Bind, so body_ and drivetrain_ can be read directly from here
    // on.
    Rigidbody* rb = body_.get();
    if (!ax || !rb) return;
    drivenCount_ = 0;
    const float forward = Vector3::Dot(rb->velocity(), rb->transform()->forward());
    const float steer = steering_ * SteeringShare(std::fabs(forward));
    ax->ForEachAxle([&](Axle& a) {
        for (WheelCollider* w : {a.leftWheel.get(), a.rightWheel.get()}) {
            if (!w) continue;
            w->steerAngle = steer * a.maxSteeringAngle;
            w->brakeTorque = brake_ * a.brakeFrictionTorque + handbrake_ * a.handbrakeFrictionTorque;
            // Powered wheels are only collected here; their torque is written below. Those beyond
            // the array's 16 places get none.
            if (a.powered && drivenCount_ < static_cast<int>(std::size(driven_))) driven_[drivenCount_++] = w;
            else w->motorTorque = 0;
        }
    });
    if (Drivetrain* d = drivetrain_.get()) {
        d->Step(Time::fixedDeltaTime, throttle_, std::span<WheelCollider* const>(driven_, static_cast<size_t>(drivenCount_)),
                forward);
    } else {
        for (int i = 0; i < drivenCount_; ++i) driven_[i]->motorTorque = 0;
    }
}

void CarController::ReleaseWheels() {
    // Reads the reference without Bind: if no axles were ever found, this controller has set no
    // wheel. Steering angles stay as they are.
    Axles* ax = axles_.get();
    if (!ax) return;
    ax->ForEachAxle([](Axle& a) {
        for (WheelCollider* w : {a.leftWheel.get(), a.rightWheel.get()})
            if (w) {
                w->motorTorque = 0;
                w->brakeTorque = 0;
            }
    });
}

void CarController::OnDisable() { ReleaseWheels(); }

void CarController::Configure(Config& c) {
    c.Read("steerResponseTime", steerResponseTime);
    c.Read("steerReleaseTime", steerReleaseTime);
    c.Read("throttleResponseTime", throttleResponseTime);
    c.Read("throttleReleaseTime", throttleReleaseTime);
    c.Read("brakeResponseTime", brakeResponseTime);
    c.Read("brakeReleaseTime", brakeReleaseTime);
    c.Read("clutchReleaseTime", clutchReleaseTime);
    c.Read("corneringLimit", corneringLimit);
    // Written as a negated range so that NaN is reported too.
    if (!(corneringLimit >= 0 && corneringLimit <= 100)) c.Error("corneringLimit: expected 0 to 100 m/s^2");
}

} // namespace furrow
