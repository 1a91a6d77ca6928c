/*
 * Measures the free space between machines with axis-aligned boxes, and sets a machine down at a
 * given pose. Footprint merges a body's colliders into one box, Gap measures between two boxes,
 * and GapTo and SmallestGap take the minimum over pairs. Boxes are computed anew on every call.
 */
#include "gameplay/Placement.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace furrow {

Bounds Placement::Footprint(const Component& body) {
    std::vector<Collider*> colliders;
    body.gameObject()->GetComponentsInChildren(colliders);
    Rigidbody* rb = Rigidbody::AttachedTo(body);
    bool any = false;
    Bounds out;
    for (Collider* c : colliders) {
        if (c->isTrigger() || !c->isActiveAndEnabled()) continue;
        if (rb && c->attachedRigidbody() != rb) continue;  // a part with a body of its own
        Bounds b = c->bounds();
        // The first box replaces the default one, which would otherwise be merged into the result.
        if (!any) out = b;
        else out.Encapsulate(b);
        any = true;
    }
    // With no usable collider, a zero-size box at the body's position still gives a distance.
    if (!any) out = Bounds(body.transform()->position(), Vector3{});
    return out;
}

float Placement::Gap(const Bounds& a, const Bounds& b) {
    Vector3 lo = a.min(), hi = a.max(), olo = b.min(), ohi = b.max();
    // At most one difference is positive: x spans 0..2 and 5..6 give 3, overlapping spans 0. With
    // dz 4 the gap is 5.
    float dx = std::max({0.0f, olo.x - hi.x, lo.x - ohi.x});
    float dy = std::max({0.0f, olo.y - hi.y, lo.y - ohi.y});
    float dz = std::max({0.0f, olo.z - hi.z, lo.z - ohi.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Placement::GapTo(std::span<Component* const> group, std::span<Component* const> others) {
    // Stays at the float maximum when there is no pair to compare.
    float best = std::numeric_limits<float>::max();
    for (Component* g : group) {
        if (!g) continue;
        Bounds fg = Footprint(*g);
        for (Component* o : others)
            if (o && std::find(group.begin(), group.end(), o) == group.end())
                best = std::min(best, Gap(fg, Footprint(*o)));
    }
    return best;
}

float Placement::SmallestGap(std::span<Component* const> machines) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < machines.size(); ++i) {
        if (!machines[i]) continue;
        Bounds a = Footprint(*machines[i]);
        // Starting at i + 1 visits each pair once and never compares a machine with itself.
        for (size_t j = i + 1; j < machines.size(); ++j)
            if (machines[j]) best = std::min(best, Gap(a, Footprint(*machines[j])));
    }
    return best;
}

void Placement::Put(Component& body, const Vector3& position, const Quaternion& rotation) {
    body.transform()->SetPositionAndRotation(position, rotation);
    // Clears the old motion, which would otherwise carry on from the new place.
    if (Rigidbody* rb = Rigidbody::AttachedTo(body)) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
}

} // namespace furrow
