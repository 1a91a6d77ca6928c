/*
 * Switches the jointed parts of a figure between disabled, kinematic bodies and a free fall under
 * physics. Take must come first: it records the rest pose and gathers the parts that Set, Restore
 * and Height work on. Set(false) stops the parts where they lie, and Restore separately puts the
 * recorded pose back. Parts destroyed since Take are skipped.
 */
#include "traffic/Ragdoll.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include <algorithm>

namespace furrow {

void Ragdoll::Take(GameObject* model) {
    rest_.clear();
    bodies_.clear();
    colliders_.clear();
    joints_.clear();
    if (!model) return;
    // The figure's own place is its owner's: only what lies under it.
    std::vector<Transform*> stack(model->transform()->children());
    // Walks the whole subtree, not just the parts with bodies, so Restore can reset every
    // transform below the figure.
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        rest_.push_back({Ref<Transform>(t), t->localPosition(), t->localRotation()});
        for (Transform* c : t->children()) stack.push_back(c);
    }
    std::vector<Rigidbody*> rbs;
    model->GetComponentsInChildren<Rigidbody>(rbs, true);
    for (Rigidbody* rb : rbs) {
        if (rb->gameObject() == model) continue;  // the body it walks with is not a part
        bodies_.emplace_back(rb);
        std::vector<Collider*> cs;
        rb->gameObject()->GetComponents<Collider>(cs);
        for (Collider* c : cs) colliders_.emplace_back(c);
        std::vector<CharacterJoint*> js;
        rb->gameObject()->GetComponents<CharacterJoint>(js);
        for (CharacterJoint* j : js) joints_.emplace_back(j);
    }
}

void Ragdoll::Set(bool on, const Vector3& push) {
    on_ = on;
    if (on) {
        // Bodies first, so that no part's collider is taken for a part of the
        // pedestrian's own body for a step; the joints take the pose as it is.
        for (auto& r : bodies_)
            if (Rigidbody* rb = r.get()) {
                rb->SetIsKinematic(false);
                rb->SetUseGravity(true);
                rb->SetEnabled(true);
                // Every part starts with the same velocity, so the figure sets off as a whole
                // rather than being pulled along by one limb.
                rb->SetVelocity(push);
                rb->SetAngularVelocity({});
            }
        for (auto& c : colliders_)
            if (Collider* col = c.get()) col->SetEnabled(true);
        for (auto& j : joints_)
            if (CharacterJoint* jt = j.get()) jt->SetEnabled(true);
    } else {
        // The reverse order of switching on: joints, then colliders, then bodies, whose motion is
        // zeroed before they turn kinematic.
        for (auto& j : joints_)
            if (CharacterJoint* jt = j.get()) jt->SetEnabled(false);
        for (auto& c : colliders_)
            if (Collider* col = c.get()) col->SetEnabled(false);
        for (auto& r : bodies_)
            if (Rigidbody* rb = r.get()) {
                rb->SetVelocity({});
                rb->SetAngularVelocity({});
                rb->SetIsKinematic(true);
                rb->SetEnabled(false);
            }
    }
}

void Ragdoll::Restore() {
    // Poses are relative to the parent, so the order of the list does not matter and the figure
    // may have moved since Take.
    for (const Rest& r : rest_)
        if (Transform* t = r.t.get()) {
            t->SetLocalPosition(r.position);
            t->SetLocalRotation(r.rotation);
        }
}

float Ragdoll::Height(const Transform& root) const {
    // Starts at zero, so parts below the root, or no parts at all, give 0. With the root at y = 2
    // and the highest part at y = 3.5 the result is 1.5, measured to the part's origin and not to
    // the top of its collider.
    float top = 0;
    for (const auto& r : bodies_)
        if (Rigidbody* rb = r.get()) top = std::max(top, rb->transform()->position().y - root.position().y);
    return top;
}

} // namespace furrow
