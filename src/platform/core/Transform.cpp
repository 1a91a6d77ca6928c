/*
 * Stores each transform's local position, rotation and scale and derives the world pose lazily.
 * Setters change the local values and call MarkDirty, which stamps the change, tells move
 * listeners and flags the subtree; readers call UpdateCache, which recomputes through the parents
 * only what is flagged. World-space setters convert to the parent's space and end in the local
 * ones. Any code that changes a local value or the parent must call MarkDirty, or cached matrices
 * go stale.
 */
#include "platform/core/Transform.h"
#include "platform/core/GameObject.h"
#include <algorithm>

namespace furrow {

void Transform::MarkDirty() {
    stamp_ = ++lastStamp_;
    // Every ancestor records the stamp too, so a change anywhere below can be seen from its
    // subtreeStamp_ alone.
    for (Transform* t = this; t; t = t->parent_) t->subtreeStamp_ = stamp_;
    PropagateMove();
}

// A dirty transform has only dirty children (cleaning a child cleans its
// parent first), so a move of an already dirty transform need only reach the
// listeners below it.
void Transform::PropagateMove() {
    if (moveListener_) moveListener_->OnTransformMoved(*this);
    if (!dirty_) {
        dirty_ = true;
        for (Transform* c : children_) c->PropagateMove();
    } else if (listenersBelow_ > (moveListener_ ? 1 : 0)) {
        for (Transform* c : children_)
            if (c->listenersBelow_ > 0) c->PropagateMove();
    }
}

// Takes the newest stamp among this transform and its ancestors, because a move stamps only the
// moved transform and not its descendants.
uint32_t Transform::version() const {
    uint64_t v = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) v = p->stamp_ > v ? p->stamp_ : v;
    return static_cast<uint32_t>(v);
}

void Transform::SetMoveListener(MoveListener* l) {
    // Replacing one listener with another gives 0 and leaves the counts alone; only adding or
    // removing one changes them up to the root.
    int d = (l ? 1 : 0) - (moveListener_ ? 1 : 0);
    moveListener_ = l;
    if (d) CountListeners(d);
}

void Transform::CountListeners(int d) {
    for (Transform* t = this; t; t = t->parent_) t->listenersBelow_ += d;
}

void Transform::UpdateCache() const {
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Reading the parent's matrix cleans the parent first, which upholds the rule
        // PropagateMove relies on: a clean transform never has a dirty parent.
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = (parent_->rotation() * localRotation_).normalized();
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    // The inverse is only marked stale here and is computed when worldToLocal is next called.
    inverseValid_ = false;
}

const Matrix4x4& Transform::worldToLocal() const {
    UpdateCache();
    if (!inverseValid_) {
        inverse_ = world_.inverse();
        inverseValid_ = true;
    }
    return inverse_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateCache();
    return world_;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

Quaternion Transform::rotation() const {
    UpdateCache();
    return worldRotation_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

// Multiplies the scales axis by axis and ignores rotation, so it is only approximate below a
// rotated parent with uneven scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::Translate(const Vector3& d, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    // A self rotation multiplies on the right and turns about the object's own axes; a world
    // rotation multiplies on the left.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point, then adds the point back: half a turn about the y axis
    // around (1,0,0) takes (2,0,0) to (0,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetParent(Transform* p, bool keepWorld) {
    if (p == parent_) return;
    if (p && p->IsChildOf(this)) return;  // would make a cycle
    // The world pose must be read before the link changes, since afterwards it would be derived
    // from the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
        // The whole subtree's listener count leaves the old ancestors here and joins the new ones
        // below; otherwise PropagateMove would skip listeners or search for absent ones.
        if (listenersBelow_) parent_->CountListeners(-listenersBelow_);
    }
    parent_ = p;
    if (p) {
        p->children_.push_back(this);
        if (listenersBelow_) p->CountListeners(listenersBelow_);
    }
    if (keepWorld) {
        if (p) {
            Vector3 ps = p->lossyScale();
            // Divides the parent's scale out per axis: world 6 under a parent of 2 gives local 3.
            // Where the parent's scale is 0, the world value is kept to avoid dividing by zero.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localScale_ = ws;
        }
        MarkDirty();
        SetRotation(wr);
        SetPosition(wp);
    } else {
        MarkDirty();
    }
    // A transform without a parent counts as having an active one, so only its own active state
    // matters.
    if (GameObject* go = gameObject()) go->UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

// Goes down one level per name and takes the first child that matches, without returning to try a
// later child of the same name. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

} // namespace furrow
