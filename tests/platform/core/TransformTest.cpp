/*
 * Checks rotations, the transform hierarchy and the scalar helpers against results worked out by
 * hand. Rotations are compared by the angle between them, vectors component by component within a
 * tolerance. The hierarchy tests construct an Engine before they create objects, then move a
 * parent and read its descendants, whose poses, versions and move calls depend on the whole chain
 * above them. The quaternion and scalar tests need no engine.
 */
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include <gtest/gtest.h>

using namespace furrow;

namespace {
// The tolerance is absolute and holds per component, so checks on larger coordinates or longer
// calculations pass a wider one.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Euler triples compared as rotations (different triples can mean one rotation).
void ExpectSameRotation(const Vector3& e1, const Vector3& e2) {
    // The angle is in degrees. A failure prints e1 only, so the triple under test goes first.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e1), Quaternion::Euler(e2)), 0.01f) << e1.x << "," << e1.y << "," << e1.z;
}
} // namespace

TEST(Quaternions, EulerIsAppliedZThenXThenY) {
    // yaw 90: forward turns to the right; pitch 90: forward points down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    // z first, then x, then y: right rolled up, then pitched (up stays on the yz plane), then yawed.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts on a vector first, so this product reads backwards: roll 50 about
    // z, pitch 30 about x, yaw 40 about y.
    Quaternion byHand = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    EXPECT_LT(Quaternion::Angle(q, byHand), 1e-3f);
}

TEST(Quaternions, EulerRoundTripsIncludingGimbalAndWrap) {
    // Pitches of 90 and 270 are the poles, where yaw and roll turn about the same axis and many
    // triples give one rotation; 89.9 comes close to one. The negative, 360 and 725 entries need
    // wrapping: 725 is two full turns and 5.
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 10, 5}, {45, 270, 180}, {89.9f, 10, 0},
                             {90, 30, 0}, {270, 120, 0}, {-30, -60, -90}, {0, 360, 0}, {12, 725, 0}};
    for (const Vector3& e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a yaw given as 360 must come back below 360, and negative
            // angles must come back from 0 up.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(back, e);
    }
    // Away from the poles, with a pitch under 90, the very same numbers are expected back, not
    // just the same rotation.
    ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(Quaternions, LookRotationSlerpAndAngle) {
    // The direction has length 1.414, so LookRotation must cope with input that is not normalized.
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3f);
    // Looking straight up leaves the roll without a natural reference, so only the forward axis is
    // checked.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
    // Carried on past the end, t = 2 would give a yaw of 180; held at 1 it gives 90.
    EXPECT_NEAR(Quaternion::Slerp(a, b, 2.0f).eulerAngles().y, 90.0f, 1e-3f) << "t is clamped";
}

TEST(Transforms, ParentChangesKeepTheWorldPoseWhenAsked) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 5});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child");
    child->transform()->SetPosition({11, 1, 5});
    child->transform()->SetEulerAngles({0, 45, 0});

    // Keeping the world pose means solving for new local values. The child is (1, 1, 0) from the
    // parent; taking off the yaw of 90 gives (0, 1, 1), and dividing by the scale of 2 gives (0,
    // 0.5, 0.5). The local scale likewise becomes 0.5, so that 2 times 0.5 is still 1 in the
    // world.
    child->transform()->SetParent(parent->transform(), true);
    ExpectNear(child->transform()->position(), {11, 1, 5});
    EXPECT_NEAR(child->transform()->eulerAngles().y, 45.0f, 1e-3f);
    ExpectNear(child->transform()->lossyScale(), {1, 1, 1});
    // In the parent's frame (yaw 90, scale 2) local +z is world +x, and units are halved.
    ExpectNear(child->transform()->localPosition(), {0, 0.5f, 0.5f});

    // The parent shifts by (-10, 0, -5) with its rotation and scale unchanged, so the child goes
    // from (11, 1, 5) to (1, 1, 0).
    parent->transform()->SetPosition({0, 0, 0});
    ExpectNear(child->transform()->position(), {1, 1, 0});  // children follow their parent

    child->transform()->SetParent(nullptr, false);
    ExpectNear(child->transform()->position(), {0, 0.5f, 0.5f});  // not keeping world: local values stay
}

