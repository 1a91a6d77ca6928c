// How the roster's machines brake, hold on a slope, turn and tow, driven
// through their driver-input adapters on real ground: the figures a player
// feels (stopping times, slope holds, turning circles, a junction taken at
// 20 km/h, full lock at top speed, a trailer reversed and jackknifed).
#include "VehicleFixture.h"
#include "fieldwork/Trailer.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/AutoDrive.h"
#include "vehicles/WorkField.h"
#include "vehicles/PhysicMaterials.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/math/Mathf.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace furrow;
using namespace furrow::test;

namespace {

const char* const kDrivable[] = {"tractor0", "tractor1", "tractor2", "tractor3", "tractor4", "tractor5",
                                 "combina0", "combina1", "truck0", "truck1", "pickup0", "pickup1"};

float Kmh(Vehicle& v) { return v.rigidbody->velocity().magnitude() * 3.6f; }

// Heading in degrees, 0 along +z, clockwise seen from above.
float Yaw(const Transform& t) {
    Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 180.0f / Mathf::PI;
}

float AngleBetween(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return d;
}

} // namespace

class Handling : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        Level::SetDrivingMode(2);  // the on-screen wheel: steering as written, no smoothing
    }

    Vehicle* Ready(const char* name, Vector3 at = {0, 0.05f, 0}, float yaw = 0) {
        Vehicle* v = Spawn(name, at, yaw);
        if (!v) return nullptr;
        v->vehicleController->RefreshSteeringMode();
        v->vehicleController->GearForward();
        Tick(30);
        return v;
    }

    // Holds the speed near `kmh` with the pedals for `seconds`.
    void Cruise(Vehicle& v, float kmh, float seconds) {
        VehicleController& a = Adapter(v);
        for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) {
            float err = kmh - Kmh(v);
            a.gas = std::clamp(err * 0.4f, 0.0f, 1.0f);
            a.brakeValue = std::clamp(-err * 0.2f, 0.0f, 1.0f);
            Tick();
        }
        a.gas = 0;
        a.brakeValue = 0;
    }
    // Full gas until the speed passes `kmh` (false after the timeout).
    bool SpeedUp(Vehicle& v, float kmh, float timeout = 60) {
        Adapter(v).gas = 1;
        for (int i = 0; i < static_cast<int>(timeout / kDt); ++i) {
            if (Kmh(v) >= kmh) return true;
            Tick();
        }
        return false;
    }
    // Full brake from now: seconds until the vehicle stands (below 0.05 m/s).
    float StopTime(Vehicle& v, float timeout = 20) {
        VehicleController& a = Adapter(v);
        a.gas = 0;
        a.brakeValue = 1;
        for (int i = 0; i < static_cast<int>(timeout / kDt); ++i) {
            if (v.rigidbody->velocity().magnitude() < 0.05f) return static_cast<float>(i) * kDt;
            Tick();
        }
        return timeout;
    }
    // Radius of the circle the vehicle's root drives over one full turn at
    // about `kmh` with the steering at `steer`.
    float CircleRadius(Vehicle& v, float kmh, float steer, float* minUp = nullptr) {
        Adapter(v).steer = steer;
        Cruise(v, kmh, 6);
        Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
        float turned = 0, last = Yaw(*v.transform()), up = 1;
        VehicleController& a = Adapter(v);
        for (int i = 0; i < static_cast<int>(120 / kDt) && std::fabs(turned) < 360; ++i) {
            float err = kmh - Kmh(v);
            a.gas = std::clamp(err * 0.4f, 0.0f, 1.0f);
            a.brakeValue = std::clamp(-err * 0.2f, 0.0f, 1.0f);
            Tick();
            Vector3 p = v.transform()->position();
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
            float y = Yaw(*v.transform());
            turned += AngleBetween(y, last);
            last = y;
            up = std::min(up, v.transform()->up().y);
        }
        a.gas = a.brakeValue = 0;
        a.steer = 0;
        if (minUp) *minUp = up;
        if (std::fabs(turned) < 360) return 1e9f;
        return ((hi.x - lo.x) + (hi.z - lo.z)) / 4;
    }
    // A machine of the roster hitched behind `v`.
    Trailer* Hitch(Vehicle& v, const char* name, float load = 0) {
        const Prefab* p = Resources::Load(std::string("Vehicles/") + name);
        Transform* vt = v.transform();
        GameObject* go = Instantiate(p, vt->position() - vt->forward() * 8.0f, vt->rotation());
        Trailer* t = go ? go->GetComponent<Trailer>() : nullptr;
        if (!t) return nullptr;
        Tick();
        t->Attach(&v);
        t->percent_loaded = load * t->trailer_load_capacity;
        Tick(30);
        return t;
    }
    // A slope of `degrees` rising along +z, its surface through the origin.
    GameObject* Slope(float degrees) {
        GameObject* g = GameObject::Create("Slope");
        g->transform()->SetRotation(Quaternion::Euler(-degrees, 0, 0));
        g->transform()->SetPosition(g->transform()->rotation() * Vector3{0, -1, 0});
        g->AddComponent<BoxCollider>()->SetSize({400, 2, 400});
        return g;
    }
};

// ---------------------------------------------------------------- brakes

TEST_F(Handling, TheStartingTractorStopsFromTopSpeedWithinThreeSeconds) {
    Ground();
    Vehicle* v = Ready("tractor0");
    ASSERT_TRUE(SpeedUp(*v, 38));
    float t = StopTime(*v);
    std::printf("tractor0 38 km/h -> stop: %.2f s\n", t);
    EXPECT_LT(t, 3.0f);
    // It stays stopped: no creep on the brake.
    Vector3 at = v->transform()->position();
    TickSeconds(3);
    EXPECT_LT(Vector3::Distance(at, v->transform()->position()), 0.02f);
}

// Every drivable machine stops from its top speed on the pedal and stands.
TEST_F(Handling, EveryMachineStopsFromItsTopSpeed) {
    for (const char* name : kDrivable) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        Ground();
        Vehicle* v = Ready(name, {0, 0.05f, -900});
        ASSERT_NE(v, nullptr);
        const float top = v->init_maxSpeed * 3.6f;
        ASSERT_TRUE(SpeedUp(*v, top * 0.97f, 120));
        const float t = StopTime(*v);
        std::printf("%s from %.0f km/h: standing after %.2f s\n", name, top, t);
        EXPECT_LT(t, 0.5f + top / 3.6f / 4.0f) << "at least 4 m/s^2 on average";
        Vector3 at = v->transform()->position();
        TickSeconds(2);
        EXPECT_LT(Vector3::Distance(at, v->transform()->position()), 0.02f) << "no crawl after";
    }
}

TEST_F(Handling, TractorWithAFullGrainTrailerStopsFromThirtyWithinFiveSeconds) {
    Ground();
    Vehicle* v = Ready("tractor0", {0, 0.05f, -300});
    Trailer* t = Hitch(*v, "remorca0", 1.0f);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(SpeedUp(*v, 30, 90));
    float s = StopTime(*v);
    std::printf("tractor0 + full remorca0 30 km/h -> stop: %.2f s\n", s);
    EXPECT_LT(s, 5.0f);
    EXPECT_LT(t->body()->velocity().magnitude(), 0.1f);
}

// Brake and handbrake hold every drivable machine on a 10 degree slope, and
// the handbrake alone holds a parked one on 5 degrees.
TEST_F(Handling, BrakesHoldEveryMachineOnASlope) {
    struct Hold { float degrees; bool brake; };
    for (Hold h : {Hold{10, true}, Hold{5, false}}) {
        for (const char* name : kDrivable) {
            SCOPED_TRACE(std::string(name) + (h.brake ? " brake+handbrake on " : " handbrake on ") +
                         std::to_string(h.degrees));
            TearDown();
            SetUp();
            Slope(h.degrees);
            Vector3 at = Quaternion::Euler(-h.degrees, 0, 0) * Vector3{0, 0.1f, 0};
            Vehicle* v = Spawn(name, at, 0);
            ASSERT_NE(v, nullptr);
            v->transform()->SetRotation(Quaternion::Euler(-h.degrees, 0, 0));
            VehicleController& a = Adapter(*v);
            a.brakeValue = h.brake ? 1.0f : 0.0f;
            a.handbrakeValue = 1;
            TickSeconds(2);
            Vector3 start = v->transform()->position();
            // Kept awake: the hold is the tyres', not a body put to sleep.
            for (int i = 0; i < static_cast<int>(10 / kDt); ++i) {
                v->rigidbody->WakeUp();
                Tick();
            }
            float moved = Vector3::Distance(start, v->transform()->position());
            std::printf("%s on %.0f deg (%s): %.1f mm in 10 s\n", name, h.degrees, h.brake ? "brake+hand" : "hand",
                        moved * 1000);
            EXPECT_LT(moved, 0.05f);
            EXPECT_GT(v->transform()->up().y, 0.95f);
        }
    }
    // Let go, it rolls.
    TearDown();
    SetUp();
    Slope(10);
    Vehicle* v = Spawn("tractor0", Quaternion::Euler(-10, 0, 0) * Vector3{0, 0.1f, 0}, 0);
    v->transform()->SetRotation(Quaternion::Euler(-10, 0, 0));
    TickSeconds(2);
    Vector3 start = v->transform()->position();
    TickSeconds(3);
    EXPECT_GT(Vector3::Distance(start, v->transform()->position()), 1.0f);
}

// -------------------------------------------------------------- steering

// Every machine takes a right-angle junction at 20 km/h inside the road:
// the steering at full lock drives a circle of at most 15 m radius there.
// At its top speed full lock does not roll it over.
TEST_F(Handling, EveryMachineTurnsAtAJunctionAndStaysUprightAtFullLock) {
    for (const char* name : kDrivable) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        Ground();
        Vehicle* v = Ready(name, {0, 0.05f, -600});
        ASSERT_NE(v, nullptr);
        float up = 1;
        float r20 = CircleRadius(*v, 20, 1.0f, &up);
        EXPECT_LE(r20, 15.0f);
        // Full lock at top speed, at once.
        TearDown();
        SetUp();
        Ground();
        v = Ready(name, {0, 0.05f, -900});
        ASSERT_NE(v, nullptr);
        const float top = v->init_maxSpeed * 3.6f;
        bool reached = SpeedUp(*v, top * 0.97f, 120);
        Adapter(*v).steer = 1;
        float low = 1, turned = 0, last = Yaw(*v->transform());
        for (int i = 0; i < static_cast<int>(6 / kDt); ++i) {
            Tick();
            low = std::min(low, v->transform()->up().y);
            float y = Yaw(*v->transform());
            turned += AngleBetween(y, last);
            last = y;
        }
        Adapter(*v).gas = 0;
        Adapter(*v).steer = 0;
        std::printf("%s: r at 20 km/h %.1f m (lowest up %.3f); full lock at %.0f km/h%s: lowest up %.3f, turned %.0f deg in 6 s\n",
                    name, r20, up, top, reached ? "" : " (not reached)", low, turned);
        EXPECT_TRUE(reached);
        EXPECT_GT(low, 0.9f) << "rolls at full lock";
        EXPECT_GT(turned, 20.0f) << "still steers at top speed";
    }
}

// ---------------------------------------------------------------- towing

TEST_F(Handling, AGrainTrailerFollowsTheTractorsTightestCircle) {
    Ground();
    Vehicle* v = Ready("tractor0", {0, 0.05f, -300});
    float alone = CircleRadius(*v, 6, 1.0f);
    v->transform()->SetPositionAndRotation({0, 0.05f, 300}, Quaternion::identity());
    v->rigidbody->SetVelocity(Vector3::zero());
    Tick(30);
    Trailer* t = Hitch(*v, "remorca0");
    ASSERT_NE(t, nullptr);
    float up = 1;
    float towing = CircleRadius(*v, 6, 1.0f, &up);
    std::printf("tractor0 circle alone %.1f m, with remorca0 %.1f m (%.2fx)\n", alone, towing, towing / alone);
    EXPECT_LT(towing, 1.5f * alone);
    EXPECT_GT(t->transform()->up().y, 0.95f);
    EXPECT_GT(up, 0.95f);
}

// Reversing, the steering swings the trailer the way it does on a real
// rig: wheel to the right, the trailer's tail goes left (its heading turns
// right of the tractor's), and steering the other way straightens it again.
// Held at full lock the rig jackknifes to the hitch's limit and no further.
TEST_F(Handling, ReversingSteersTheTrailerAndAJackknifeStopsAtTheLimit) {
    Ground();
    Vehicle* v = Ready("tractor0", {0, 0.05f, 0});
    Trailer* t = Hitch(*v, "remorca0");
    ASSERT_NE(t, nullptr);
    VehicleController& a = Adapter(*v);
    auto relative = [&] { return AngleBetween(Yaw(*t->transform()), Yaw(*v->transform())); };
    a.GearReverse();
    a.steer = 0.5f;
    Cruise(*v, 4, 4);
    float bent = relative();
    a.steer = -0.8f;
    Cruise(*v, 4, 3);
    float straightened = relative();
    std::printf("reversing: steer right 4 s -> trailer %+.1f deg, steer left 3 s -> %+.1f deg\n", bent, straightened);
    EXPECT_GT(bent, 10.0f);
    EXPECT_LT(straightened, bent - 5.0f);
    // Jackknife.
    a.steer = 1;
    float most = 0, low = 1, fastest = 0;
    for (int i = 0; i < static_cast<int>(12 / kDt); ++i) {
        float err = 4 - Kmh(*v);
        a.gas = std::clamp(err * 0.4f, 0.0f, 1.0f);
        Tick();
        most = std::max(most, std::fabs(relative()));
        low = std::min({low, v->transform()->up().y, t->transform()->up().y});
        fastest = std::max(fastest, t->body()->angularVelocity().magnitude());
    }
    a.gas = 0;
    std::printf("jackknife: largest angle %.1f deg, lowest up %.3f, fastest turn %.2f rad/s\n", most, low, fastest);
    EXPECT_GT(most, 55.0f) << "the rig folds";
    EXPECT_LT(most, 75.0f) << "but no further than the hitch allows";
    EXPECT_GT(low, 0.95f);
    EXPECT_LT(fastest, 3.0f) << "nothing is thrown";
}

// ---------------------------------------------------------------- surfaces

// On grass the tractor pulls away more slowly (more rolling resistance),
// brakes longer and slides wider in a fast turn than on the road: the grip
// table of the scene acts on the wheels.
TEST_F(Handling, TheGroundsGripTableActsOnTheWheels) {
    struct Figures { float pullAway, stop, radius; };
    auto measure = [&](const char* surface) {
        TearDown();
        SetUp();
        GameObject* table = GameObject::Create("PhysicMaterials");
        auto* pm = table->AddComponent<PhysicMaterials>();
        pm->track = PhysicMaterial::Get("track");
        pm->grass = PhysicMaterial::Get("grass");
        pm->Apply();
        Ground(surface);
        Vehicle* v = Ready("tractor0", {0, 0.05f, -300});
        Figures f{};
        Adapter(*v).gas = 1;
        int frames = 0;
        while (Kmh(*v) < 25 && frames < 60 * 60) {
            Tick();
            ++frames;
        }
        f.pullAway = static_cast<float>(frames) * kDt;
        Cruise(*v, 30, 3);
        f.stop = StopTime(*v);
        Tick(60);
        f.radius = CircleRadius(*v, 25, 1.0f);
        std::printf("tractor0 on %s: 0-25 km/h %.2f s, 30 km/h stop %.2f s, circle at 25 km/h %.1f m\n", surface,
                    f.pullAway, f.stop, f.radius);
        return f;
    };
    Figures road = measure("track"), grass = measure("grass");
    EXPECT_GT(grass.pullAway, road.pullAway * 1.05f);
    EXPECT_GT(grass.stop, road.stop * 1.2f);
    EXPECT_GT(grass.radius, road.radius * 1.2f);
}

// ------------------------------------------------------------- field routes

