#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/pool/SpawnPool.h"
#include <gtest/gtest.h>
#include <set>

using namespace furrow;

namespace {

// Counts the lives of the fixture prefabs' copies.
class PoolTestLife : public Behaviour {
public:
    static inline int awakes = 0, enables = 0, disables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};
FURROW_COMPONENT(PoolTestLife)

class SpawnPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(FURROW_TEST_DIR "/platform/pool/fixtures");
        PoolTestLife::awakes = PoolTestLife::enables = PoolTestLife::disables = 0;
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine.reset();
        Resources::SetRoot(FURROW_ASSETS_DIR);
    }
    SpawnPool* MakePool(const std::string& name, int preload, std::vector<std::string> prefabs = {"Pool/crate", "Pool/barrel"}) {
        GameObject* go = GameObject::Create(name + "Pool");
        go->SetActive(false);
        auto* p = go->AddComponent<SpawnPool>();
        p->poolName = name;
        p->prefabs = std::move(prefabs);
        p->preload = preload;
        go->SetActive(true);
        return p;
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Tick(1.0f / 60);
    }
    std::unique_ptr<Engine> engine;
};

} // namespace

// The copies are made when the pool wakes and left inactive under the
// pool's object, not yet woken and out of the physics world; nothing is out.
TEST_F(SpawnPoolTest, PreloadMakesInactiveCopiesUnderThePool) {
    SpawnPool* pool = MakePool("Stock", 3);
    EXPECT_EQ(pool->Free(), 6);
    EXPECT_EQ(pool->Out(), 0);
    EXPECT_EQ(pool->Free("crate"), 3);
    EXPECT_EQ(pool->Size("barrel"), 3);
    EXPECT_EQ(PoolTestLife::awakes, 0);
    EXPECT_EQ(PoolTestLife::enables, 0);
    int copies = 0;
    for (Transform* t : pool->transform()->children()) {
        const std::string& name = t->gameObject()->name();
        if (name != "crate" && name != "barrel") continue;
        ++copies;
        EXPECT_FALSE(t->gameObject()->activeSelf());
    }
    EXPECT_EQ(copies, 6);
    Tick();
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10)) << "a free copy is not in the world";
    ASSERT_NE(pool->Spawn("crate", {}, {}), nullptr);
    EXPECT_EQ(PoolTestLife::awakes, 1) << "a copy wakes at its first spawn";
    EXPECT_EQ(SpawnPool::Find("Stock"), pool);
    EXPECT_EQ(SpawnPool::Find("Other"), nullptr);
}

// Spawn hands out each free copy once, placed and active; when a template
// has none left the spawn gives nothing, is counted, and makes nothing new.
TEST_F(SpawnPoolTest, SpawnPlacesFreeCopiesAndCountsWhatItCannotGive) {
    SpawnPool* pool = MakePool("Stock", 2);
    const size_t objects = engine->objects().size();
    std::set<GameObject*> got;
    for (int i = 0; i < 2; ++i) {
        GameObject* go = pool->Spawn("crate", {10.0f * i, 1, 5}, Quaternion::Euler(0, 90, 0));
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->activeInHierarchy());
        EXPECT_TRUE(pool->IsSpawned(go));
        EXPECT_EQ(pool->TemplateOf(go), "crate");
        EXPECT_LT(Vector3::Distance(go->transform()->position(), {10.0f * i, 1, 5}), 1e-4f);
        EXPECT_NEAR(go->transform()->eulerAngles().y, 90, 1e-3);
        got.insert(go);
    }
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(pool->Spawn("crate", {}, {}), nullptr);
    EXPECT_EQ(pool->Spawn("lorry", {}, {}), nullptr) << "a template the pool does not hold";
    EXPECT_EQ(pool->Misses(), 2);
    EXPECT_EQ(pool->Out(), 2);
    EXPECT_EQ(pool->Out("crate"), 2);
    EXPECT_EQ(pool->Free("crate"), 0);
    EXPECT_EQ(pool->Free("barrel"), 2);
    EXPECT_EQ(engine->objects().size(), objects) << "an empty pool makes nothing";
    EXPECT_NE(pool->Spawn("barrel", {}, {}), nullptr) << "another template still has copies";
}

// A second return of the same object does nothing: the copy is free once,
// so the next two spawns can never both be handed it.
TEST_F(SpawnPoolTest, DespawnActsOnce) {
    SpawnPool* pool = MakePool("Stock", 2);
    GameObject* a = pool->Spawn("crate", {}, {});
    GameObject* b = pool->Spawn("crate", {}, {});
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(pool->Despawn(a));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(pool->Despawn(a)) << "already back";
    EXPECT_EQ(pool->Free("crate"), 1);
    EXPECT_EQ(pool->Out("crate"), 1);
    GameObject* c = pool->Spawn("crate", {}, {});
    EXPECT_EQ(c, a);
    EXPECT_EQ(pool->Spawn("crate", {}, {}), nullptr) << "b is still out; a was free only once";
    EXPECT_TRUE(pool->Despawn(b));
    EXPECT_TRUE(pool->Despawn(c));
    EXPECT_EQ(pool->Free(), 4);
    EXPECT_EQ(PoolTestLife::awakes, 2) << "each crate woke once, however often it was used";
}

