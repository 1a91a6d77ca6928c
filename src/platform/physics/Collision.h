#pragma once
#include "platform/math/Vector3.h"
#include <array>
#include <span>

namespace furrow {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch. normal points from the other
// collider towards this one; separation is negative while they overlap.
struct ContactPoint {
    Vector3 point{};
    Vector3 normal{};
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A touch between two colliders, as told to one of them. Valid only during
// the OnCollisionEnter call that receives it.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, or null (static)
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other collider's transform
    Collider* thisCollider = nullptr;  // the receiving side's collider
    Vector3 relativeVelocity{};        // other's velocity minus this side's, at the first contact
    Vector3 impulse{};                 // total impulse of the contacts on this side

    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contactArray{};

    std::span<const ContactPoint> contacts() const { return {contactArray.data(), static_cast<size_t>(contactCount)}; }
    const ContactPoint& GetContact(int i) const { return contactArray[static_cast<size_t>(i)]; }
};

} // namespace furrow
