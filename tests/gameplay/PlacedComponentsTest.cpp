// The components the game places walked in what ships: the gameplay scene
// (the on-screen wheel, the slider pedals' spring-back, the surfaces' grip
// table, the camera's water streaks, the real mode's gear buttons), the map
// (a surface on every ground collider, the loading ramp) and the roster's
// prefabs (the seated driver, the wipers, the combine's auger, the tipping
// bed, the implements' moving parts, the path follower). A component that
// works in its unit tests but is missing from the game fails here.
#include "cameras/CameraController.h"
#include "fieldwork/Trailer.h"
#include "gameplay/MainGameplay.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISlider.h"
#include "session/RosterTable.h"
#include "vehicles/AutoDrive.h"
#include "vehicles/PhysicMaterials.h"
#include "vehicles/RotateHead.h"
#include "vehicles/ShowerEffect.h"
#include "vehicles/SliderPedal.h"
#include "vehicles/UISteeringWheel.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// Each test gets its own fixture object, so no objects pass from one test to the next. The engine
// member is constructed before SetUp runs; SetUp then empties the key store and points the
// resource root at the real asset folder. Both steps come before the test body loads a scene or a
// prefab.
struct Shipped : ::testing::Test {
    void SetUp() override {
        KeyStore::ResetInMemory();
        // Written after the reset, so that the key is in the store the scene reads.
        KeyStore::SetInt("tutorial", 12);
        Resources::SetRoot(FURROW_ASSETS_DIR);
    }
    Engine engine;

    // Gathers the T components of the objects in the engine, across the scenes loaded so far. One
    // vector is handed to GetComponents for object after object, so the result relies on that call
    // appending to it and not replacing its content. The tests that expect exactly one component
    // depend on this.
    template <typename T> std::vector<T*> All() {
        std::vector<T*> out;
        for (GameObject* go : engine.objects()) go->GetComponents(out);
        return out;
    }
    // Puts a copy of a roster prefab 500 units below the origin, unrotated. The caller owns the
    // copy and destroys it before making the next.
    GameObject* Make(const std::string& name) {
        return Instantiate(Resources::Load("Vehicles/" + name), Vector3{0, -500, 0}, Quaternion::identity());
    }
};

} // namespace

TEST_F(Shipped, TheGameplaySceneHasTheWheelTheSpringyPedalsTheGripTableAndTheStreaks) {
    ASSERT_TRUE(engine.LoadScene("Gameplay"));
    MainGameplay* main = MainGameplay::Find();
    ASSERT_NE(main, nullptr);

    std::vector<UISteeringWheel*> wheels = All<UISteeringWheel>();
    // ASSERT and not EXPECT, because the lines below index wheels[0], which an empty vector does
    // not have.
    ASSERT_EQ(wheels.size(), 1u) << "one on-screen wheel";
    EXPECT_EQ(main->hud.ui_steering_wheel.get(), wheels[0]) << "the HUD shows and hides it";
    EXPECT_EQ(wheels[0]->main.get(), main) << "it steers the driven vehicle";
    EXPECT_TRUE(wheels[0]->GetComponent<UIButton>()) << "a finger can hold it";

    ASSERT_TRUE(main->hud.container_sliderpedals);
    main->hud.container_sliderpedals->SetActive(true);  // as the setting shows them
    for (UISlider* slider : {main->slider_gas.get(), main->slider_brake.get()}) {
        ASSERT_NE(slider, nullptr);
        SliderPedal* pedal = slider->GetComponent<SliderPedal>();
        ASSERT_NE(pedal, nullptr) << slider->gameObject()->name() << " does not spring back";
        // The pedal must refer to the slider on its own object; a gas pedal wired to the brake
        // slider would pass the null check but fail here.
        EXPECT_EQ(pedal->slider.get(), slider);
    }

    std::vector<PhysicMaterials*> tables = All<PhysicMaterials>();
    ASSERT_EQ(tables.size(), 1u) << "one grip table";
    const PhysicMaterials& t = *tables[0];
    EXPECT_TRUE(t.track && t.grass && t.sand && t.offRoad) << "every surface has its material";

    // A scene without a main camera gives null here and stops at the assertion, instead of being
    // dereferenced.
    Camera* cam = main->main_camera ? main->main_camera->GetComponent<Camera>() : nullptr;
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->GetComponent<ShowerEffect>()) << "no water streaks on the main camera";

    GameObject* gears = main->hud.container_manualgears.get();
    ASSERT_NE(gears, nullptr);
    // The buttons are looked up by name under the gear container, so renaming one in the scene
    // fails here. The first Find guards the second against null.
    for (const char* b : {"BtnGearUp", "BtnGearDown"})
        EXPECT_TRUE(gears->transform()->Find(b) && gears->transform()->Find(b)->GetComponent<UIButton>()) << b;
    EXPECT_TRUE(main->hud.val_gear);
}

