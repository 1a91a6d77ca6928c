// Rays, sphere overlaps and bounds.
#include "PhysicsFixture.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::testing;

namespace {

// Checks ray casts, sphere overlaps and bounds against small scenes whose distances can be worked
// out by hand. Two tables drive parameterised tests: the ray rows each rebuild one three-box
// scene, while the bounds rows are plain arithmetic on two boxes. The remaining tests place their
// own objects after creating a local Engine. No test here ticks that engine, so each query has to
// see objects where their transforms put them at that moment.
struct RayCase {
    // Also becomes the test's name suffix, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    float maxDistance;
    int layerMask;
    QueryTriggerInteraction triggers;
    const char* expect;  // object hit, or "" for none
    // Read only when a hit is expected; rows that expect none leave it 0.
    float distance;
};

class RaycastTest : public ::testing::TestWithParam<RayCase> {};

} // namespace

// Along +x from the origin: a trigger on layer 4 at 3 m, a box on layer 5
// at 6 m, a box on the ignore-raycast layer at 9 m.
TEST_P(RaycastTest, RespectsMaskDistanceAndTriggers) {
    const RayCase& c = GetParam();
    Engine engine;
    // Box takes a centre and a full size, so the near face is at 3.5 - 0.5 = 3.
    Box("sensor", {3.5f, 0, 0}, {1, 1, 1}, true)->SetLayer(4);
    Box("wall", {6.5f, 0, 0}, {1, 4, 4})->SetLayer(5);
    Box("hidden", {9.5f, 0, 0}, {1, 4, 4})->SetLayer(Physics::IgnoreRaycastLayer);
    RaycastHit hit;
    // The direction has length 2 on purpose: distances must still come out in metres, so the wall
    // is at 6 and not at 3.
    bool any = Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit, c.maxDistance, c.layerMask, c.triggers);
    // The overload without a hit result must agree, here with a unit direction.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.layerMask, c.triggers), any);
    // Returns before the checks below, which would follow a collider that a miss does not provide.
    if (std::string(c.expect).empty()) {
        EXPECT_FALSE(any) << "hit " << (hit.collider ? hit.collider->gameObject()->name() : "");
        return;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
}

// TooShort and JustLongEnough bracket the wall's face at 6 m and show that the maximum distance is
// inclusive. The last row clears bits 4 and 5 from the default mask, so only the hidden box could
// still be hit; a miss proves the default leaves its layer out.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"NearestIsTheTrigger", 100, Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "sensor", 3},
        RayCase{"TriggersIgnored", 100, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, "wall", 6},
        RayCase{"MaskSkipsTriggerLayer", 100, 1 << 5, QueryTriggerInteraction::Collide, "wall", 6},
        RayCase{"TooShort", 5.9f, 1 << 5, QueryTriggerInteraction::Collide, "", 0},
        RayCase{"JustLongEnough", 6.0f, 1 << 5, QueryTriggerInteraction::Collide, "wall", 6},
        RayCase{"MaskWithoutAny", 100, 1 << 7, QueryTriggerInteraction::Collide, "", 0},
        RayCase{"IgnoreRaycastLayerOnlyWhenAsked", 100, 1 << Physics::IgnoreRaycastLayer,
                QueryTriggerInteraction::Collide, "hidden", 9},
        RayCase{"DefaultLayersSkipIgnoreRaycast", 100, Physics::DefaultRaycastLayers & ~((1 << 4) | (1 << 5)),
                QueryTriggerInteraction::Collide, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycasts, HitBodiesShapesAndRotatedBoxesExactly) {
    Engine engine;
    // A box turned 45 degrees about y: its edge points at the ray.
    GameObject* diamond = Box("diamond", {5, 0, 0}, {2, 2, 2});
    diamond->transform()->SetEulerAngles({0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // Half the diagonal of a 2 by 2 square is sqrt(2), so the edge is met at about 3.59; an
    // unturned box would give 4.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-4f);
    // A sphere on a body, hit from above; the ray reports the body.
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 0, 10});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Rigidbody* rb = Body(ball, 1, true);
    ASSERT_TRUE(Physics::Raycast({0, 5, 10}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.transform(), ball->transform());
    // A lying capsule (x axis, 3 long), hit on its round end.
    GameObject* log = GameObject::Create("log");
    log->transform()->SetPosition({0, 0, -10});
    auto* cap = log->AddComponent<CapsuleCollider>();
    cap->SetDirection(0);
    // The height includes the round ends: the tip lies 1.5 from the centre, hence 5 - 1.5 = 3.5
    // below.
    cap->SetHeight(3);
    cap->SetRadius(0.5f);
    ASSERT_TRUE(Physics::Raycast({-5, 0, -10}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    // A ray that starts inside a shape hits it at once.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), diamond);
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST(Raycasts, AllHitsInOrderAndMovedCollidersWhereTheyAreNow) {
    Engine engine;
    // Created farthest first, at x = 6, 4 and 2, so the order checked below cannot simply be
    // creation order.
    for (int i = 3; i >= 1; --i) Box("b" + std::to_string(i), {static_cast<float>(i) * 2, 0, 0}, {0.5f, 0.5f, 0.5f});
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "b1");
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "b3");
    // Moving a static collider's parent moves it for the very next query.
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = Box("child", {0, 0, 5}, {1, 1, 1});
    child->transform()->SetParent(parent->transform());
    EXPECT_TRUE(Physics::Raycast({0, 5, 5}, {0, -1, 0}, 10));
    // Carries the child from z = 5 to z = 25 with no step in between.
    parent->transform()->SetPosition({0, 0, 20});
    EXPECT_FALSE(Physics::Raycast({0, 5, 5}, {0, -1, 0}, 10));
    EXPECT_TRUE(Physics::Raycast({0, 5, 25}, {0, -1, 0}, 10));
}

TEST(Overlaps, SphereFindsTouchingCollidersByExactShape) {
    Engine engine;
    Box("near", {2, 0, 0}, {1, 1, 1});
    // Its nearest corner is 1.2 * sqrt(2) = 1.7 from the centre: its bounds
    // overlap the sphere's, the box itself does not.
    Box("corner", {1.7f, 0, 1.7f}, {1, 1, 1});
    Box("sensor", {0, 0, -1.5f}, {1, 1, 1}, true)->SetTag("Traffic");
    GameObject* far = Box("far", {0, 0, 10}, {1, 1, 1});
    far->SetLayer(3);
    // Sorts the names so that the checks do not depend on the order in which colliders are found.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (Collider* c : cs) n.push_back(c->gameObject()->name());
        std::sort(n.begin(), n.end());
        return n;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.6f)), (std::vector<std::string>{"near", "sensor"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.6f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"near"}));
    // A radius of 30 reaches all four boxes, so the mask alone picks out the far one.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 30, 1 << 3)), (std::vector<std::string>{"far"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 1.6f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 1.0f));
    // Starts with two entries for one expected hit: the vector must shrink to the count, leaving
    // no stale pointers.
    std::vector<Collider*> keep{nullptr, nullptr};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 10}, 0.6f, keep), 1);
    EXPECT_EQ(keep.size(), 1u);
}

namespace {

struct BoundsCase {
    const char* name;
    // Built from centre and full size: a size of 2 about 0 spans -1 to 1.
    Bounds a, b;
    bool intersects;
};

class BoundsTest : public ::testing::TestWithParam<BoundsCase> {};

} // namespace

TEST_P(BoundsTest, Intersects) {
    const BoundsCase& c = GetParam();
    // Asked both ways round, since the answer must not depend on which box is asked.
    EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
    EXPECT_EQ(c.b.Intersects(c.a), c.intersects);
}

// Limits are inclusive: touching faces meet at 1 = 2 - 1 and count, while 2.01 - 1 = 1.01 leaves a
// gap. Boxes with no thickness can still intersect.
INSTANTIATE_TEST_SUITE_P(
    Pairs, BoundsTest,
    ::testing::Values(BoundsCase{"Overlapping", Bounds({0, 0, 0}, {2, 2, 2}), Bounds({1.5f, 0, 0}, {2, 2, 2}), true},
                      BoundsCase{"TouchingFaces", Bounds({0, 0, 0}, {2, 2, 2}), Bounds({2, 0, 0}, {2, 2, 2}), true},
                      BoundsCase{"ApartOnOneAxisOnly", Bounds({0, 0, 0}, {2, 2, 2}), Bounds({0, 0, 2.01f}, {2, 2, 2}), false},
                      BoundsCase{"Inside", Bounds({0, 0, 0}, {10, 10, 10}), Bounds({1, 1, 1}, {1, 1, 1}), true},
                      BoundsCase{"FlatOnFlat", Bounds({0, 0, 0}, {2, 0, 2}), Bounds({0, 0, 0}, {0, 2, 0}), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundsChecks, ContainsEncapsulateAndColliderBounds) {
    // Spans 0 to 2 in x, -1 to 3 in y and -2 to 4 in z.
    Bounds b({1, 1, 1}, {2, 4, 6});
    EXPECT_TRUE(b.Contains({2, 3, 4}));   // a corner
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({2.001f, 1, 1}));
    // Only the side facing the new point moves, so the minimum stays at 0.
    b.Encapsulate(Vector3{5, 1, 1});
    EXPECT_EQ(b.max().x, 5.0f);
    EXPECT_EQ(b.min().x, 0.0f);
    // The point is 2 beyond the grown maximum of 5, and 2 squared is 4.
    EXPECT_FLOAT_EQ(b.SqrDistance({7, 1, 1}), 4.0f);

    Engine engine;
    GameObject* g = Box("turned", {0, 0, 0}, {2, 2, 2});
    g->transform()->SetEulerAngles({0, 45, 0});
    g->transform()->SetLocalScale({1, 2, 1});
    // The world bounds enclose the turned box: each horizontal half size becomes cos 45 + sin 45 =
    // sqrt(2), while the y scale doubles the upright half size from 1 to 2.
    Bounds w = g->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(w.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(w.extents.y, 2.0f, 1e-4f);
    EXPECT_NEAR(w.extents.z, std::sqrt(2.0f), 1e-4f);
}
