/*
 * Lays skid marks under sliding wheels. Each physics step compares every wheel's larger slip,
 * forward or sideways, with the threshold and chains its marks through the index kept in
 * lastMark_.
 */
#include "platform/vehiclephysics/CarDynamics.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/math/Mathf.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/Skidmarks.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(CarDynamics)

void CarDynamics::FixedUpdate() {
    Skidmarks* marks = skidmarks.get();
    Axles* ax = GetComponent<Axles>();
    if (!marks || !ax) return;
    // The indices belong to positions in allWheels, so a change in its size drops them all.
    if (lastMark_.size() != ax->allWheels.size()) lastMark_.assign(ax->allWheels.size(), -1);
    for (size_t i = 0; i < ax->allWheels.size(); ++i) {
        WheelCollider* w = ax->allWheels[i].get();
        WheelHit h;
        float slip = 0;
        if (w && w->GetGroundHit(h)) slip = std::max(std::fabs(h.forwardSlip), std::fabs(h.sidewaysSlip));
        // A slip of 0.4 over a threshold of 0.25 gives a strength of 0.15. Otherwise -1 ends the
        // chain, so the next slide does not continue from the old mark.
        if (slip > skidThreshold)
            lastMark_[i] = marks->AddSkidMark(h.point + h.normal * 0.02f, h.normal,
                                              Mathf::Clamp01(slip - skidThreshold), lastMark_[i]);
        else
            lastMark_[i] = -1;
    }
}

void CarDynamics::Configure(Config& c) {
    c.Read("skidmarks", skidmarks);
    c.Read("skidThreshold", skidThreshold);
}

} // namespace furrow
