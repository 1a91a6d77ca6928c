/*
 * Works out engine volume, engine pitch and skid volume once a frame from the drivetrain, the
 * car's throttle and the ground contacts of the wheels. It plays nothing itself: the results wait
 * in fields for the getters. A missing part gives a quiet default instead of stopping the update.
 */
#include "platform/vehiclephysics/SoundController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/math/Mathf.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/CarController.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(SoundController)

void SoundController::LateUpdate() {
    if (!drivetrain_ || !car_ || !axles_) {
        drivetrain_ = GetComponent<Drivetrain>();
        car_ = GetComponent<CarController>();
        axles_ = GetComponent<Axles>();
    }
    Drivetrain* d = drivetrain_.get();
    CarController* car = car_.get();
    float intensity = interior ? interiorIntensity : exteriorIntensity;
    bool heard = playsounds && d && d->engineRunning();
    float throttle = car ? car->throttle() : 0.0f;
    // A running engine keeps 0.35 of the intensity with the throttle closed and reaches all of it
    // at full throttle.
    engineVolume_ = heard ? intensity * (0.35f + 0.65f * throttle) : 0.0f;
    // Pitch follows rpm even while the volume is 0; 3250 of 6500 rpm gives 1.3 with the default
    // pitches.
    enginePitch_ = d ? Mathf::LerpUnclamped(minPitch, maxPitch, Mathf::Clamp01(d->rpm() / std::max(d->maxRPM, 1.0f)))
                     : minPitch;
    float slip = 0;
    if (Axles* ax = axles_.get())
        for (auto& w : ax->allWheels) {
            WheelHit h;
            if (w && w->GetGroundHit(h)) slip = std::max({slip, std::fabs(h.forwardSlip), std::fabs(h.sidewaysSlip)});
        }
    // Slip up to 0.25 is silent, 0.625 gives half volume, and 1 or more gives full.
    skidVolume_ = playsounds ? intensity * Mathf::Clamp01((slip - 0.25f) / 0.75f) : 0.0f;
}

void SoundController::Configure(Config& c) {
    c.Read("playsounds", playsounds);
    c.Read("interiorIntensity", interiorIntensity);
    c.Read("exteriorIntensity", exteriorIntensity);
    c.Read("minPitch", minPitch);
    c.Read("maxPitch", maxPitch);
}

} // namespace furrow
