// The drivable vehicles of the roster, as committed under assets/Vehicles
// (from tools/gen_vehicles.py): every member the vehicle code relies on is
// there, and the machines differ from each other.
#include "VehicleFixture.h"
#include "cameras/CameraController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/SoundController.h"
#include "vehicles/AutoDrive.h"
#include "vehicles/DashBoard.h"
#include "vehicles/RearCameraDelayer.h"
#include "vehicles/VehicleCameras.h"
#include "vehicles/VehicleLight.h"
#include "vehicles/VehicleWheel.h"
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <tuple>

// POSIX leaves it to the program to declare environ. The generator test at the end passes it to
// posix_spawnp, so the child runs with this process's environment.
extern char** environ;

using namespace furrow;
using namespace furrow::test;

namespace {

// Chooses which expectations apply to an entry. The groups do not line up one to one with the
// vehicle's own flags: a Pickup answers true to isCombine(), yet it is expected to hitch behind
// like the tractors and trucks.
enum class Kind { Tractor, Combine, Truck, Pickup };
struct Entry {
    // Compared with veh_id, and also used to space the vehicles out in EveryMachineIsItsOwn. The
    // ids have gaps and do not follow the order of the table (tractor5 is 28), so an id is no
    // index into kRoster.
    int id;
    const char* name;
    Kind kind;
};
// The drivable half of the roster table.
const Entry kRoster[] = {
    {0, "tractor0", Kind::Tractor}, {1, "tractor1", Kind::Tractor},  {2, "tractor2", Kind::Tractor},
    {3, "tractor3", Kind::Tractor}, {4, "tractor4", Kind::Tractor},  {28, "tractor5", Kind::Tractor},
    {5, "combina0", Kind::Combine}, {6, "combina1", Kind::Combine},  {22, "truck0", Kind::Truck},
    {23, "truck1", Kind::Truck},    {26, "pickup0", Kind::Pickup},   {27, "pickup1", Kind::Pickup},
};

// Checks one lamp array. The ASSERT leaves only this helper, so a null lamp ends the check of its
// own list while the caller goes on to the next array. The helper has to return void for ASSERT to
// compile.
void ExpectLamps(const std::vector<Ref<VehicleLight>>& lamps, const char* what, const char* name) {
    EXPECT_FALSE(lamps.empty()) << name << " has no " << what;
    for (const Ref<VehicleLight>& l : lamps) {
        ASSERT_TRUE(l) << name << ": " << what;
        EXPECT_TRUE(l->matOn && l->matOff) << name << ": " << what << " lacks its looks";
    }
}

} // namespace

// Joins the vehicle fixture with a roster entry as parameter, so each entry runs as a test of its
// own with a fresh fixture, and one broken vehicle does not hide the others.
class RosterContent : public VehicleTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(RosterContent, CarriesWhatTheCodeUses) {
    const Entry& e = GetParam();
    Vehicle* v = Spawn(e.name);
    ASSERT_NE(v, nullptr);
    Tick();
    SCOPED_TRACE(e.name);

    EXPECT_EQ(v->veh_id, e.id);
    EXPECT_EQ(v->gameObject()->name(), e.name);
    EXPECT_EQ(v->gameObject()->tag(), "Car");
    EXPECT_EQ(v->isTractor, e.kind == Kind::Tractor);
    EXPECT_EQ(v->isOther, e.kind == Kind::Truck);
    EXPECT_EQ(v->isPickup, e.kind == Kind::Pickup);
    // True for pickups too. That is why the checks of the hitch side and of the tank further down
    // ask e.kind and not isCombine(): a pickup would otherwise be held to a header hitch and an
    // unloading trigger.
    EXPECT_EQ(v->isCombine(), e.kind == Kind::Combine || e.kind == Kind::Pickup);

    // Physics and the adapter.
    ASSERT_TRUE(v->rigidbody);
    EXPECT_GT(v->rigidbody->mass(), 1000);
    ASSERT_TRUE(v->vehicleController);
    EXPECT_EQ(v->vehicleController->vehicle.get(), v);
    Drivetrain& d = Gearbox(*v);
    // Index 0 is reverse and index 1 neutral, so five entries mean at least three forward gears,
    // the first of them at index 2.
    ASSERT_GE(d.gearCount(), 5);
    EXPECT_LT(d.gearRatios[0], 0) << "reverse";
    EXPECT_EQ(d.gearRatios[1], 0) << "neutral";
    // Forward ratios must fall strictly from gear to gear. With five entries the loop compares 2
    // with 3 and 3 with 4, then stops, since the top gear has no neighbour above it.
    for (int g = 2; g + 1 < d.gearCount(); ++g) EXPECT_GT(d.gearRatios[g], d.gearRatios[g + 1]) << "gear " << g;
    EXPECT_GT(d.maxPower, 0);
    EXPECT_EQ(d.initialMaxPower, d.maxPower);
    EXPECT_EQ(d.initialMaxTorque, d.maxTorque);
    ASSERT_TRUE(v->axles);
    ASSERT_EQ(v->WheelCount(), 4);
    for (int i = 0; i < 4; ++i) {
        WheelCollider* w = v->Wheel(i);
        ASSERT_NE(w, nullptr);
        VehicleWheel* holder = w->GetComponentInChildren<VehicleWheel>();
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(holder->currWheel) << "wheel model";
        // The model is scaled by the collider's diameter, so a radius of 0.8 calls for a scale of
        // 1.6. Changing a wheel's radius without its holder's scale fails here.
        EXPECT_NEAR(holder->currWheel->transform()->localScale().x, 2 * w->radius, 1e-3);
    }
    EXPECT_GT(v->init_suspensionTravel, 0);
    ASSERT_TRUE(v->soundController);

