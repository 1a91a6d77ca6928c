// The roster's own prefabs meet through the physics world: a machine whose
// hitch trigger is put on a vehicle's hitch gets hitched.
#include "fieldwork/Trailer.h"
#include "fieldwork/TrailerAttach.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Collider.h"
#include "platform/store/KeyStore.h"
#include "vehicles/Vehicle.h"
#include <gtest/gtest.h>

using namespace furrow;

namespace {

struct Case { const char* vehicle; const char* machine; };

} // namespace

// Each pair is loaded from its prefabs and hitched through real trigger contacts; nothing calls
// the hitch code directly. The engine is local to the loop body, so one pair's objects are gone
// before the next pair is loaded.
TEST(HitchContent, MachinesHitchOnTheirVehiclesThroughTheHitchTriggers) {
    for (Case c : {Case{"Vehicles/tractor0", "Vehicles/plug0"}, Case{"Vehicles/combina0", "Vehicles/wheat_small"},
                   Case{"Vehicles/tractor0", "Vehicles/remorca0"}, Case{"Vehicles/combina0", "Vehicles/corn_small"}}) {
        SCOPED_TRACE(std::string(c.vehicle) + " + " + c.machine);
        KeyStore::ResetInMemory();
        Resources::SetRoot(FURROW_ASSETS_DIR);
        Engine engine;
        GameObject* v = Instantiate(Resources::Load(c.vehicle), {0, 0.5f, 0}, Quaternion::identity());
        // The machine starts about 28 m from the vehicle, so the two cannot meet before the test
        // moves it.
        GameObject* m = Instantiate(Resources::Load(c.machine), {20, 0, 20}, Quaternion::identity());
        ASSERT_TRUE(v && m);
        Vehicle* veh = v->GetComponent<Vehicle>();
        Trailer* t = m->GetComponent<Trailer>();
        ASSERT_TRUE(veh && t && t->attach());
        veh->GetComponent<Rigidbody>()->SetIsKinematic(true);  // parked, as the roster leaves it
        for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60);
        // The trigger's offset in the machine's own space is taken off the hitch's world position.
        // With a trigger at local (0, 0.5, 3) and a hitch at (0, 0.7, -2), the machine goes to (0,
        // 0.2, -5). This is exact only while the machine is unrotated and unscaled.
        Vector3 local = m->transform()->InverseTransformPoint(t->attach()->transform()->position());
        m->transform()->SetPosition(veh->trailer_attach->position() - local);
        for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60);
        // The vehicle's hitch trigger is where its object is.
        bool found = false;
        // The query must ask for triggers explicitly.
        for (Collider* col : Physics::OverlapSphere(veh->trailer_attach->position(), 0.1f, Physics::AllLayers,
                                                    QueryTriggerInteraction::Collide))
            found = found || col->gameObject() == veh->trailer_attach->gameObject();
        EXPECT_TRUE(found);
        EXPECT_EQ(t->vehicle.get(), veh);
        EXPECT_EQ(veh->trailer.get(), t);
    }
}
