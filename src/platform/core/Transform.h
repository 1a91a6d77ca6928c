#pragma once
#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include <string_view>
#include <vector>

namespace furrow {

enum class Space { World, Self };

// Position, rotation and scale of an object in its parent's frame, with the
// world values derived and cached. y up, z forward, x right; Euler angles in
// degrees applied z, then x, then y.
class Transform final : public Component {
public:
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocal().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // keepWorld: the world position, rotation and scale stay as they are.
    void SetParent(Transform* p, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name or by path "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* p) const;
    int GetSiblingIndex() const;

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return worldToLocal(); }

    // Changes whenever the world pose of this transform changes (also through
    // a parent). Physics compares it to notice moves made by game code. It is
    // worked out from the stamps along the chain of parents, so moving a
    // parent costs nothing per child here.
    uint32_t version() const;
    // Grows whenever any transform changes: unchanged, nothing has moved.
    static uint64_t changeStamp() { return lastStamp_; }
    // The change stamp of the latest change of this transform's own values
    // or of any transform below it (not of its parents): unchanged, nothing
    // in the subtree moved against it.
    uint64_t subtreeChange() const { return subtreeStamp_; }

    // Told of every change of this transform's world pose (physics keeps
    // colliders without a body in place with it). One listener per transform.
    class MoveListener {
    public:
        virtual void OnTransformMoved(Transform& t) = 0;
    protected:
        ~MoveListener() = default;
    };
    void SetMoveListener(MoveListener* l);
    MoveListener* moveListener() const { return moveListener_; }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void PropagateMove();
    void UpdateCache() const;
    // The inverse of the world matrix, worked out once per pose (a parked
    // machine's parts are placed through it every frame).
    const Matrix4x4& worldToLocal() const;
    // Adds d to the listener count of this transform and its parents.
    void CountListeners(int d);
    static inline uint64_t lastStamp_ = 0;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 world_{};
    mutable Quaternion worldRotation_{};
    mutable bool dirty_ = true;
    mutable bool inverseValid_ = false;
    mutable Matrix4x4 inverse_{};
    uint64_t stamp_ = 0;        // when this transform's own values last changed
    uint64_t subtreeStamp_ = 0; // when this one or one below it last changed
    int listenersBelow_ = 0;    // transforms with a move listener in this subtree, itself included
    MoveListener* moveListener_ = nullptr;
};

} // namespace furrow
