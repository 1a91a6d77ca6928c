/*
 * Turns the light state kept on Vehicle into lamp switching, on the vehicle's own lamp lists and
 * the matching lamps of the implement behind it. Commands such as TurnSignals and Headlights
 * change that state; the per-frame steps compare it with brake, gear, clock and heading. For the
 * self-cancel, TurnSignals stores the heading, UpdateIndicators notices the turn and stamps the
 * time, and CancelAfterTurn ends the signal after the delay.
 */
#include "vehicles/VehicleLights.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/scene/Light.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "vehicles/Implement.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleLight.h"
#include "vehicles/VehicleParts.h"

namespace furrow {

namespace {
constexpr float kBlinkDark = 0.65f;  // seconds of each blink cycle with the lamps dark
constexpr float kBlinkPeriod = 1.0f;
using P = VehicleParts;
} // namespace

void VehicleLights::SetLights(const std::vector<Ref<VehicleLight>>& lights, bool on) {
    for (const Ref<VehicleLight>& l : lights)
        if (VehicleLight* v = l.get()) v->TurnLight(on);
}

// The member pointer picks which of the implement's lamps to switch. With no trailer, a header or
// an empty lamp slot, nothing happens.
void VehicleLights::SetImplementLight(const Ref<VehicleLight> Implement::*light, bool on) {
    Implement* t = v_.trailer.get();
    if (!t || t->isHeader) return;
    if (VehicleLight* l = (t->*light).get()) l->TurnLight(on);
}

// Sides -1 and 1 switch lamps only, so UpdateIndicators can pass false for the dark part of a
// blink without ending the signal. Direction 0 ignores b and clears both flags too.
void VehicleLights::Blinkers(int dir, bool b) {
    switch (dir) {
    case -1:
        SetLights(v_.blinkers_left, b);
        SetImplementLight(&Implement::blinkers_left, b);
        break;
    case 1:
        SetLights(v_.blinkers_right, b);
        SetImplementLight(&Implement::blinkers_right, b);
        break;
    case 0:
        SetLights(v_.blinkers_left, false);
        SetLights(v_.blinkers_right, false);
        SetImplementLight(&Implement::blinkers_left, false);
        SetImplementLight(&Implement::blinkers_right, false);
        v_.leftBlinkers = false;
        v_.rightBlinkers = false;
        break;
    default:
        break;
    }
}

void VehicleLights::TurnSignals(int dir) {
    // Hazards is a toggle, so this call switches them off before the signal is set.
    if (v_.hazards) Hazards();
    if (dir == 1) {
        Blinkers(-1, false);
        v_.leftBlinkers = false;
        v_.rightBlinkers = true;
        v_.y_blink_angles = v_.Heading();
    } else if (dir == 0) {
        Blinkers(0, false);
    } else if (dir == -1) {
        Blinkers(1, false);
        v_.leftBlinkers = true;
        v_.rightBlinkers = false;
        v_.y_blink_angles = v_.Heading();
    }
    // A cancel pending for the signal that was on must not switch off the
    // one set now: the new signal measures its turn from here.
    v_.reset_blinker = false;
    if (v_.leftBlinkers || v_.rightBlinkers) P::PlayOnce(v_.sound_blink);
    else P::Stop(v_.sound_blink);
}

// Hazards replace a running turn signal: it is cancelled first, which also stops the sound, and
// the toggle then starts it again.
void VehicleLights::Hazards() {
    if (v_.leftBlinkers || v_.rightBlinkers) {
        const bool was = v_.hazards;
        v_.hazards = false;  // TurnSignals must not come back here
        TurnSignals(0);
        v_.hazards = was;
    }
    v_.hazards = !v_.hazards;
    if (v_.hazards) P::PlayOnce(v_.sound_blink);
    else P::Stop(v_.sound_blink);
}

void VehicleLights::HazardLights(bool on) {
    SetLights(v_.blinkers_left, on);
    SetLights(v_.blinkers_right, on);
}

void VehicleLights::SetProjector(bool on, float pitch, float farClip) {
    GameObject* p = v_.projection_light.get();
    if (!p) return;
    p->SetActive(on);
    if (!on) return;
    Transform* t = p->transform();
    Vector3 e = t->localEulerAngles();
    t->SetLocalEulerAngles(Vector3{pitch, e.y, e.z});
    if (Light* l = p->GetComponent<Light>()) l->range = farClip;
}

void VehicleLights::Headlights(int phase) {
    switch (phase) {
    case 0:
        SetProjector(false, 0, 0);
        SetLights(v_.low_beam, false);
        SetLights(v_.high_beam, false);
        SetImplementLight(&Implement::pozitii_spate, false);
        break;
    case 1:
        SetProjector(true, 10, 15);
        SetLights(v_.low_beam, true);
        SetLights(v_.high_beam, false);
        SetImplementLight(&Implement::pozitii_spate, true);
        break;
    case 2:
        SetProjector(true, 5, 50);
        // When the switch steps from 1 to 2, the low beams and the implement's lamps stay lit from
        // phase 1.
        SetLights(v_.high_beam, true);
        break;
    default:
        break;
    }
    v_.headlight_phase = phase;
}

int VehicleLights::HeadlightSwitch() {
    switch (v_.headlight_phase) {
    case 0: Headlights(1); break;
    case 1: Headlights(2); break;
    case 2: Headlights(0); break;
    default: break;
    }
    return v_.headlight_phase;
}

// Shows the other beam without writing headlight_phase, so that release can restore from it: in
// phase 0 the high beam lights up, and Headlights(0) puts it out again.
void VehicleLights::Blitz(bool on) {
    if (!on) {
        Headlights(v_.headlight_phase);
        return;
    }
    if (v_.headlight_phase == 2) {
        SetProjector(true, 10, 15);
        SetLights(v_.low_beam, true);
    } else {
        SetProjector(true, 5, 50);
        SetLights(v_.high_beam, true);
    }
}

void VehicleLights::RearLights(bool on) {
    SetLights(v_.rear_lights, on);
    SetImplementLight(&Implement::rear_lights, on);
}

void VehicleLights::StopLights(bool on) {
    v_.brakelights = on;
    SetLights(v_.stops, on);
    SetImplementLight(&Implement::stops, on);
}

void VehicleLights::UpdateIndicators() {
    const float now = Time::time;
    const float t = now - v_.last_update_blinkers;
    // With the last stamp at 10.0, a call at 10.5 is dark and one at 10.7 lit; at 11.0 it is still
    // lit but the stamp moves, so the next cycle starts dark.
    const bool lit = t >= kBlinkDark;
    if (v_.hazards) {
        HazardLights(!v_.leftBlinkers && !v_.rightBlinkers ? lit : false);
    } else if (v_.leftBlinkers || v_.rightBlinkers) {
        // Stamped once per signal: without the reset_blinker check, every frame past the angle
        // would renew the time and hold off the cancel. Steering back does not withdraw it.
        if (!v_.reset_blinker && Mathf::Abs(Mathf::DeltaAngle(v_.Heading(), v_.y_blink_angles)) > Vehicle::kBlinkerCancelAngle) {
            v_.blinker_time_off = now;
            v_.reset_blinker = true;
        }
        if (v_.leftBlinkers) Blinkers(-1, lit);
        else Blinkers(1, lit);
    } else {
        HazardLights(false);
    }
    if (t >= kBlinkPeriod) v_.last_update_blinkers = now;
}


void VehicleLights::FollowBrake() {
    const VehicleController* vc = v_.vehicleController.get();
    const float brake = vc ? vc->brakeValue : 0.0f;
    // The brakelights flag limits this to the moment the brake crosses 0.05, so holding it does
    // not end cruise control again each frame. A missing controller counts as no braking.
    if (brake > 0.05f && !v_.brakelights) {
        StopLights(true);
        v_.CruiseControl(false);
    } else if (brake <= 0.05f && v_.brakelights) {
        StopLights(false);
    }
}

void VehicleLights::FollowReverseGear() {
    VehicleController* vc = v_.vehicleController.get();
    const Drivetrain* d = vc ? vc->drivetrain() : nullptr;
    // Gear 0 is reverse. A missing controller or drivetrain reads as 1, so lit reversing lights go
    // out.
    const int gear = d ? d->gear() : 1;
    if (gear == 0 && !v_.rearlights) {
        RearLights(true);
        v_.rearlights = true;
    } else if (gear != 0 && v_.rearlights) {
        RearLights(false);
        v_.rearlights = false;
    }
}

void VehicleLights::CancelAfterTurn() {
    if (v_.reset_blinker && Time::time - v_.blinker_time_off > Vehicle::kBlinkerCancelDelay) {
        TurnSignals(0);
        v_.reset_blinker = false;
    }
}

} // namespace furrow