// Objects that are not out of this pool are refused: strangers, copies of
// another pool, nothing at all.
TEST_F(SpawnPoolTest, DespawnRefusesWhatIsNotItsOwn) {
    SpawnPool* pool = MakePool("Stock", 1);
    SpawnPool* other = MakePool("Spare", 1);
    GameObject* stranger = GameObject::Create("stranger");
    GameObject* theirs = other->Spawn("crate", {}, {});
    ASSERT_NE(theirs, nullptr);
    EXPECT_FALSE(pool->Despawn(stranger));
    EXPECT_FALSE(pool->Despawn(theirs));
    EXPECT_FALSE(pool->Despawn(nullptr));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(theirs->activeSelf());
    EXPECT_FALSE(pool->IsSpawned(theirs));
    EXPECT_EQ(pool->Free(), 2);
    EXPECT_EQ(SpawnPool::Find("Spare"), other);
}

// Reserve grows a template to the number asked for and never shrinks it; it
// knows nothing of templates the pool does not hold.
TEST_F(SpawnPoolTest, ReserveGrowsATemplateToItsBound) {
    SpawnPool* pool = MakePool("Stock", 1);
    EXPECT_EQ(pool->Reserve("crate", 4), 4);
    EXPECT_EQ(pool->Reserve("crate", 2), 4);
    EXPECT_EQ(pool->Size("crate"), 4);
    EXPECT_EQ(pool->Size("barrel"), 1);
    EXPECT_EQ(pool->Reserve("lorry", 3), -1);
    for (int i = 0; i < 4; ++i) EXPECT_NE(pool->Spawn("crate", {}, {}), nullptr);
    EXPECT_EQ(pool->Spawn("crate", {}, {}), nullptr);
}

// A template whose prefab is missing is reported and gives nothing; the
// others work.
TEST_F(SpawnPoolTest, AMissingPrefabGivesNothing) {
    SpawnPool* pool = MakePool("Stock", 2, {"Pool/crate", "Pool/ghost"});
    EXPECT_TRUE(pool->HasTemplate("ghost"));
    EXPECT_EQ(pool->Size("ghost"), 0);
    EXPECT_EQ(pool->Spawn("ghost", {}, {}), nullptr);
    EXPECT_EQ(pool->Misses(), 1);
    EXPECT_NE(pool->Spawn("crate", {}, {}), nullptr);
}

// A spawned copy's collider stands where it was placed in the physics world;
// once returned it is gone from there.
TEST_F(SpawnPoolTest, ASpawnedBodyIsInTheWorldWhereItWasPlaced) {
    SpawnPool* pool = MakePool("Stock", 1);
    GameObject* crate = pool->Spawn("crate", {20, 0, 30}, {});
    ASSERT_NE(crate, nullptr);
    Tick();
    EXPECT_TRUE(Physics::Raycast({20, 5, 30}, {0, -1, 0}, 10));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10)) << "not where the copy was made";
    pool->Despawn(crate);
    Tick();
    EXPECT_FALSE(Physics::Raycast({20, 5, 30}, {0, -1, 0}, 10));
    // Taken again somewhere else: there, and only there.
    pool->Spawn("crate", {-15, 0, 0}, {});
    Tick();
    EXPECT_TRUE(Physics::Raycast({-15, 5, 0}, {0, -1, 0}, 10));
    EXPECT_FALSE(Physics::Raycast({20, 5, 30}, {0, -1, 0}, 10));
}

// The probes read a pool's counts by its name.
TEST_F(SpawnPoolTest, ProbesReadThePoolsCounts) {
    SpawnPool* pool = MakePool("Stock", 2);
    pool->Spawn("crate", {}, {});
    pool->Spawn("crate", {}, {});
    pool->Spawn("crate", {}, {});
    ProbeValue v;
    ASSERT_EQ(ScenarioProbes::Resolve("pool.out.Stock", v), ScenarioProbes::Status::Ok);
    EXPECT_EQ(std::get<double>(v), 2);
    ASSERT_EQ(ScenarioProbes::Resolve("pool.free.Stock", v), ScenarioProbes::Status::Ok);
    EXPECT_EQ(std::get<double>(v), 2);
    ASSERT_EQ(ScenarioProbes::Resolve("pool.misses.Stock", v), ScenarioProbes::Status::Ok);
    EXPECT_EQ(std::get<double>(v), 1);
    EXPECT_EQ(ScenarioProbes::Resolve("pool.out.Nowhere", v), ScenarioProbes::Status::Unavailable);
    EXPECT_EQ(ScenarioProbes::Resolve("pool.sideways.Stock", v), ScenarioProbes::Status::Unavailable);
}

// The pool of a destroyed object is no longer found; a newer pool of the
// same name wins over an older one.
TEST_F(SpawnPoolTest, FindTakesTheNewestLivePool) {
    SpawnPool* first = MakePool("Stock", 1);
    SpawnPool* second = MakePool("Stock", 1);
    EXPECT_EQ(SpawnPool::Find("Stock"), second);
    Destroy(second->gameObject());
    Tick();
    EXPECT_EQ(SpawnPool::Find("Stock"), first);
}
