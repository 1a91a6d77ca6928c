#pragma once
#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "platform/physics/WheelCollider.h"
#include <memory>

namespace furrow {

class CharacterJoint;
class Collider;
class PhysicMaterial;
class Rigidbody;

// The physics world of one engine. Every Engine makes one (it registers
// itself as the engine's physics stepper) and drops it after its last object.
// Game code reaches it through Physics and the components; tests and tools
// may read its counters.
class PhysicsWorld final : public PhysicsStepper {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current engine, or null when there is none.
    static PhysicsWorld* Current();

    // PhysicsStepper: one fixed step, then the callbacks it produced.
    void Step(float dt) override;
    void DeliverCallbacks() override;

    // Brings colliders, bodies and joints added or changed since the last
    // step into the world (queries and steps do this themselves).
    void Flush();

    // Grip that wheels get on colliders with this material (null: colliders
    // without a material). Surfaces not set give WheelSurface{}.
    void SetWheelSurface(const PhysicMaterial* material, const WheelSurface& surface);
    WheelSurface wheelSurface(const PhysicMaterial* material) const;

    struct Stats {
        int colliders = 0;        // registered colliders
        int staticTriggers = 0;   // of which static triggers (broadphase only)
        int bodies = 0;
        int awakeBodies = 0;      // of which dynamic and awake (not kinematic, not sleeping)
        int joints = 0;
        int wheels = 0;
        int activeWheels = 0;     // wheels simulated in the last step
        int triggerPairs = 0;     // overlapping trigger pairs after the last step
        int touchingPairs = 0;    // touching solid pairs after the last step
    };
    Stats stats() const;

    // Internal: called by the components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void ColliderLayerChanged(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void BodyChanged(Rigidbody* b);
    void AddJoint(CharacterJoint* j);
    void RemoveJoint(CharacterJoint* j);
    void JointChanged(CharacterJoint* j, bool rebuild);
    void AddWheel(WheelCollider* w);
    void RemoveWheel(WheelCollider* w);

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace furrow
