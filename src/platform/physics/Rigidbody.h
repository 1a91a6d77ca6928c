#pragma once
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace furrow {

class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, spread over the next step (mass matters)
    Acceleration,    // metres per second squared over the next step (mass does not)
    Impulse,         // newton seconds, at once (mass matters)
    VelocityChange,  // metres per second, at once (mass does not)
};

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(c)) == static_cast<unsigned>(c);
}

// A rigid body. Its colliders are those on its object and on children that
// have no body of their own. After every physics step the body's pose is
// written to its Transform; a Transform moved by game code between steps
// moves (teleports) the body to the new pose. A kinematic body is moved only
// by code and pushes dynamic bodies without being pushed.
//
// All values may be set before or after the body enters the world, and the
// kinematic switch may be flipped at any time.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // Linear and angular drag: velocity shrinks by the factor 1 / (1 + dt * drag) per step.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    // Metres per second, world frame. Setting a speed wakes a sleeping body
    // unless it is one the body would sleep at (below its sleeping threshold).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Speed in metres per second (length of velocity).
    float speed() const { return velocity().magnitude(); }

    // Centre of mass in the object's local frame; by default the middle of
    // the body's solid colliders' bounds.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The body's pose as physics sees it (same as the Transform after a step).
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic bodies: move to the pose over the next step, pushing what is
    // in the way (a Transform move teleports instead). Dynamic bodies: teleport.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // force in the body's own frame.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Velocity of a world point fixed to the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body a component belongs to: the active Rigidbody on its object or
    // on the nearest parent that has one; null when there is none.
    static Rigidbody* AttachedTo(const Component& c);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // The heaviest body content may make, kilograms.
    static constexpr float kMaxMass = 1e6f;

    // Content fields: mass (above 0, up to kMaxMass), drag, angularDrag, useGravity, isKinematic,
    // centerOfMass ([x, y, z]), constraints (int, the flag values above).
    void Configure(Config& c) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool customCenterOfMass_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 centerOfMass_{};
    // Values held while the body is outside the world.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    int slot_ = -1;  // the world's record of this body while registered
};

} // namespace furrow
