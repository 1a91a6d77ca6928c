// Bodies: force modes, poses kept in step with the Transform both ways,
// the kinematic switch, drag, constraints and the centre of mass.
#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::testing;

namespace {

struct ForceCase {
    const char* name;
    ForceMode mode;
    bool relative;
    float expectedSpeed;  // after one 0.02 s step, mass 2, push of 10 along the body's x
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

} // namespace

TEST_P(ForceModeTest, OneStepOfPush) {
    const ForceCase& c = GetParam();
    Engine engine;
    Time::fixedDeltaTime = 0.02f;
    GameObject* g = Box("crate", {0, 10, 0}, {1, 1, 1});
    g->transform()->SetEulerAngles({0, 90, 0});  // its x axis points along world -z
    Rigidbody* rb = Body(g, 2);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    if (c.relative) rb->AddRelativeForce({10, 0, 0}, c.mode);
    else rb->AddForce({0, 0, -10}, c.mode);
    engine.Tick(0.02f);
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.z, -c.expectedSpeed, 1e-4f);
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
    // Forces last one step; impulses once.
    engine.Tick(0.02f);
    EXPECT_NEAR(rb->velocity().z, -c.expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, false, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, false, 10 * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, false, 10.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, false, 10},
                                           ForceCase{"RelativeForce", ForceMode::Force, true, 10.0f / 2 * 0.02f},
                                           ForceCase{"RelativeVelocityChange", ForceMode::VelocityChange, true, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bodies, PoseFollowsStepsAndTransformMovesTeleport) {
    Engine engine;
    GameObject* g = Box("crate", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = Body(g, 1);
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Steps(engine, 50);  // one second
    EXPECT_NEAR(g->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_EQ(rb->position(), g->transform()->position());
    // Game code puts it elsewhere: it carries on from there with its velocity.
    g->transform()->SetPosition({100, 5, 0});
    g->transform()->SetEulerAngles({0, 30, 0});
    Steps(engine, 50);
    EXPECT_NEAR(g->transform()->position().x, 101.0f, 1e-3f);
    EXPECT_NEAR(g->transform()->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(g->transform()->eulerAngles().y, 30.0f, 1e-2f);
    // A child moved with its parent moves the body too.
    GameObject* holder = GameObject::Create("holder");
    g->transform()->SetParent(holder->transform());
    holder->transform()->SetPosition({0, 0, 50});
    engine.Tick(Time::fixedDeltaTime);
    EXPECT_NEAR(rb->position().z, 50.0f, 1e-3f);
}

TEST(Bodies, KinematicSwitchAtAnyTime) {
    Engine engine;
    Ground();
    GameObject* g = Box("crate", {0, 10, 0}, {1, 1, 1});
    Rigidbody* rb = Body(g, 1);
    Steps(engine, 25);
    float y = g->transform()->position().y;
    EXPECT_LT(y, 9.0f);
    rb->SetIsKinematic(true);
    Steps(engine, 25);
    EXPECT_EQ(g->transform()->position().y, y);
    EXPECT_EQ(rb->velocity(), Vector3{});
    rb->SetVelocity({5, 0, 0});  // ignored while kinematic
    rb->AddForce({0, 1000, 0});
    Steps(engine, 5);
    EXPECT_EQ(g->transform()->position().y, y);
    rb->SetIsKinematic(false);
    Steps(engine, 150);
    EXPECT_NEAR(g->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(g->transform()->position().x, 0.0f, 1e-3f);
}

TEST(Bodies, DragSlowsByItsFactorPerStep) {
    Engine engine;
    GameObject* g = Box("crate", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = Body(g, 1);
    rb->SetUseGravity(false);
    rb->SetDrag(2);
    rb->SetVelocity({10, 0, 0});
    Steps(engine, 50);
    // 1 / (1 + dt * drag) per step is exp(-drag * t) over a second, to within a few percent.
    EXPECT_NEAR(rb->velocity().x, 10 * std::exp(-2.0f), 0.05f);
}

TEST(Bodies, ConstraintsFreezeAxes) {
    Engine engine;
    GameObject* g = Box("crate", {0, 10, 0}, {1, 1, 1});
    Rigidbody* rb = Body(g, 1);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForceAtPosition({100, 0, 0}, {0, 10.5f, 0.5f}, ForceMode::Impulse);
    Steps(engine, 20);
    EXPECT_NEAR(g->transform()->position().y, 10.0f, 1e-4f);
    EXPECT_GT(g->transform()->position().x, 10.0f);
    EXPECT_NEAR(Quaternion::Angle(g->transform()->rotation(), Quaternion::identity()), 0.0f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-5f);
}

TEST(Bodies, CenterOfMassIsWhereForcesDoNotTurnIt) {
    Engine engine;
    GameObject* g = Box("crate", {0, 0, 0}, {4, 1, 1});
    g->GetComponent<BoxCollider>()->SetCenter({2, 0, 0});
    Rigidbody* rb = Body(g, 1);
    rb->SetUseGravity(false);
    EXPECT_NEAR(rb->centerOfMass().x, 2.0f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-5f);
    // Pushed at the centre of mass: no spin, and the object's origin keeps
    // its place relative to it.
    rb->AddForceAtPosition({0, 0, 5}, {2, 0, 0}, ForceMode::Impulse);
    Steps(engine, 10);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(g->transform()->position().x, 0.0f, 1e-4f);
    // Moved to the origin, the same push turns it.
    rb->SetCenterOfMass({0, 0, 0});
    rb->AddForceAtPosition({0, 0, 5}, g->transform()->TransformPoint({2, 0, 0}), ForceMode::Impulse);
    Steps(engine, 1);
    EXPECT_GT(rb->angularVelocity().magnitude(), 0.1f);
    EXPECT_NEAR(rb->GetPointVelocity(g->transform()->position()).z, rb->velocity().z, 1e-4f);
}

// Taking a body off an object turns its colliders static; putting one on
// makes them move again; a kinematic switch keeps its overlaps unbroken.
TEST(Bodies, BodyComingAndGoingUpdatesOverlaps) {
    Engine engine;
    GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* crate = Box("crate", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = Body(crate, 1, true);
    Steps(engine, 2);
    EXPECT_EQ(log->Joined(), "enter crate");
    Destroy(rb);
    Steps(engine, 3);  // static crate in a static zone: no pair
    EXPECT_EQ(log->Joined(), "enter crate,exit crate");
    Rigidbody* again = Body(crate, 1, true);
    Steps(engine, 2);
    EXPECT_EQ(log->Joined(), "enter crate,exit crate,enter crate");
    again->SetIsKinematic(false);
    again->SetUseGravity(false);
    Steps(engine, 3);
    EXPECT_EQ(log->Count("enter"), 2);
    EXPECT_EQ(PhysicsWorld::Current()->stats().bodies, 1);
}

// A parked machine (a kinematic body standing still) is not looked through
// part by part every step, yet a part that moves or changes its layer is
// where it is and does what its layer does, for the next query and step.
TEST(Bodies, PartsOfAStillBodyMoveAndChangeLayerWhenTheyDo) {
    Engine engine;
    Ground(-5);
    GameObject* machine = GameObject::Create("machine");
    Body(machine, 1000, true);
    GameObject* part = Box("part", {}, {1, 1, 1});
    part->transform()->SetParent(machine->transform());
    Steps(engine, 20);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 8));
    EXPECT_EQ(hit.collider->gameObject(), part);
    // Moved on the parked body: the next query finds it at its new place.
    part->transform()->SetLocalPosition({3, 0, 0});
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 8));
    EXPECT_EQ(hit.collider->gameObject(), part);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 8));
    // A ball falls onto it and rests there...
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* ball = GameObject::Create("ball");
    ball->SetLayer(9);
    ball->transform()->SetPosition({3, 2, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
    Body(ball, 10);
    Steps(engine, 100);
    EXPECT_NEAR(ball->transform()->position().y, 0.8f, 0.05f);
    // Lifted off, and the part put on a layer the ball's ignores: dropped
    // again, the ball falls through it.
    ball->transform()->SetPosition({3, 10, 0});
    Steps(engine, 2);
    part->SetLayer(8);
    Steps(engine, 100);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}
