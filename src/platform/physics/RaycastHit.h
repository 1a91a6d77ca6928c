#pragma once
#include "platform/math/Vector3.h"

namespace furrow {

class Collider;
class Rigidbody;
class Transform;

// What a ray met. The pointers are valid until the colliders change (use
// them in the same frame).
struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

} // namespace furrow
