#pragma once
// A node of the road graph the traffic drives along. The graph is directed:
// a driver only ever moves from a node to one of its successors; a node
// without successors is a dead end. Reaching a node with a zone flag
// switches the driver's speed zone. Some nodes have ways on that only bikes
// take (through a yard's gate): `bikes_next`, after the common ones.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class Waypoint : public Component {
public:
    std::vector<Ref<Waypoint>> waypoints_next;
    std::vector<Ref<Waypoint>> bikes_next;  // ways on for bikes only
    bool is_intersection = false;   // a junction: the driver picks one successor
    bool normal_speed_start = false;
    bool low_speed_start = false;
    bool highway_start = false;     // also widens the spawn clearance

    // Successor i, null past the end or when it is gone.
    Waypoint* Next(size_t i = 0) const { return i < waypoints_next.size() ? waypoints_next[i].get() : nullptr; }
    int NextCount() const { return static_cast<int>(waypoints_next.size()); }
    // The same counting the bikes' own ways too (after the common ones).
    Waypoint* Next(size_t i, bool bike) const {
        if (i < waypoints_next.size() || !bike) return Next(i);
        i -= waypoints_next.size();
        return i < bikes_next.size() ? bikes_next[i].get() : nullptr;
    }
    int NextCount(bool bike) const { return NextCount() + (bike ? static_cast<int>(bikes_next.size()) : 0); }
    // No successor to drive to (none listed, or the first one gone).
    bool IsDeadEnd() const { return Next(0) == nullptr; }
    // The zone this node switches to: 0 normal, 1 slow, 2 highway; -1 none.
    int Zone() const { return normal_speed_start ? 0 : low_speed_start ? 1 : highway_start ? 2 : -1; }

    void Configure(Config& c) override;
};

} // namespace furrow
