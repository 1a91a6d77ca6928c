// Hitch joints: a trailer follows its tractor through a turn within the
// joint's limits, the limits change while hitched, and an unhitched,
// kinematic trailer stays where it stands.
#include "PhysicsFixture.h"
#include "platform/core/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::testing;

namespace {

struct Hitch {
    GameObject* tractor;
    GameObject* trailer;
    Rigidbody* trailerBody;
    CharacterJoint* joint;
};

// A kinematic tractor at the origin facing +z with its hitch 2.5 m behind,
// a trailer whose drawbar ends at the hitch, joined as the game hitches:
// twist about the sideways axis, swing about the vertical one.
Hitch MakeHitch(float swing, float lowTwist, float highTwist) {
    Ground();
    GameObject* tractor = Box("tractor", {0, 1, 0}, {2, 1.5f, 4});
    Body(tractor, 4000, true);
    GameObject* trailer = Box("trailer", {0, 1, -6}, {2, 1, 5});
    Rigidbody* tb = Body(trailer, 800);
    auto* joint = tractor->AddComponent<CharacterJoint>();
    joint->SetAnchor({0, -0.3f, -2.5f});
    joint->SetAxis({1, 0, 0});
    joint->SetSwingAxis({0, 1, 0});
    joint->SetConnectedBody(tb);
    joint->SetSwing1Limit({swing, 0, 0});
    joint->SetSwing2Limit({0, 0, 0});
    joint->SetLowTwistLimit({lowTwist, 0, 0});
    joint->SetHighTwistLimit({highTwist, 0, 0});
    return {tractor, trailer, tb, joint};
}

float Yaw(const Transform* t) {
    Vector3 f = t->forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// Drives the kinematic tractor along a circle of radius r to the right,
// `degrees` far at 4 m/s; calls check after each step.
template <typename F> void DriveTurn(Engine& engine, GameObject* tractor, float r, float degrees, F&& check) {
    Rigidbody* rb = tractor->GetComponent<Rigidbody>();
    float travelled = 0, step = 4 * Time::fixedDeltaTime;
    while (travelled / r * Mathf::Rad2Deg < degrees) {
        travelled += step;
        float a = travelled / r;
        rb->MovePosition({r - r * std::cos(a), 1, r * std::sin(a)});
        rb->MoveRotation(Quaternion::Euler(0, a * Mathf::Rad2Deg, 0));
        engine.Tick(Time::fixedDeltaTime);
        check();
    }
}

} // namespace

TEST(Hitches, TrailerFollowsThroughATurnWithinItsLimits) {
    Engine engine;
    Hitch h = MakeHitch(60, -10, 10);
    Steps(engine, 20);  // settle on the ground
    float worstGap = 0, worstSwing = 0, worstTwist = 0;
    DriveTurn(engine, h.tractor, 12, 120, [&] {
        Vector3 hitch = h.tractor->transform()->TransformPoint({0, -0.3f, -2.5f});
        Vector3 drawbar = h.trailer->transform()->TransformPoint({0, -0.3f, 3.5f});
        worstGap = std::max(worstGap, Vector3::Distance(hitch, drawbar));
        worstSwing = std::max(worstSwing, std::fabs(Mathf::DeltaAngle(Yaw(h.tractor->transform()), Yaw(h.trailer->transform()))));
        worstTwist = std::max(worstTwist, std::fabs(h.joint->currentTwist()));
    });
    EXPECT_TRUE(h.joint->connected());
    EXPECT_LT(worstGap, 0.05f);
    EXPECT_LT(worstSwing, 60.5f);
    EXPECT_LT(worstTwist, 10.5f);
    // It came round with the tractor: heading well into the turn, behind it.
    EXPECT_GT(Yaw(h.trailer->transform()), 70.0f);
    EXPECT_LT(h.trailer->transform()->position().y, 1.2f);
}

TEST(Hitches, LimitsChangeWhileHitched) {
    Engine engine;
    Hitch h = MakeHitch(60, -10, 10);
    Steps(engine, 20);
    float before = 0;
    DriveTurn(engine, h.tractor, 8, 60, [&] { before = std::fabs(h.joint->currentSwing1()); });
    EXPECT_GT(before, 15.0f);
    // Narrow the swing (as for work): only the angle changes.
    SoftJointLimit s = h.joint->swing1Limit();
    s.limit = 5;
    h.joint->SetSwing1Limit(s);
    Steps(engine, 30);
    EXPECT_LT(std::fabs(h.joint->currentSwing1()), 5.5f);
    EXPECT_TRUE(h.joint->connected());
}

TEST(Hitches, UnhitchedKinematicTrailerStaysWhereItStands) {
    Engine engine;
    Hitch h = MakeHitch(60, -10, 10);
    Steps(engine, 20);
    DriveTurn(engine, h.tractor, 12, 30, [] {});
    // Unhitch as the game does: remove the joint, make the trailer kinematic.
    Destroy(h.joint);
    h.trailerBody->SetIsKinematic(true);
    Vector3 where = h.trailer->transform()->position();
    Quaternion turn = h.trailer->transform()->rotation();
    engine.Tick(Time::fixedDeltaTime);
    EXPECT_EQ(PhysicsWorld::Current()->stats().joints, 0);
    // The tractor drives off the other way and something bumps the trailer.
    Rigidbody* tractor = h.tractor->GetComponent<Rigidbody>();
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition(where + Vector3{4, 0, 0});
    ball->AddComponent<SphereCollider>();
    Body(ball, 500)->SetVelocity({-10, 0, 0});
    for (int i = 0; i < 100; ++i) {
        tractor->MovePosition(h.tractor->transform()->position() + Vector3{0, 0, 0.1f});
        engine.Tick(Time::fixedDeltaTime);
    }
    EXPECT_EQ(h.trailer->transform()->position(), where);
    EXPECT_EQ(h.trailer->transform()->rotation(), turn);
}

// Without a connected body the joint holds its body to the world where the
// anchor was: a pendulum swings about it and keeps its length.
TEST(Hitches, JointWithoutConnectedBodyHoldsToTheWorld) {
    Engine engine;
    GameObject* bob = Box("bob", {0, 5, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody* rb = Body(bob, 10);
    auto* joint = bob->AddComponent<CharacterJoint>();
    joint->SetAnchor({0, 2, 0});  // 2 m above the bob: the pivot at (0, 7, 0)
    joint->SetSwing1Limit({80, 0, 0});
    joint->SetSwing2Limit({80, 0, 0});
    rb->SetVelocity({3, 0, 0});
    float lowest = 10, farthest = 0;
    for (int i = 0; i < 100; ++i) {
        engine.Tick(Time::fixedDeltaTime);
        Vector3 pivot = bob->transform()->TransformPoint({0, 2, 0});
        EXPECT_LT(Vector3::Distance(pivot, {0, 7, 0}), 0.02f) << "step " << i;
        lowest = std::min(lowest, bob->transform()->position().y);
        farthest = std::max(farthest, std::fabs(bob->transform()->position().x));
    }
    EXPECT_GT(farthest, 0.5f);  // it swung
    EXPECT_GT(lowest, 4.9f);    // and never fell
}
