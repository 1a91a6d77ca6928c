// The traffic's templates as the game builds them: every part the drivers
// reach is there, the tags and layers the traffic relies on are set, and the
// ten cars are ten different shapes.
#include "TrafficFixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/WheelCollider.h"
#include "traffic/AI_Bike.h"
#include "traffic/AI_Human.h"
#include <set>

using namespace furrow;
using namespace furrow::test;

namespace {

// Builds the template directly, without the pool, and neither test here ticks the engine, so what
// is checked is the state right after instantiation. A name that fails to load is recorded as a
// failure and comes back as null, so callers must assert on the result before using it.
GameObject* Make(const std::string& name) {
    const Prefab* p = Resources::Load("Traffic/" + name);
    EXPECT_NE(p, nullptr) << name;
    return p ? Instantiate(p, Vector3(0, 0.3f, 0), Quaternion{}) : nullptr;
}

// The size of a car's solid body.
Vector3 BodySize(const TrafficParticipant& p) {
    Bounds b = p.Body()->bounds();
    return b.size();
}

} // namespace

TEST_F(TrafficTest, CarTemplates) {
    // The numbering is not continuous: it goes from 8 straight to 12. The totals after the loop,
    // 10 shapes and 7 painted, depend on this list and must change with it.
    const char* names[] = {"traffic0", "traffic1", "traffic2", "traffic3", "traffic4",
                           "traffic5", "traffic6", "traffic7", "traffic8", "traffic12"};
    std::set<std::string> shapes;
    int painted = 0;
    for (const char* name : names) {
        GameObject* go = Make(name);
        // An ASSERT leaves the whole test at once, which is needed wherever later lines
        // dereference the pointer; an EXPECT only records the failure and lets the remaining
        // checks run.
        ASSERT_NE(go, nullptr);
        AI_Car* car = go->GetComponent<AI_Car>();
        ASSERT_NE(car, nullptr) << name;
        EXPECT_EQ(go->tag(), "Traffic") << name;
        EXPECT_TRUE(car->rigidbody) << name;
        ASSERT_NE(car->Body(), nullptr) << name;
        EXPECT_EQ(car->Body()->tag(), "Traffic") << "other cars see it";
        ASSERT_TRUE(car->front_trigger) << name;
        EXPECT_TRUE(car->front_trigger->isTrigger());
        EXPECT_EQ(car->front_trigger->layer(), 21) << "the front sensor's own layer";
        EXPECT_EQ(car->front_trigger->tag(), "Untagged") << "a sensor is never an obstacle";
        // The loop takes the addresses of the car's own fields, so a reference left unset in the
        // template shows up here without copying it.
        for (auto* w : {&car->wheel_coll_fl, &car->wheel_coll_fr, &car->wheel_coll_rl, &car->wheel_coll_rr})
            EXPECT_TRUE(*w) << name;
        for (auto* t : {&car->wheel_fl, &car->wheel_fr, &car->wheel_fl_steerable, &car->wheel_fr_steerable,
                        &car->wheel_rl, &car->wheel_rr})
            EXPECT_TRUE(*t) << name;
        for (auto* l : {&car->farL, &car->farR, &car->poz_spate0, &car->poz_spate1, &car->stop0, &car->stop1}) {
            ASSERT_TRUE(*l) << name;
            EXPECT_FALSE((*l)->activeSelf()) << "lamps start dark";
        }
        EXPECT_EQ(car->blinkers_left.size(), 2u);
        EXPECT_EQ(car->blinkers_right.size(), 2u);
        EXPECT_TRUE(car->engine_sound);
        EXPECT_TRUE(car->shadow);
        // The mask holds one bit per layer: 1 << 20 tests layer 20, and the plain 1 on the next
        // check tests layer 0.
        EXPECT_NE(car->layermaskFLash & (1 << 20), 0) << "the flash sees other cars";
        EXPECT_NE(car->layermaskFLash & 1, 0) << "and the player's vehicle";
        painted += car->paint.empty() ? 0 : 1;
        Vector3 s = BodySize(*car);
        char key[64];
        // Rounding to one decimal makes near-equal bodies count as the same: lengths of 4.42 and
        // 4.38 both print as 4.4, so if width and height also agree the set keeps one entry and
        // the count drops to nine.
        std::snprintf(key, sizeof key, "%.1f %.1f %.1f", s.x, s.y, s.z);
        shapes.insert(key);
        EXPECT_GT(s.z, 3.0f);
        EXPECT_LT(s.z, 6.0f);
    }
    EXPECT_EQ(shapes.size(), 10u) << "ten silhouettes";
    EXPECT_EQ(painted, 7) << "all but the taxi, the pickup and the box van take a colour at each life";
}