// Every ground collider of the map carries a surface of the grip table:
// grass, the roads, the yard's gravel, the fields, the ramp.
TEST_F(Shipped, EveryGroundColliderOfTheMapCarriesItsSurface) {
    // The grip table lives in the gameplay scene, so that scene is loaded first. The map is then
    // added beside it; a load that replaced the scene would leave the table pointer dangling.
    ASSERT_TRUE(engine.LoadScene("Gameplay"));
    PhysicMaterials* table = All<PhysicMaterials>().front();
    // Holds pointers, so a collider passes by sharing the very material object of the table. A
    // separate material with the same name is reported as not in the table.
    const std::set<const PhysicMaterial*> surfaces{table->track, table->grass, table->sand, table->offRoad};
    ASSERT_TRUE(engine.LoadScene("Maps/Map0", LoadSceneMode::Additive));
    std::map<std::string, int> found;
    int roads = 0, fields = 0;
    for (Collider* c : All<Collider>()) {
        // Triggers and colliders that belong to a rigidbody are not ground to drive on, so they
        // need no surface.
        if (c->isTrigger() || Rigidbody::AttachedTo(*c)) continue;
        const PhysicMaterial* m = c->sharedMaterial();
        GameObject* go = c->gameObject();
        GameObject* parent = go->parentObject();
        const std::string where = parent ? parent->name() + "/" + go->name() : go->name();
        // Ground is recognised by object name, or by a direct parent called Roads. A renamed
        // object drops out of this loop without a message, and the totals at the end are what
        // notice it: one Surface fewer makes fields 7 instead of 8.
        const bool ground = go->name() == "Ground" || go->name() == "Pad" || go->name() == "Surface" ||
                            go->name() == "LoadingRamp" || (parent && parent->name() == "Roads");
        if (!ground) continue;
        // The checks below read the material's name, so a missing one ends the test here.
        ASSERT_NE(m, nullptr) << where << " has no surface";
        EXPECT_TRUE(surfaces.count(m)) << where << ": '" << m->name() << "' is not in the grip table";
        ++found[m->name()];
        // The comparison adds 1 or 0. The ramp is not a child of Roads, so it adds to the track
        // count but not to this one.
        roads += parent && parent->name() == "Roads";
        fields += go->name() == "Surface";
    }
    EXPECT_EQ(found["grass"], 1);
    EXPECT_EQ(found["sand"], 1) << "the farm yard";
    EXPECT_GE(roads, 20);
    EXPECT_EQ(fields, 8);
    EXPECT_EQ(found["offRoad"], 8);
    // With 20 road colliders this expects 21 track materials, the extra one being the ramp. A
    // material that was not met reads as 0, because the map's index operator inserts a zero.
    EXPECT_EQ(found["track"], roads + 1) << "the roads and the ramp";
}

TEST_F(Shipped, EveryDrivableVehicleHasItsDriverWipersAndPathFollower) {
    // The trace puts the roster name on each failure. A failed ASSERT leaves the whole test, so
    // the entries after it are not examined in that run.
    for (const RosterEntry& e : RosterTable::Entries()) {
        if (!RosterTable::IsDrivable(e.kind)) continue;
        SCOPED_TRACE(e.name);
        GameObject* go = Make(e.name);
        ASSERT_NE(go, nullptr);
        Vehicle* v = go->GetComponent<Vehicle>();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->driver_anim) << "no seated driver";
        EXPECT_TRUE(v->driver_anim->State("steer")) << "the driver's pose";
        ASSERT_TRUE(v->wipers_anim) << "no wipers";
        EXPECT_TRUE(v->wipers_anim->HasParameter("ExitIdle") && v->wipers_anim->HasParameter("Move_Stop"));
        EXPECT_TRUE(v->auto_drive_script) << "no path follower";
        EXPECT_TRUE(v->vehicleController && v->vehicleController->realmode) << "not built for the real mode";
        if (e.kind == MachineKind::Combine) {
            ASSERT_TRUE(v->animator_unload_combine) << "no unloading auger";
            EXPECT_TRUE(v->animator_unload_combine->HasState("unload") && v->animator_unload_combine->HasState("return"));
            ASSERT_TRUE(v->unload_particles);
            // Being a descendant of the auger's animator is what makes the emitter move with the
            // auger as it swings out.
            EXPECT_TRUE(v->unload_particles->transform()->IsChildOf(v->animator_unload_combine->transform()))
                << "the grain pours from the auger's spout";
            EXPECT_TRUE(go->GetComponentInChildren<RotateHead>()) << "the beacon";
        }
        furrow::Destroy(go);
    }
}

TEST_F(Shipped, EveryMachineThatMovesAPartHasItsAnimator) {
    for (const RosterEntry& e : RosterTable::Entries()) {
        // The complement of the drivable test, so between them the two loops cover each roster
        // entry once.
        if (RosterTable::IsDrivable(e.kind)) continue;
        SCOPED_TRACE(e.name);
        GameObject* go = Make(e.name);
        ASSERT_NE(go, nullptr);
        Trailer* t = go->GetComponent<Trailer>();
        ASSERT_NE(t, nullptr);
        // Tipping is decided by roster id, while the working implements below are chosen by kind.
        // A machine that matches neither needs only its Trailer component to pass.
        if (Trailer::IsGrainTrailer(e.id)) {
            ASSERT_TRUE(t->animator) << "the bed does not tip";
            EXPECT_TRUE(t->animator->HasState("unload") && t->animator->HasState("return"));
            EXPECT_TRUE(t->pamant_bena && t->pamant_bena->transform()->IsChildOf(t->animator->transform()))
                << "the grain tips with the bed";
        }
        if (e.kind == MachineKind::Plough || e.kind == MachineKind::Seeder || e.kind == MachineKind::Sprayer) {
            ASSERT_TRUE(t->animator) << "nothing moves while it works";
            // The state names come from the trailer's own fields, so implements may name their
            // animations differently, but a name must exist in the animator that plays it.
            EXPECT_TRUE(t->animator->HasState(t->open_animation)) << t->open_animation;
            EXPECT_TRUE(t->animator->HasState(t->close_animation)) << t->close_animation;
        }
        furrow::Destroy(go);
    }
}
