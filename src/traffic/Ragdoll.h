#pragma once
// The body parts of a pedestrian that fall when it is knocked over: every
// rigid body under its model with the colliders and joints of those parts.
// While the pedestrian walks they are out of the physics world (nothing to
// move with it at every step); knocked over, they become physical bodies
// joined at the hips, shoulders and neck and fall with the push they got.
// Restore puts every part under the model back where the content placed it.
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include <vector>

namespace furrow {

class CharacterJoint;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

class Ragdoll {
public:
    // Finds the parts under `model` (a body on `model` itself is not one)
    // and keeps the pose of everything under it.
    void Take(GameObject* model);
    // Physical (with every part's velocity set to `push`) or out of the world.
    void Set(bool on, const Vector3& push = {});
    bool on() const { return on_; }
    // The pose of the model as the content placed it.
    void Restore();
    int Parts() const { return static_cast<int>(bodies_.size()); }
    // The highest point of the parts' centres above the pedestrian's feet
    // (the root), for telling upright from lying.
    float Height(const Transform& root) const;

private:
    struct Rest {
        Ref<Transform> t;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Rest> rest_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<CharacterJoint>> joints_;
    bool on_ = true;  // as the content made them, until the first Set
};

} // namespace furrow
