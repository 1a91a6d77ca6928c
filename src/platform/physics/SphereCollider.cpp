/*
 * Holds a sphere's radius, set by code or read from content, and calls ShapeChanged only when the
 * new value differs from the old.
 */
#include "platform/physics/SphereCollider.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(SphereCollider)

void SphereCollider::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::Configure(Config& c) {
    Collider::Configure(c);
    float r = radius_;
    if (c.Read("radius", r)) SetRadius(r);
}

} // namespace furrow
