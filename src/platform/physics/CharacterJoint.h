#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace furrow {

class Rigidbody;

// One limit of a joint: the angle in degrees, how much a hit on it bounces
// back (0..1) and the distance before the limit at which it starts to act.
struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
};

// A ball joint with limits, as used for hitches: it sits on the object of a
// Rigidbody (the towing body) and holds connectedBody (the towed one) at the
// anchor. Twist turns about axis, between lowTwistLimit and highTwistLimit;
// swing 1 turns about swingAxis up to +-swing1Limit; swing 2 about the third
// axis (axis x swingAxis) up to +-swing2Limit. A limit of 0 locks that turn.
// An axis along the swing axis (one axis given for both) keeps the swing
// axis and twists about the object's x axis (z when the swing axis is x):
// a hitch with a vertical swing axis yaws by its swing 1 limit, pitches by
// its twist limits and rolls by its swing 2 limit.
// Every value may change while connected; removing the component (Destroy,
// disable) releases the bodies. The two bodies do not collide with each
// other unless enableCollision is set.
class CharacterJoint final : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    // Anchor in the local frame of this object.
    const Vector3& anchor() const { return anchor_; }
    void SetAnchor(const Vector3& a);
    // Anchor in the connected body's local frame; taken from the current poses
    // when autoConfigureConnectedAnchor is set (the default).
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector3& a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // Twist axis and swing axis, local to this object. A zero axis means the default.
    const Vector3& axis() const { return axis_; }
    void SetAxis(const Vector3& a);
    const Vector3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& a);

    const SoftJointLimit& lowTwistLimit() const { return lowTwist_; }
    void SetLowTwistLimit(const SoftJointLimit& l);
    const SoftJointLimit& highTwistLimit() const { return highTwist_; }
    void SetHighTwistLimit(const SoftJointLimit& l);
    const SoftJointLimit& swing1Limit() const { return swing1_; }
    void SetSwing1Limit(const SoftJointLimit& l);
    const SoftJointLimit& swing2Limit() const { return swing2_; }
    void SetSwing2Limit(const SoftJointLimit& l);

    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // Current angles of the connected body relative to this one, in degrees,
    // measured in the joint's frame (for tests and gauges).
    float currentTwist() const;
    float currentSwing1() const;
    float currentSwing2() const;
    // True while the joint acts in the world.
    bool connected() const;

    // A joint angle read from content within [lo, hi] degrees; else a load
    // error naming the field. False when out of range.
    static bool CheckAngle(Config& c, const char* field, float degrees, float lo, float hi);
    // A twist range read from content: each end within +-177 degrees and the
    // low end not above the high one.
    static bool CheckTwist(Config& c, const char* lowField, float low, const char* highField, float high);

    // Content fields: connectedBody (object path), anchor, connectedAnchor,
    // autoConfigureConnectedAnchor, axis, swingAxis, lowTwistLimit,
    // highTwistLimit, swing1Limit, swing2Limit (angles), enableCollision.
    void Configure(Config& c) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed(bool rebuild);
    // Takes the joint's frame on both bodies from their current poses.
    void Snapshot();
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{};
    Vector3 connectedAnchor_{};
    Vector3 axis_{1, 0, 0};
    Vector3 swingAxis_{0, 1, 0};
    SoftJointLimit lowTwist_{-20, 0, 0};
    SoftJointLimit highTwist_{70, 0, 0};
    SoftJointLimit swing1_{40, 0, 0};
    SoftJointLimit swing2_{40, 0, 0};
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    // The joint frame in this body's object frame and in the connected
    // body's object frame (world frame without one), from Snapshot.
    Vector3 frameAPos_{}, frameBPos_{};
    Quaternion frameARot_{}, frameBRot_{};
    bool snapshotTaken_ = false;
    int slot_ = -1;  // the world's record of this joint while registered
};

} // namespace furrow
