/*
 * Reads a road node's links and flags from its config, unchecked: a listed successor may be null,
 * so NextCount can exceed what Next yields.
 */
#include "traffic/Waypoint.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Waypoint)

void Waypoint::Configure(Config& c) {
    c.Read("waypoints_next", waypoints_next);
    c.Read("bikes_next", bikes_next);
    c.Read("is_intersection", is_intersection);
    c.Read("normal_speed_start", normal_speed_start);
    c.Read("low_speed_start", low_speed_start);
    c.Read("highway_start", highway_start);
}

} // namespace furrow
