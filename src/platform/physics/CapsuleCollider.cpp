/*
 * Stores a capsule's radius, height and axis; the setters call ShapeChanged only when the value
 * differs, and Configure goes through them.
 */
#include "platform/physics/CapsuleCollider.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/physics/ColliderGeometry.h"

namespace furrow {

FURROW_COMPONENT(CapsuleCollider)

void CapsuleCollider::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (height_ == h) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // An axis outside 0 to 2 is ignored, which keeps direction_ usable as a vector index.
    if (axis < 0 || axis > 2 || direction_ == axis) return;
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Configure(Config& c) {
    Collider::Configure(c);
    float r = radius_, h = height_;
    int d = direction_;
    if (c.Read("radius", r)) SetRadius(r);
    if (c.Read("height", h)) SetHeight(h);
    if (c.Read("direction", d)) {
        // Checked before the call because SetDirection drops a bad axis silently, while content
        // should get an error.
        if (d < 0 || d > 2) c.Error("direction: expected 0 (x), 1 (y) or 2 (z)");
        else SetDirection(d);
    }
}

} // namespace furrow