TEST(Transforms, PointsAndDirectionsRoundTrip) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPositionAndRotation({3, 4, 5}, Quaternion::Euler(10, 70, -20));
    // Unequal scale together with a rotation makes order matter: the inverse has to undo the steps
    // in reverse.
    a->transform()->SetLocalScale({1, 2, 3});
    const Vector3 pts[] = {{0, 0, 0}, {1, 2, 3}, {-7, 0.5f, 100}};
    for (const Vector3& p : pts) {
        // The z of 100 is scaled to 300 on the way out, so float error grows and the tolerance is
        // wider.
        ExpectNear(a->transform()->InverseTransformPoint(a->transform()->TransformPoint(p)), p, 1e-3f);
        ExpectNear(a->transform()->InverseTransformDirection(a->transform()->TransformDirection(p)), p, 1e-3f);
    }
    // Scale and rotation leave the local origin alone, so it lands on the position itself.
    ExpectNear(a->transform()->TransformPoint({0, 0, 0}), {3, 4, 5});
    ExpectNear(a->transform()->forward(), Quaternion::Euler(10, 70, -20) * Vector3::forward());
}

TEST(Transforms, FindByPathRotateTranslateLookAt) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* b = GameObject::Create("b", root->transform());
    GameObject* c = GameObject::Create("c", b->transform());
    // Transform's path starts below the transform it is called on, while GameObject::Find takes
    // one starting at the root's own name, or a bare name at any depth tried here.
    EXPECT_EQ(root->transform()->Find("b/c"), c->transform());
    EXPECT_EQ(root->transform()->Find("b/x"), nullptr);
    EXPECT_EQ(GameObject::Find("root/b/c"), c);
    EXPECT_EQ(GameObject::Find("c"), c);
    c->SetActive(false);
    EXPECT_EQ(GameObject::Find("c"), nullptr) << "Find sees active objects only";

    Transform* t = root->transform();
    t->Rotate({0, 90, 0});
    t->Translate({0, 0, 2});  // along its own forward, now +x
    ExpectNear(t->position(), {2, 0, 0});
    // World space ignores the yaw of 90, so the 2 units go along world z: (2, 0, 0) becomes (2, 0,
    // 2).
    t->Translate({0, 0, 2}, Space::World);
    ExpectNear(t->position(), {2, 0, 2});
    t->LookAt(Vector3{2, 0, 12});
    ExpectNear(t->forward(), {0, 0, 1});
    // c is inactive by now, and its version must rise all the same when the root moves.
    uint32_t v = c->transform()->version();
    t->SetPosition({0, 0, 0});
    EXPECT_GT(c->transform()->version(), v) << "moving a parent changes its children's version";
}

TEST(MathHelpers, ScalarTable) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // Exactly half a turn could go either way; the positive sign is expected.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    // Negative input wraps up into the range, unlike a plain remainder, which would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5);
    // A length of 2 repeats every 4: 3 is on the way back, 4 - 3 = 1, and 5 is going out again, 5
    // - 4 = 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A full step would reach 12, so it stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Transforms, MoveListenersHearEveryMoveOfAnyParent) {
    struct Counter : Transform::MoveListener {
        int moves = 0;
        void OnTransformMoved(Transform&) override { ++moves; }
    };
    Engine engine;
    Counter heard;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    GameObject* quiet = GameObject::Create("quiet", root->transform());
    leaf->transform()->SetMoveListener(&heard);
    // Nothing reads the poses in between, so everything stays dirty: the
    // moves must still reach the listener each time.
    for (int i = 1; i <= 3; ++i) root->transform()->SetPosition({static_cast<float>(i), 0, 0});
    EXPECT_EQ(heard.moves, 3);
    // The first read after three unread moves must give the last position, not one kept from
    // before.
    EXPECT_EQ(leaf->transform()->position(), Vector3(3, 0, 0));
    quiet->transform()->SetPosition({0, 1, 0});
    EXPECT_EQ(heard.moves, 3) << "a sibling's move is not the leaf's";

    uint32_t v = leaf->transform()->version();
    EXPECT_EQ(leaf->transform()->version(), v) << "stable while nothing moves";
    root->transform()->SetPosition({9, 0, 0});
    EXPECT_NE(leaf->transform()->version(), v);
    v = leaf->transform()->version();
    // The world pose is kept, so the version has to change even though the leaf stands where it
    // stood.
    leaf->transform()->SetParent(quiet->transform(), true);
    EXPECT_NE(leaf->transform()->version(), v) << "a new parent is a new pose chain";

    // Moved under another branch: the old one no longer calls it, the new one does.
    heard.moves = 0;
    mid->transform()->SetPosition({5, 5, 5});
    EXPECT_EQ(heard.moves, 0);
    quiet->transform()->SetPosition({1, 1, 1});
    EXPECT_EQ(heard.moves, 1);
    // heard is destroyed before engine, so the leaf must not keep its address. The move after this
    // shows that the calls have ended.
    leaf->transform()->SetMoveListener(nullptr);
    root->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(heard.moves, 1);
}
