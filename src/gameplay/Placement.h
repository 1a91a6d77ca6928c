#pragma once
// Putting machines down without touching one another. A machine's footprint
// is the world box around the solid colliders of its body (a point at its
// place when it has none); two footprints keep a gap, measured between the
// boxes. Purchases and rescues move a machine along a list of places and
// keep the first where it stands clear of every other one by kClearance.
#include "platform/physics/Bounds.h"
#include <span>
#include <vector>

namespace furrow {

class Component;
struct Quaternion;
struct Vector3;

class Placement {
public:
    // What a placed machine keeps clear of every other, in metres.
    static constexpr float kClearance = 2.0f;

    static Bounds Footprint(const Component& body);
    // The distance between two boxes; 0 when they touch or overlap.
    static float Gap(const Bounds& a, const Bounds& b);
    // The smallest gap between the group's footprints and those of the
    // others (a very large number when there are no others).
    static float GapTo(std::span<Component* const> group, std::span<Component* const> others);
    // The smallest gap between any two of the machines (very large for fewer
    // than two).
    static float SmallestGap(std::span<Component* const> machines);
    // Moves a machine (a Transform move: it is there at once).
    static void Put(Component& body, const Vector3& position, const Quaternion& rotation);
};

} // namespace furrow
