// The roster table against the shipped prefabs: every id names a resource
// that carries the kind of behaviour the table says, with that same id.
#include "fieldwork/Trailer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/store/KeyStore.h"
#include "session/RosterTable.h"
#include "vehicles/Vehicle.h"
#include <gtest/gtest.h>
#include <string>

using namespace furrow;

TEST(RosterTable, EveryIdNamesAPrefabOfItsKindAndId) {
    KeyStore::ResetInMemory();
    Resources::SetRoot(FURROW_ASSETS_DIR);
    Engine engine;
    ASSERT_EQ(RosterTable::Entries().size(), static_cast<size_t>(RosterTable::kCount));
    for (const RosterEntry& e : RosterTable::Entries()) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(RosterTable::Find(e.id), &e) << "ids run 0 to 28 in order";
        const Prefab* p = Resources::Load(std::string("Vehicles/") + e.name);
        ASSERT_NE(p, nullptr);
        GameObject* go = Instantiate(p, Vector3{static_cast<float>(e.id) * 20.0f, 0, 0}, Quaternion::identity());
        ASSERT_NE(go, nullptr);
        Vehicle* v = go->GetComponent<Vehicle>();
        Trailer* t = go->GetComponent<Trailer>();
        EXPECT_EQ(v != nullptr, RosterTable::IsDrivable(e.id));
        EXPECT_EQ(t != nullptr, !RosterTable::IsDrivable(e.id));
        if (t) {
            EXPECT_EQ(t->trailer_id, e.id);
        }
        if (v) {
            EXPECT_EQ(v->veh_id, e.id);
            // By the kind flags a pickup is a combine too; its own flag tells it apart.
            EXPECT_EQ(v->isCombine() && !v->isPickup, e.kind == MachineKind::Combine);
            EXPECT_EQ(v->isPickup, e.kind == MachineKind::Pickup);
            EXPECT_EQ(v->isTruck(), e.kind == MachineKind::Truck);
        }
    }
}

TEST(RosterTable, IdsOutsideTheTableHaveNoNameNoPriceAndRescueToTheFirstPoint) {
    for (int id : {-1, 29, 39, 1000}) {
        EXPECT_EQ(RosterTable::Name(id), "") << id;
        EXPECT_EQ(RosterTable::Price(id), 0) << id;
        EXPECT_EQ(RosterTable::RescuePoint(id, true), 0) << id;
        EXPECT_EQ(RosterTable::RescuePoint(id, false), 0) << id;
        EXPECT_FALSE(RosterTable::CarriesGrain(id)) << id;
    }
    // A machine of the other kind than its id's goes to the first point.
    EXPECT_EQ(RosterTable::RescuePoint(0, false), 0);
    EXPECT_EQ(RosterTable::RescuePoint(0, true), 15);
    EXPECT_EQ(RosterTable::RescuePoint(13, true), 0);
    EXPECT_EQ(RosterTable::RescuePoint(13, false), 7);
}