// Every headland turn of every field's route bends no tighter than the
// tightest circle of any machine that works the fields (tractors, combines):
// the path follower can drive them through the vehicle's own steering.
TEST_F(Handling, FieldRoutesBendNoTighterThanTheMachinesTurn) {
    float tightestRig = 0;
    for (const char* name : kDrivable) {
        Vehicle* v = Spawn(name, {0, -500, 0});
        ASSERT_NE(v, nullptr);
        if (!v->isTractor && v->isOther) continue;  // trucks do not work fields
        if (v->isPickup) continue;
        const Axles& ax = *v->axles;
        const float base = Vector3::Distance(ax.frontAxle.leftWheel->transform()->position(),
                                             ax.rearAxle.leftWheel->transform()->position());
        const float lock = std::fabs(ax.frontAxle.maxSteeringAngle) + std::fabs(ax.rearAxle.maxSteeringAngle);
        tightestRig = std::max(tightestRig, base / std::tan(lock * Mathf::Deg2Rad));
    }
    ASSERT_GT(tightestRig, 3.0f);
    const Prefab* fields = Resources::Load("Maps/Map0_fields");
    ASSERT_NE(fields, nullptr);
    GameObject* map = Instantiate(fields, Vector3::zero(), Quaternion::identity());
    ASSERT_NE(map, nullptr);
    int routes = 0;
    for (Transform* field : map->transform()->children()) {
        Transform* route = field->Find("AutoDrive");
        if (!route) continue;
        ++routes;
        const auto& pts = route->children();
        ASSERT_GE(pts.size(), 10u);
        float tightest = 1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            // The circle through three points in a row (the route is a loop).
            Vector3 a = pts[i]->position(), b = pts[(i + 1) % pts.size()]->position(),
                    c = pts[(i + 2) % pts.size()]->position();
            const float ab = Vector3::Distance(a, b), bc = Vector3::Distance(b, c), ca = Vector3::Distance(c, a);
            const float area2 = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
            if (area2 < 1e-3f) continue;  // straight on
            tightest = std::min(tightest, ab * bc * ca / (2 * area2));
        }
        std::printf("%s: tightest bend %.1f m (the widest-turning machine needs %.1f m)\n", field->name().c_str(),
                    tightest, tightestRig);
        EXPECT_GE(tightest, tightestRig) << field->name();
    }
    EXPECT_EQ(routes, 8);
}

// The widest-turning rig (the big combine with its 12 m wheat header) drives
// a field's route through its own steering: round the headland turns it stays
// upright, its header keeps touching the field's trigger (12 m round the
// ground), so the rig never loses its field, and it comes back onto the lanes.
TEST_F(Handling, TheWidestRigDrivesTheHeadlandTurnsOfAFieldsRoute) {
    Ground();
    GameObject* map = Instantiate(Resources::Load("Maps/Map0_fields"), Vector3::zero(), Quaternion::identity());
    ASSERT_NE(map, nullptr);
    Transform* field = map->transform()->Find("Field1");
    ASSERT_NE(field, nullptr);
    Transform* route = field->Find("AutoDrive");
    const Vector3 start = route->GetChild(0)->position();
    Vehicle* c = Ready("combina1", start + Vector3{0, 0.05f, 0}, 0);
    ASSERT_NE(c, nullptr);
    Trailer* header = nullptr;
    {
        GameObject* go = Instantiate(Resources::Load("Vehicles/wheat_big"), c->transform()->position() +
                                                                                 c->transform()->forward() * 6.0f,
                                     c->transform()->rotation());
        header = go->GetComponent<Trailer>();
        Tick();
        header->Attach(c);
        Tick(30);
    }
    AutoDrive* ad = c->auto_drive_script.get();
    ad->Drive(true, route);
    const float size = 82, margin = 12;
    const Vector3 corner = field->position();
    const WorkField* own = field->GetComponent<WorkField>();
    ASSERT_NE(own, nullptr);
    Tick();
    ASSERT_EQ(c->current_farm.get(), own);
    float low = 1, out = -1e9f;
    int turns = 0, last = ad->currentWaypoint, lost = 0, frames = 0;
    for (; frames < static_cast<int>(240 / kDt) && turns < 2; ++frames) {
        Tick();
        low = std::min({low, c->transform()->up().y, header->transform()->up().y});
        if (c->current_farm.get() != own) ++lost;
        // How far the header's corners get past the field's trigger.
        for (float side : {-6.0f, 6.0f}) {
            Vector3 p = header->transform()->TransformPoint({side, 0, 2.5f}) - corner;
            out = std::max({out, p.z - (size + margin), -margin - p.z, p.x - (size + margin), -margin - p.x});
        }
        if (ad->currentWaypoint != last) {
            const float z = route->GetChild(ad->currentWaypoint)->position().z - corner.z;
            const float zLast = route->GetChild(last)->position().z - corner.z;
            if (zLast > size && z <= size) ++turns;  // back from the far headland
            last = ad->currentWaypoint;
        }
    }
    ad->Drive(false, nullptr);
    std::printf("combina1 with wheat_big: %d headland turns in %.0f s, lowest up %.3f, header's corners at most "
                "%.1f m past the trigger's edge\n",
                turns, frames * kDt, low, out);
    EXPECT_GE(turns, 1);
    EXPECT_GT(low, 0.95f);
    EXPECT_EQ(lost, 0) << "the rig lost its field on the headland";
    EXPECT_LT(out, 6.0f) << "the header's middle left the field's trigger";
}
