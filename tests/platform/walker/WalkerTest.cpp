#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/walker/Walker.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace furrow;

namespace {
constexpr float kDt = 1.0f / 60;

class WalkerTest : public testing::Test {
protected:
    Engine engine;
    Walker* walker = nullptr;

    Walker* Spawn(Vector3 at, float yaw = 0) {
        GameObject* go = GameObject::Create("driver");
        go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        walker = go->AddComponent<Walker>();
        walker->speed = 2;
        return walker;
    }
    // A static box: its top face at `top`, centred on (x, z).
    void Box(Vector3 center, Vector3 size) {
        GameObject* go = GameObject::Create("box");
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
    }
    void Walk(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) engine.Tick(kDt);
    }
    Vector3 pos() const { return walker->transform()->position(); }
};
} // namespace

// Both inputs move the walker along its own axes at its speed, diagonals no
// faster; inputs beyond the range or broken ones do not speed it up.
TEST_F(WalkerTest, InputsWalkAlongTheBodysAxes) {
    struct Case { float v, h, yaw; Vector3 want; };
    const float d = 2 * std::sqrt(0.5f);
    const Case cases[] = {
        {1, 0, 0, {0, 0, 2}},
        {-1, 0, 0, {0, 0, -2}},
        {0, 1, 0, {2, 0, 0}},
        {1, 0, 90, {2, 0, 0}},     // turned to face +x
        {1, 1, 0, {d, 0, d}},
        {5, 0, 0, {0, 0, 2}},
        {NAN, 1, 0, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        Spawn({0, 0, 0}, c.yaw);
        walker->vertical = c.v;
        walker->horizontal = c.h;
        Walk(1);
        Vector3 p = pos();
        EXPECT_NEAR(p.x, c.want.x, 0.05f) << c.v << "," << c.h << " yaw " << c.yaw;
        EXPECT_NEAR(p.y, 0, 1e-4f);
        EXPECT_NEAR(p.z, c.want.z, 0.05f) << c.v << "," << c.h << " yaw " << c.yaw;
        Destroy(walker->gameObject());
        engine.Tick(0);
    }
}

TEST_F(WalkerTest, StandsStillWhileTheGameIsPaused) {
    Spawn({1, 0, 1});
    walker->vertical = 1;
    Time::timeScale = 0;
    Walk(1);
    EXPECT_EQ(pos(), (Vector3{1, 0, 1}));
}

// Without colliders under it the walker stands on the flat ground height,
// falling onto it when placed above.
TEST_F(WalkerTest, FlatGroundWhereNothingIsHit) {
    Spawn({0, 3, 0});
    walker->groundHeight = 1;
    Walk(0.1f);
    EXPECT_GT(pos().y, 1.5f) << "falls, does not jump down";
    Walk(2);
    EXPECT_FLOAT_EQ(pos().y, 1);
    EXPECT_TRUE(walker->grounded());
}

// On colliders: it lands on a platform, steps up a kerb, is stopped by a
// wall and walks off an edge back down to the ground.
TEST_F(WalkerTest, KeepsToTheGroundAndStopsAtWalls) {
    Box({0, -0.5f, 0}, {100, 1, 100});     // ground, top at 0
    Box({0, 0.15f, 5}, {10, 0.3f, 2});     // a kerb 0.3 m high, from z = 4 to 6
    Box({0, 1, 10}, {10, 2, 1});           // a wall from z = 9.5
    Spawn({0, 2, 0});
    Walk(1);
    EXPECT_NEAR(pos().y, 0, 1e-3f);

    walker->vertical = 1;
    Walk(2.5f);  // z = 5: on the kerb
    EXPECT_NEAR(pos().z, 5, 0.1f);
    EXPECT_NEAR(pos().y, 0.3f, 1e-3f);
    Walk(5);     // would be z = 15: stopped by the wall
    EXPECT_LT(pos().z, 9.5f - walker->radius + 0.05f);
    EXPECT_GT(pos().z, 8.5f);
    EXPECT_NEAR(pos().y, 0, 1e-3f);

    walker->vertical = -1;
    Walk(3);     // back over the kerb to z = 3
    EXPECT_NEAR(pos().y, 0, 1e-3f);
}

TEST_F(WalkerTest, SlidesAlongAWallWalkedIntoAtAnAngle) {
    Box({0, -0.5f, 0}, {100, 1, 100});
    Box({0, 1, 3}, {40, 2, 1});  // a wall across z = 2.5
    Spawn({0, 0, 0}, 45);        // walking toward it at 45 degrees
    walker->vertical = 1;
    Walk(3);
    EXPECT_LT(pos().z, 2.5f - walker->radius + 0.05f);
    EXPECT_GT(pos().x, 2.5f) << "keeps going along the wall";
}

// The eye point is made when the walker has none; Look turns the body and
// tilts the eye within its limits.
TEST_F(WalkerTest, EyePointAndLooking) {
    Spawn({0, 0, 0});
    ASSERT_TRUE(walker->target);
    EXPECT_EQ(walker->target->parent(), walker->transform());
    EXPECT_NEAR(walker->eyePosition().y, walker->eyeHeight, 1e-5f);

    walker->Look(90, 20);
    walker->Look(0, 20);
    EXPECT_FLOAT_EQ(walker->pitch(), 30);
    EXPECT_NEAR(walker->transform()->forward().x, 1, 1e-4f);
    walker->Look(0, -100);
    EXPECT_FLOAT_EQ(walker->pitch(), -30);
    Vector3 e = walker->target->localEulerAngles();
    EXPECT_NEAR(e.x, 330, 1e-3f);
}
