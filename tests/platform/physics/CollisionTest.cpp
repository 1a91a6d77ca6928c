// Solid contacts: one collision enter per touch with its contact points,
// kinematic bodies that push without being pushed, compound bodies, and
// steps that repeat exactly.
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::testing;

TEST(Collisions, EnterOnceWithContactPointsSeenFromBothSides) {
    Engine engine;
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* crate = Box("crate", {0, 2.5f, 0}, {1, 1, 1});
    crate->SetTag("Traffic");
    crate->SetLayer(11);
    Rigidbody* rb = Body(crate, 3);
    auto* crateLog = crate->AddComponent<ContactLog>();
    Steps(engine, 200);

    ASSERT_EQ(crateLog->Joined(), "hit ground");
    ASSERT_EQ(groundLog->Joined(), "hit crate");
    EXPECT_EQ(groundLog->entries[0].otherTag, "Traffic");
    EXPECT_EQ(groundLog->entries[0].otherLayer, 11);

    const Collision& onCrate = crateLog->collisions[0];
    EXPECT_EQ(onCrate.rigidbody, nullptr);  // the ground is static
    EXPECT_EQ(onCrate.gameObject, ground);
    ASSERT_GE(onCrate.contactCount, 1);
    for (const ContactPoint& p : onCrate.contacts()) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_LE(std::fabs(p.point.x), 0.55f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground into the crate
        EXPECT_EQ(p.otherCollider, ground->GetComponent<BoxCollider>());
        EXPECT_EQ(p.thisCollider, crate->GetComponent<BoxCollider>());
    }
    // Fell 2 m: it hit at about sqrt(2 g h).
    EXPECT_NEAR(onCrate.relativeVelocity.magnitude(), std::sqrt(2 * 9.81f * 2.0f), 0.4f);
    EXPECT_GT(onCrate.impulse.y, 0);

    const Collision& onGround = groundLog->collisions[0];
    EXPECT_EQ(onGround.rigidbody, rb);
    ASSERT_EQ(onGround.contactCount, onCrate.contactCount);
    EXPECT_NEAR(onGround.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
}

// Apart and together again is a second touch; resting is not.
TEST(Collisions, BounceAndLandAgainCountsTwice) {
    Engine engine;
    Ground();
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 0.5f, 0});
    ball->AddComponent<SphereCollider>();
    Rigidbody* rb = Body(ball, 1);
    auto* log = ball->AddComponent<ContactLog>();
    Steps(engine, 30);
    EXPECT_EQ(log->Count("hit"), 1);
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    Steps(engine, 150);
    EXPECT_EQ(log->Count("hit"), 2) << log->Joined();
}

TEST(Collisions, KinematicBodyIsNotMovedWhenStruck) {
    Engine engine;
    Ground();
    GameObject* parked = Box("parked", {0, 0.76f, 0}, {2, 1.5f, 4});
    Body(parked, 1500, true);
    auto* parkedLog = parked->AddComponent<ContactLog>();
    Vector3 where = parked->transform()->position();
    Quaternion turn = parked->transform()->rotation();
    GameObject* ram = Box("ram", {-6, 0.76f, 0}, {1, 1, 1});
    Rigidbody* ramBody = Body(ram, 3000);
    ramBody->SetVelocity({15, 0, 0});
    Steps(engine, 100);
    EXPECT_EQ(parkedLog->Count("hit", "ram"), 1);
    EXPECT_EQ(parked->transform()->position(), where);
    EXPECT_EQ(parked->transform()->rotation(), turn);
    EXPECT_LT(ram->transform()->position().x, -1.4f);  // stopped at the parked body
}

// Colliders on children make one body; they do not touch each other.
TEST(Collisions, ChildCollidersFormOneBody) {
    Engine engine;
    Ground();
    GameObject* cart = GameObject::Create("cart");
    cart->transform()->SetPosition({0, 3, 0});
    Rigidbody* rb = Body(cart, 10);
    for (float x : {-1.0f, 1.0f}) {
        GameObject* leg = Box("leg", {x, 2.5f, 0}, {0.2f, 1, 0.2f});
        leg->transform()->SetParent(cart->transform());
    }
    GameObject* top = Box("top", {0, 3.1f, 0}, {2.4f, 0.2f, 1});
    top->transform()->SetParent(cart->transform());
    Steps(engine, 200);
    // Stands on its legs, whose bottoms are 1 below the origin.
    EXPECT_NEAR(cart->transform()->position().y, 1.0f, 0.03f);
    // Centre of mass: the volume-weighted middle of legs (0.04 m3 each, 0.5
    // below the origin) and top (0.48 m3, 0.1 above).
    EXPECT_NEAR(rb->centerOfMass().y, (2 * 0.04f * -0.5f + 0.48f * 0.1f) / 0.56f, 1e-4f);
    EXPECT_NEAR(cart->transform()->up().y, 1.0f, 1e-3f);
}

namespace {

// A small pile of bodies knocked over by a push; returns where everything ends.
std::vector<Vector3> RunPile() {
    Engine engine;
    Ground();
    std::vector<GameObject*> things;
    for (int i = 0; i < 6; ++i) {
        GameObject* b = Box("b", {0.05f * static_cast<float>(i), 0.5f + static_cast<float>(i), 0}, {1, 1, 1});
        Body(b, 1 + static_cast<float>(i));
        things.push_back(b);
    }
    GameObject* cap = GameObject::Create("cap");
    cap->transform()->SetPosition({-4, 0.6f, 0});
    cap->AddComponent<CapsuleCollider>()->SetDirection(0);
    Rigidbody* c = Body(cap, 40);
    c->SetVelocity({12, 0, 0.3f});
    things.push_back(cap);
    Steps(engine, 240);
    std::vector<Vector3> out;
    for (GameObject* g : things) out.push_back(g->transform()->position());
    return out;
}

} // namespace

TEST(Collisions, SameStepsGiveSamePositions) {
    std::vector<Vector3> a = RunPile();
    std::vector<Vector3> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "body " << i;
    // The pile did fall over (the run is not trivially still).
    EXPECT_LT(a[5].y, 4.0f);
}
