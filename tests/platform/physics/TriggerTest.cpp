// Trigger enter and exit: once per overlap, whatever ends it, with the
// other side's tag and layer, to the collider's object and its body's object.
#include "PhysicsFixture.h"
#include "platform/core/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include <functional>
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::testing;

namespace {

// A crop plant: a static trigger at the origin, tagged and layered.
GameObject* Plant() {
    GameObject* p = Box("plant", {0, 0.5f, 0}, {1, 1, 1}, true);
    p->SetTag("Wheat");
    p->SetLayer(9);
    return p;
}

enum class Mover { DynamicBody, KinematicByTransform, KinematicByMovePosition, KinematicTrigger, DynamicTrigger };

struct MoverCase {
    const char* name;
    Mover kind;
};

// Something that crosses the plant from x = -3 to x = +3 in 60 steps.
struct Crossing {
    GameObject* go;
    Rigidbody* rb;
    Mover kind;
    void Step(int i) {
        float x = -3 + 6.0f * static_cast<float>(i) / 60.0f;
        switch (kind) {
        case Mover::KinematicByTransform:
        case Mover::KinematicTrigger: go->transform()->SetPosition({x, 0.5f, 0}); break;
        case Mover::KinematicByMovePosition: rb->MovePosition({x, 0.5f, 0}); break;
        default: break;
        }
    }
};

Crossing MakeMover(Mover kind) {
    bool trigger = kind == Mover::KinematicTrigger || kind == Mover::DynamicTrigger;
    GameObject* m = Box("mover", {-3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, trigger);
    m->SetTag("Car");
    m->SetLayer(8);
    bool kinematic = kind != Mover::DynamicBody && kind != Mover::DynamicTrigger;
    Rigidbody* rb = Body(m, 1, kinematic);
    if (!kinematic) {
        rb->SetUseGravity(false);
        rb->SetVelocity({6.0f / (60 * Time::fixedDeltaTime), 0, 0});
    }
    return {m, rb, kind};
}

class CrossingTest : public ::testing::TestWithParam<MoverCase> {};

} // namespace

TEST_P(CrossingTest, EnterAndExitOnceWithTagsAndLayers) {
    Engine engine;
    GameObject* plant = Plant();
    auto* plantLog = plant->AddComponent<ContactLog>();
    Crossing mover = MakeMover(GetParam().kind);
    auto* moverLog = mover.go->AddComponent<ContactLog>();
    for (int i = 0; i <= 70; ++i) {
        mover.Step(i);
        engine.Tick(Time::fixedDeltaTime);
    }
    EXPECT_GT(mover.go->transform()->position().x, 2.5f);
    EXPECT_EQ(plantLog->Joined(), "enter mover,exit mover");
    EXPECT_EQ(moverLog->Joined(), "enter plant,exit plant");
    ASSERT_EQ(plantLog->entries.size(), 2u);
    EXPECT_EQ(plantLog->entries[0].otherTag, "Car");
    EXPECT_EQ(plantLog->entries[0].otherLayer, 8);
    EXPECT_EQ(moverLog->entries[0].otherTag, "Wheat");
    EXPECT_EQ(moverLog->entries[0].otherLayer, 9);
}

INSTANTIATE_TEST_SUITE_P(Movers, CrossingTest,
                         ::testing::Values(MoverCase{"DynamicBody", Mover::DynamicBody},
                                           MoverCase{"KinematicByTransform", Mover::KinematicByTransform},
                                           MoverCase{"KinematicByMovePosition", Mover::KinematicByMovePosition},
                                           MoverCase{"KinematicTrigger", Mover::KinematicTrigger},
                                           MoverCase{"DynamicTrigger", Mover::DynamicTrigger}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct EndCase {
    const char* name;
    bool onPlant;  // act on the plant (else on the mover)
    std::function<void(GameObject*)> end;
    std::function<void(GameObject*)> restore;  // null: the overlap does not come back
};

class EndingTest : public ::testing::TestWithParam<EndCase> {};

} // namespace

// The surviving side hears one exit however the overlap ends, and nothing
// more while it stays ended; restoring it gives one new enter.
TEST_P(EndingTest, ExitDeliveredExactlyOnce) {
    const EndCase& c = GetParam();
    Engine engine;
    GameObject* plant = Plant();
    auto* plantLog = plant->AddComponent<ContactLog>();
    GameObject* mover = Box("mover", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Body(mover, 1, true);
    auto* moverLog = mover->AddComponent<ContactLog>();
    Steps(engine, 3);
    ASSERT_EQ(plantLog->Joined(), "enter mover");
    ASSERT_EQ(moverLog->Joined(), "enter plant");

    GameObject* target = c.onPlant ? plant : mover;
    ContactLog* survivor = c.onPlant ? moverLog : plantLog;
    const char* gone = c.onPlant ? "plant" : "mover";
    c.end(target);
    Steps(engine, 5);
    EXPECT_EQ(survivor->Count("exit", gone), 1) << survivor->Joined();
    EXPECT_EQ(survivor->Count("enter", gone), 1) << survivor->Joined();
    EXPECT_EQ(PhysicsWorld::Current()->stats().triggerPairs, 0);
    if (c.restore) {
        c.restore(target);
        Steps(engine, 3);
        EXPECT_EQ(survivor->Count("enter", gone), 2) << survivor->Joined();
        EXPECT_EQ(survivor->Count("exit", gone), 1) << survivor->Joined();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    ::testing::Values(
        EndCase{"DisableMoverCollider", false, [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); },
                [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(true); }},
        EndCase{"DisablePlantCollider", true, [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); },
                [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(true); }},
        EndCase{"DeactivateMover", false, [](GameObject* g) { g->SetActive(false); },
                [](GameObject* g) { g->SetActive(true); }},
        EndCase{"DeactivatePlant", true, [](GameObject* g) { g->SetActive(false); },
                [](GameObject* g) { g->SetActive(true); }},
        EndCase{"DestroyMover", false, [](GameObject* g) { Destroy(g); }, nullptr},
        EndCase{"DestroyPlant", true, [](GameObject* g) { Destroy(g); }, nullptr},
        EndCase{"DestroyPlantCollider", true, [](GameObject* g) { Destroy(g->GetComponent<BoxCollider>()); }, nullptr},
        EndCase{"PlantStopsBeingTrigger", true, [](GameObject* g) { g->GetComponent<BoxCollider>()->SetIsTrigger(false); },
                [](GameObject* g) { g->GetComponent<BoxCollider>()->SetIsTrigger(true); }},
        EndCase{"MoverTeleportsAway", false, [](GameObject* g) { g->transform()->SetPosition({20, 0.5f, 0}); },
                [](GameObject* g) { g->transform()->SetPosition({0, 0.5f, 0}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider on a child of a body tells both objects; a trigger parent of
// the plant is not told (only the collider's object and its body's object).
TEST(Triggers, BodyObjectHearsItsChildColliders) {
    Engine engine;
    GameObject* field = GameObject::Create("field");
    auto* fieldLog = field->AddComponent<ContactLog>();
    GameObject* plant = Plant();
    plant->transform()->SetParent(field->transform());
    auto* plantLog = plant->AddComponent<ContactLog>();

    GameObject* car = GameObject::Create("car");
    car->transform()->SetPosition({0, 0.5f, -5});
    Body(car, 1, true);
    auto* carLog = car->AddComponent<ContactLog>();
    GameObject* header = Box("header", {0, 0.5f, -4}, {2, 0.5f, 0.5f}, true);
    header->transform()->SetParent(car->transform());
    auto* headerLog = header->AddComponent<ContactLog>();

    for (int i = 0; i < 40; ++i) {
        car->transform()->SetPosition({0, 0.5f, -5 + 0.25f * static_cast<float>(i)});
        engine.Tick(Time::fixedDeltaTime);
    }
    EXPECT_EQ(headerLog->Joined(), "enter plant,exit plant");
    EXPECT_EQ(carLog->Joined(), "enter plant,exit plant");
    EXPECT_EQ(plantLog->Joined(), "enter header,exit header");
    EXPECT_TRUE(fieldLog->entries.empty());
}

// Static triggers do not see other static colliders; they see the solid and
// trigger colliders of kinematic and dynamic bodies. (The physics library's
// own filter groups would drop static-kinematic pairs.)
TEST(Triggers, StaticTriggersSeeKinematicAndDynamicBodiesOnly) {
    Engine engine;
    GameObject* plant = Plant();
    auto* log = plant->AddComponent<ContactLog>();
    Box("wall", {0.3f, 0.5f, 0}, {0.5f, 0.5f, 0.5f});                 // static solid
    Box("otherPlant", {-0.3f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, true);    // static trigger
    Body(Box("parked", {0, 0.5f, 0.3f}, {0.5f, 0.5f, 0.5f}), 1, true);  // kinematic solid
    Body(Box("sensor", {0, 0.5f, -0.3f}, {0.5f, 0.5f, 0.5f}, true), 1, true);  // kinematic trigger
    Rigidbody* dyn = Body(Box("crate", {0, 0.9f, 0}, {0.3f, 0.3f, 0.3f}), 1);
    dyn->SetUseGravity(false);
    Steps(engine, 3);
    EXPECT_EQ(log->Count("enter"), 3) << log->Joined();
    EXPECT_EQ(log->Count("enter", "parked"), 1);
    EXPECT_EQ(log->Count("enter", "sensor"), 1);
    EXPECT_EQ(log->Count("enter", "crate"), 1);
}

TEST(Triggers, LayerMatrixIgnoresPairs) {
    Engine engine;
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    GameObject* plant = Plant();  // layer 9
    auto* log = plant->AddComponent<ContactLog>();
    GameObject* ignored = Box("ignored", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    ignored->SetLayer(8);
    Body(ignored, 1, true);
    GameObject* seen = Box("seen", {0, 0.5f, 0.2f}, {0.5f, 0.5f, 0.5f});
    seen->SetLayer(10);
    Body(seen, 1, true);
    // Solids too: a crate on layer 8 falls through a floor on layer 9.
    GameObject* floor = Box("floor", {10, -0.5f, 0}, {4, 1, 4});
    floor->SetLayer(9);
    GameObject* crate = Box("crate", {10, 1, 0}, {0.5f, 0.5f, 0.5f});
    crate->SetLayer(8);
    Body(crate, 1);
    auto* crateLog = crate->AddComponent<ContactLog>();
    Steps(engine, 60);
    EXPECT_EQ(log->Joined(), "enter seen");
    EXPECT_LT(crate->transform()->position().y, -1.0f);
    EXPECT_TRUE(crateLog->entries.empty());
}

// Ten thousand plants built at once enter the world in one go at the next
// step, already in place; a sweeping trigger meets each row it crosses.
TEST(Triggers, ManyStaticTriggersBuiltAtOnce) {
    Engine engine;
    const int n = 100;
    GameObject* crop = GameObject::Create("crop");
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            GameObject* p = GameObject::Create("p", crop->transform());
            auto* b = p->AddComponent<BoxCollider>();
            b->SetIsTrigger(true);
            b->SetSize({0.5f, 1, 0.5f});
            p->transform()->SetPosition({static_cast<float>(i) * 2, 0.5f, static_cast<float>(j) * 2});
        }
    GameObject* header = Box("header", {-3, 0.5f, 9}, {1, 1, 2.2f}, true);
    Body(header, 1, true);
    auto* log = header->AddComponent<ContactLog>();
    Steps(engine, 1);
    EXPECT_EQ(PhysicsWorld::Current()->stats().staticTriggers, n * n);
    // The header spans z 7.9 .. 10.1: it crosses the plants of the rows z = 8
    // and z = 10 at x = 0, 2, .., 20.
    for (int i = 0; i < 120; ++i) {
        header->transform()->SetPosition({-3 + static_cast<float>(i) * 0.2f, 0.5f, 9});
        engine.Tick(Time::fixedDeltaTime);
    }
    EXPECT_EQ(log->Count("enter"), 22);
    EXPECT_EQ(log->Count("exit"), 22);
    // Back over the plants at x = 10; then the crop rises away from it.
    header->transform()->SetPosition({10, 0.5f, 9});
    Steps(engine, 2);
    EXPECT_EQ(log->Count("enter"), 24);
    crop->transform()->SetPosition({0, 5, 0});
    Steps(engine, 2);
    EXPECT_EQ(log->Count("exit"), 24);
}

// A body's trigger stays where its object is when the body's centre of mass
// is worked out only after the trigger joined (a hitch trigger at the back
// of a long machine).
TEST(Triggers, BodyTriggerStaysPutWhenTheCentreOfMassSettles) {
    Engine engine;
    GameObject* machine = GameObject::Create("machine");
    GameObject* hitch = Box("hitch", {0, 0.5f, -3}, {0.4f, 0.4f, 0.4f}, true);
    hitch->transform()->SetParent(machine->transform());
    GameObject* body = Box("frame", {0, 0.5f, 1.5f}, {2, 1, 3});  // centre of mass 1.5 m forward
    body->transform()->SetParent(machine->transform());
    Body(machine, 500, true);
    auto* log = hitch->AddComponent<ContactLog>();
    Box("post", {0, 0.5f, -3}, {0.2f, 2, 0.2f}, true);          // at the hitch
    Box("decoy", {0, 0.5f, -1.5f}, {0.2f, 2, 0.2f}, true);      // where a stale frame would put it
    Steps(engine, 2);
    EXPECT_EQ(log->Joined(), "enter post");
}
