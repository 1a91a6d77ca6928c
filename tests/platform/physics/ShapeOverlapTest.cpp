// Trigger overlaps are decided on the exact shapes, not on their bounds:
// pairs of shapes just touching and just apart, turned so that their bounds
// overlap either way.
#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include <functional>
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::testing;

namespace {

using Maker = std::function<void(GameObject*)>;

Maker BoxOf(Vector3 size, Quaternion turn) {
    return [=](GameObject* g) {
        g->AddComponent<BoxCollider>()->SetSize(size);
        g->transform()->SetRotation(turn);
    };
}
Maker BoxOf(Vector3 size, Vector3 euler = {}) { return BoxOf(size, Quaternion::Euler(euler)); }
Maker SphereOf(float r) {
    return [=](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(r); };
}
Maker CapsuleOf(float r, float h, int axis, Vector3 euler = {}) {
    return [=](GameObject* g) {
        auto* c = g->AddComponent<CapsuleCollider>();
        c->SetRadius(r);
        c->SetHeight(h);
        c->SetDirection(axis);
        g->transform()->SetEulerAngles(euler);
    };
}

struct ShapeCase {
    const char* name;
    Maker trigger;  // static, at the origin
    Maker mover;    // kinematic, at `at`
    Vector3 at;
    bool overlaps;
    bool boundsMeet = false;  // apart, though their bounds overlap
};

// Two boxes whose edges cross at right angles, one above the other, the pair
// turned 30 degrees: apart only along the axis across both edges.
const Quaternion kTilt = Quaternion::Euler(0, 0, 30);
const Quaternion kEdgeUp = kTilt * Quaternion::Euler(0, 0, 45);
const Quaternion kEdgeAcross = kTilt * Quaternion::Euler(45, 0, 0);

class ShapeOverlapTest : public ::testing::TestWithParam<ShapeCase> {};

} // namespace

TEST_P(ShapeOverlapTest, EnterOnlyWhenTheShapesMeet) {
    const ShapeCase& c = GetParam();
    Engine engine;
    GameObject* zone = GameObject::Create("zone");
    c.trigger(zone);
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* m = GameObject::Create("mover");
    m->transform()->SetPosition(c.at);
    c.mover(m);
    Body(m, 1, true);
    Steps(engine, 2);
    EXPECT_EQ(log->Count("enter"), c.overlaps ? 1 : 0);
    if (c.boundsMeet) {
        EXPECT_TRUE(zone->GetComponent<Collider>()->bounds().Intersects(m->GetComponent<Collider>()->bounds()));
    }
}

// Box diagonals: a 2 m box turned 45 degrees reaches sqrt(2) from its centre.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapeOverlapTest,
    ::testing::Values(
        ShapeCase{"BoxesFaceToFace", BoxOf({2, 2, 2}), BoxOf({2, 2, 2}), {1.99f, 0, 0}, true},
        ShapeCase{"BoxesApart", BoxOf({2, 2, 2}), BoxOf({2, 2, 2}), {2.01f, 0, 0}, false},
        ShapeCase{"TurnedBoxCornerIn", BoxOf({2, 2, 2}), BoxOf({2, 2, 2}, {0, 45, 0}), {1 + 1.41f, 0, 0}, true},
        ShapeCase{"TurnedBoxCornerOut", BoxOf({2, 2, 2}), BoxOf({2, 2, 2}, {0, 45, 0}), {1 + 1.43f, 0, 0}, false},
        // The edges cross 2 sqrt(2) = 2.83 apart when they touch.
        ShapeCase{"EdgeToEdgeApart", BoxOf({2, 2, 2}, kEdgeUp), BoxOf({2, 2, 2}, kEdgeAcross), kTilt * Vector3{0, 2.9f, 0}, false, true},
        ShapeCase{"EdgeToEdgeMeet", BoxOf({2, 2, 2}, kEdgeUp), BoxOf({2, 2, 2}, kEdgeAcross), kTilt * Vector3{0, 2.75f, 0}, true},
        ShapeCase{"SphereByBoxCorner", BoxOf({2, 2, 2}), SphereOf(0.5f), {1.3f, 1.3f, 1.3f}, false, true},
        ShapeCase{"SphereOnBoxFace", BoxOf({2, 2, 2}), SphereOf(0.5f), {1.49f, 0, 0}, true},
        ShapeCase{"SpheresTouching", SphereOf(1), SphereOf(1), {1.99f, 0, 0}, true},
        ShapeCase{"SpheresApart", SphereOf(1), SphereOf(1), {2.01f, 0, 0}, false},
        ShapeCase{"CapsuleEndOverBox", BoxOf({2, 2, 2}), CapsuleOf(0.5f, 3, 1), {0, 2.49f, 0}, true},
        ShapeCase{"CapsuleEndAboveBox", BoxOf({2, 2, 2}), CapsuleOf(0.5f, 3, 1), {0, 2.51f, 0}, false},
        ShapeCase{"CapsuleSideByBoxEdge", BoxOf({2, 2, 2}), CapsuleOf(0.5f, 4, 2), {1.4f, 1.4f, 0}, false, true},
        ShapeCase{"CapsuleAcrossBoxEdge", BoxOf({2, 2, 2}), CapsuleOf(0.5f, 4, 2), {1.3f, 1.0f, 0}, true},
        ShapeCase{"CapsulesCrossed", CapsuleOf(0.5f, 4, 0), CapsuleOf(0.5f, 4, 2), {0, 0.99f, 0}, true},
        ShapeCase{"CapsulesCrossedApart", CapsuleOf(0.5f, 4, 0), CapsuleOf(0.5f, 4, 2), {0, 1.01f, 0}, false},
        ShapeCase{"CapsuleAndSphere", CapsuleOf(0.5f, 4, 0), SphereOf(0.5f), {1.9f, 0.9f, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });
