/*
 * Stores a box's edge lengths and calls ShapeChanged only on a real change, also when the size
 * comes from content.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(BoxCollider)

void BoxCollider::SetSize(const Vector3& s) {
    if (size_ == s) return;
    size_ = s;
    ShapeChanged();
}

void BoxCollider::Configure(Config& c) {
    Collider::Configure(c);
    Vector3 s = size_;
    if (c.Read("size", s)) SetSize(s);
}

} // namespace furrow
