/*
 * Holds the occupied flag of a lane, worked out from the sensors registered with it.
 */
#include "traffic/Lane.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "traffic/LaneSensor.h"

namespace furrow {

FURROW_COMPONENT(Lane)
FURROW_COMPONENT(CheckLane)

void Lane::Configure(Config& c) { c.Read("occupied", occupied); }

void Lane::AddSensor(LaneSensor* s) {
    for (auto& r : sensors_)
        if (r.get() == s) return;
    sensors_.emplace_back(s);
}

void Lane::SensorChanged() {
    // Recomputed over all sensors, so one that empties cannot free the lane while another still
    // holds a body.
    bool any = false;
    for (auto& r : sensors_)
        if (LaneSensor* s = r.get()) any = any || s->Count() > 0;
    occupied = any;
}

void CheckLane::Configure(Config& c) { c.Read("lane", lane); }

} // namespace furrow