TEST_F(TrafficTest, BikeAndPedestrianTemplates) {
    for (const char* name : {"bike0", "bike1", "bike2"}) {
        GameObject* go = Make(name);
        ASSERT_NE(go, nullptr);
        AI_Bike* bike = go->GetComponent<AI_Bike>();
        ASSERT_NE(bike, nullptr) << name;
        EXPECT_EQ(bike->Body()->tag(), "Traffic");
        ASSERT_TRUE(bike->front_trigger);
        EXPECT_EQ(bike->front_trigger->layer(), 21);
        EXPECT_TRUE(bike->far && bike->poz_spate && bike->stop);
        std::vector<WheelCollider*> wheels;
        go->GetComponentsInChildren<WheelCollider>(wheels, true);
        EXPECT_EQ(wheels.size(), 2u) << "front and rear, for the rider's own driving";
        EXPECT_TRUE(bike->wheel_coll_f && bike->wheel_coll_r && bike->wheel_f && bike->wheel_f_steerable &&
                    bike->wheel_r);
        // It rides its wheels upright: a body of its own that turns about the vertical only.
        ASSERT_TRUE(bike->rigidbody);
        // Unlike the pedestrians below, which are kinematic, the bike is moved by the physics, so
        // its tilt has to be locked by constraints.
        EXPECT_FALSE(bike->rigidbody->isKinematic());
        EXPECT_TRUE(HasConstraint(bike->rigidbody->constraints(), RigidbodyConstraints::FreezeRotationX));
        EXPECT_TRUE(HasConstraint(bike->rigidbody->constraints(), RigidbodyConstraints::FreezeRotationZ));
        EXPECT_FALSE(HasConstraint(bike->rigidbody->constraints(), RigidbodyConstraints::FreezeRotationY));
        ASSERT_TRUE(bike->driver_animator);
        EXPECT_TRUE(bike->driver_animator->HasState("scooter"));
        EXPECT_TRUE(bike->driver_animator->HasState("scooter_stop"));
    }
    for (int i = 0; i < 6; ++i) {
        GameObject* go = Make("TrafficHuman" + std::to_string(i));
        ASSERT_NE(go, nullptr);
        AI_Human* h = go->GetComponent<AI_Human>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(go->tag(), "TrafficHuman");
        EXPECT_EQ(go->layer(), 11) << "the layer the player's vehicle knocks over";
        ASSERT_NE(go->GetComponent<CapsuleCollider>(), nullptr);
        // A knocked-over pedestrian is expected to have main_collider switched off; if the field
        // pointed at another collider, this capsule would stay solid around the fallen parts.
        EXPECT_EQ(h->main_collider.get(), go->GetComponent<CapsuleCollider>());
        EXPECT_TRUE(h->rigidbody && h->rigidbody->isKinematic());
        ASSERT_TRUE(h->animator);
        EXPECT_TRUE(h->animator->HasState("walk"));
        // The parts that fall, out of the physics world while it walks.
        std::vector<Rigidbody*> parts;
        // The search starts at human, and the exact count means that an additional Rigidbody
        // anywhere it reaches fails the test as surely as a missing limb.
        h->human->GetComponentsInChildren<Rigidbody>(parts, true);
        EXPECT_EQ(parts.size(), 5u) << "torso, two legs, two arms";
        // A hit is expected to enable these bodies, and a respawn from the pool to disable them
        // again, so the template must start in the disabled state.
        for (Rigidbody* rb : parts) EXPECT_FALSE(rb->enabled()) << rb->gameObject()->name();
    }
}