    // Top speed, fuel, hitch.
    EXPECT_GT(v->init_maxSpeed, 5);
    EXPECT_EQ(v->maxSpeed, v->init_maxSpeed);
    EXPECT_GE(v->fuel_tank_capacity, 800);
    EXPECT_EQ(v->current_fuel_left, v->fuel_tank_capacity);
    ASSERT_TRUE(v->trailer_attach);
    ASSERT_TRUE(v->vehicle_attach);
    EXPECT_EQ(v->trailer_attach->gameObject()->tag(), "Vehicle_Attach");
    EXPECT_NE(v->trailer_attach->gameObject()->GetComponent<Collider>(), nullptr);
    // Measured in the vehicle's own space, so the sign of z tells front from rear wherever the
    // vehicle was spawned.
    const float hitchZ = v->transform()->InverseTransformPoint(v->vehicle_attach->position()).z;
    if (e.kind == Kind::Combine) EXPECT_GT(hitchZ, 2) << "headers hitch in front";
    else EXPECT_LT(hitchZ, -2) << "machines hitch behind";

    // Lamps in all six arrays, the projector.
    ExpectLamps(v->stops, "stops", e.name);
    ExpectLamps(v->blinkers_left, "blinkers_left", e.name);
    ExpectLamps(v->blinkers_right, "blinkers_right", e.name);
    ExpectLamps(v->low_beam, "low_beam", e.name);
    ExpectLamps(v->high_beam, "high_beam", e.name);
    ExpectLamps(v->rear_lights, "rear_lights", e.name);
    ASSERT_TRUE(v->projection_light);
    EXPECT_NE(v->projection_light->GetComponent<Light>(), nullptr);

    // Sounds, smoke and dust.
    for (const Ref<AudioSource>* s : {&v->sound_blink, &v->sound_reverse, &v->sound_horn, &v->start_engine,
                                      &v->stop_engine, &v->sound_suspension, &v->sound_enginebrake})
        EXPECT_TRUE(*s && (*s)->clip) << "a sound without its clip";
    ASSERT_TRUE(v->smoke_system);
    EXPECT_FALSE(v->smoke_system->isPlaying()) << "exhaust smokes only above smoke_rpm";
    EXPECT_EQ(v->wheels_smoke.size(), 2u);
    EXPECT_FALSE(v->water_particles.empty());
    // These fields hold resource names, not objects, so a misspelt name would show only when the
    // effect is needed. Loading them here proves that they resolve.
    EXPECT_NE(Resources::Load(v->water_particles), nullptr);
    EXPECT_NE(Resources::Load(v->water_particles2), nullptr);
    ASSERT_TRUE(v->icon_minimap_instance);
    EXPECT_EQ(v->icon_minimap_instance->transform()->parent(), v->transform());

    // Mirrors and cameras.
    ASSERT_TRUE(v->RearCamL && v->RearCamR);
    EXPECT_TRUE(v->rearcamdelayer_l && v->rearcamdelayer_r);
    // The central mirror is optional, unlike the side ones, but its camera and the throttle that
    // drives it must both be there or both be missing.
    EXPECT_EQ(v->RearCamCentral.get() != nullptr, v->rearcamdelayer_c.get() != nullptr);
    auto* cams = v->GetComponent<VehicleCameras>();
    ASSERT_NE(cams, nullptr);
    EXPECT_TRUE(cams->interiorCamera && cams->topCamera && cams->CameraLookAtPoint && cams->leftCamera &&
                cams->rightCamera && cams->upCamera);
    EXPECT_TRUE(cams->interiorMesh && cams->exteriorMesh && cams->human_mesh);
    EXPECT_EQ(cams->exteriorMesh->layer(), 8);
    EXPECT_GT(cams->viewDistance, cams->viewMinDistance);

    // Automatic driving and gauges.
    ASSERT_TRUE(v->auto_drive_script);
    EXPECT_EQ(v->auto_drive_script->vehicle.get(), v);
    EXPECT_GT(v->auto_drive_script->max_speed, 0);
    EXPECT_NE(v->GetComponentInChildren<DashBoard>(), nullptr);

    // The combine's tank, unloading and marker.
    if (e.kind == Kind::Combine) {
        EXPECT_GE(v->combine_capacity, 200);
        ASSERT_TRUE(v->unload_particles);
        EXPECT_FALSE(v->unload_particles->isPlaying());
        ASSERT_TRUE(v->combine_unload_point);
        // The nesting is fixed: vehicle, then trigger, then unload point. A node added between
        // trigger and vehicle would break the lookup through the trigger's parent.
        GameObject* trigger = v->combine_unload_point->parentObject();
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->tag(), "point_unload_combine");
        EXPECT_EQ(trigger->parentObject(), v->gameObject()) << "the trailer finds the combine as the trigger's parent";
    }
}

// The name generator ends each test's name with the prefab name, so a failure names its vehicle.
// GoogleTest wants these suffixes unique and made of letters, digits or underscores, which limits
// what a roster name may contain.
INSTANTIATE_TEST_SUITE_P(Drivable, RosterContent, ::testing::ValuesIn(kRoster),
                         [](const auto& info) { return std::string(info.param.name); });

// Equal entries collapse in a set, so a set smaller than the roster means that two vehicles are
// alike. Only the whole triple has to differ: two machines may share a mass as long as top speed
// or power sets them apart.
TEST_F(VehicleTest, EveryMachineIsItsOwn) {
    std::set<std::tuple<float, float, float>> builds;
    std::set<std::string> tractorColours;
    for (const Entry& e : kRoster) {
        // Twenty units per id keep the vehicles apart while all of them stand in one scene:
        // tractor4 is at x = 80, combina0 at 100. Two entries with the same id would spawn inside
        // each other.
        Vehicle* v = Spawn(e.name, {static_cast<float>(e.id) * 20, 0.05f, 0});
        ASSERT_NE(v, nullptr);
        builds.insert({v->rigidbody->mass(), v->init_maxSpeed, Gearbox(*v).maxPower});
        if (e.kind == Kind::Tractor) {
            Transform* hood = v->transform()->Find("Model/Hood");
            ASSERT_NE(hood, nullptr) << e.name;
            const Color& c = hood->GetComponent<MeshRenderer>()->color();
            // Text gives the set an ordering to work with. std::to_string writes six decimals, so
            // colours that differ by less than that count as the same.
            tractorColours.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        }
    }
    EXPECT_EQ(builds.size(), std::size(kRoster)) << "two vehicles share mass, top speed and power";
    // The 6 is the number of Tractor entries in kRoster, so adding a tractor there means raising
    // it here.
    EXPECT_EQ(tractorColours.size(), 6u) << "each tractor has its own colour";
}

TEST_F(VehicleTest, WheelModelFitsItsHolder) {
    // Loaded first so that a missing wheel model fails here by itself, and not later as an empty
    // currWheel.
    const Prefab* model = Resources::Load("Wheels/wheel_1");
    ASSERT_NE(model, nullptr);
    // Configured before the holder comes alive, as a prefab does.
    GameObject* holder2 = GameObject::Create("Holder2");
    holder2->SetActive(false);
    auto* w2 = holder2->AddComponent<VehicleWheel>();
    w2->wheel_scale = 1.3f;
    w2->reverse_Y_wheel = true;
    holder2->SetActive(true);
    ASSERT_TRUE(w2->currWheel);
    Transform* t = w2->currWheel->transform();
    EXPECT_EQ(t->parent(), holder2->transform());
    EXPECT_EQ(t->localPosition(), Vector3::zero());
    EXPECT_NEAR(t->localEulerAngles().y, 180, 1e-3);
    EXPECT_EQ(t->localScale(), (Vector3{1.3f, 1.3f, 1.3f}));
    EXPECT_EQ(w2->currWheel->layer(), CameraController::kLayerBody) << "on the body's layer";
    EXPECT_EQ(w2->currWheelID, 1);
}

// The committed prefabs, materials, effects and sounds are what the
// generator writes (it compares them itself with --check).
TEST(VehicleContent, GeneratedFilesMatchTheGenerator) {
    // argv takes pointers to non-const char, so the arguments live in std::string objects whose
    // data() is writable. They must outlive the spawn call.
    std::string python = "python3";
    std::string tool = std::string(FURROW_TEST_DIR) + "/../tools/gen_vehicles.py";
    std::string check = "--check";
    char* argv[] = {python.data(), tool.data(), check.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number directly, zero meaning success. A
    // machine where the child cannot be started skips the test.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) GTEST_SKIP() << "python3 is not available";
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS means something only for a child that exited normally, so one ended by a signal
    // has to fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "tools/gen_vehicles.py would write something else than what is committed";
}
