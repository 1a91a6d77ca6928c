#include "CameraTestRig.h"
#include "platform/math/Mathf.h"
#include <gtest/gtest.h>

using namespace furrow;
using furrow::test::CameraTestRig;
using furrow::test::Drag;
using furrow::test::MakeTouch;
using furrow::test::Pinch;

namespace {

// The orbit on the exterior view, the snap window over, the game running.
struct Orbit : ::testing::Test {
    CameraTestRig r;
    void SetUp() override {
        r.HandOver();
        MainGameplay::global_go = true;
        r.Tick(70);  // past the one-second snap window
    }
    float CamDistance() const { return Vector3::Distance(r.cameraObj->transform()->position(), r.lookAt->position()); }
};

} // namespace

TEST_F(Orbit, DragTurnsOnlyWhileTheDragAreaIsHeld) {
    float x0 = r.ext->x, y0 = r.ext->y;
    r.TickWith({Drag({10, 4})});
    EXPECT_FLOAT_EQ(r.ext->x, x0) << "a finger on a pedal or button must not turn the camera";
    EXPECT_FLOAT_EQ(r.ext->y, y0);

    CameraController::restrict_pressed = true;
    r.TickWith({Drag({10, 4})});
    EXPECT_FLOAT_EQ(r.ext->x, x0 + 10 * 5);
    EXPECT_FLOAT_EQ(r.ext->y, y0 - 4 * 2.5f);

    // A finger that rests does not turn it.
    float x1 = r.ext->x;
    r.TickWith({MakeTouch(0, {400, 300}, {10, 0}, TouchPhase::Stationary)});
    EXPECT_FLOAT_EQ(r.ext->x, x1);
}

TEST_F(Orbit, PitchAndYawStayInTheirRanges) {
    CameraController::restrict_pressed = true;
    r.TickWith({Drag({0, -30})});  // up by 75 degrees: 93 is beyond the top
    EXPECT_FLOAT_EQ(r.ext->y, 80);
    r.TickWith({Drag({0, 50})});   // down by 125: -45 is below the bottom
    EXPECT_FLOAT_EQ(r.ext->y, -20);
    r.TickWith({Drag({100, 0})});   // yaw 500 wraps to 140
    EXPECT_NEAR(r.ext->x, 140, 1e-3f);
    r.TickWith({Drag({-40, 0})});   // 140 - 200 = -60 wraps to 300
    EXPECT_NEAR(r.ext->x, 300, 1e-3f);
}

TEST_F(Orbit, PinchZoomsWithTwoMovingFingersWithinTheLimits) {
    CameraController::restrict_pressed = true;
    float d0 = r.ext->distance;
    // Fingers 200 px apart now, 100 px a frame ago: spread by 100.
    r.TickWith(Pinch(200, 50));
    EXPECT_NEAR(r.ext->distance, d0 - 1.0f, 1e-4f) << "spreading brings the camera closer";
    r.TickWith(Pinch(100, -50));
    EXPECT_NEAR(r.ext->distance, d0, 1e-4f);

    r.TickWith(Pinch(200, 50, TouchPhase::Stationary));
    EXPECT_NEAR(r.ext->distance, d0, 1e-4f) << "one finger at rest is no pinch";

    r.TickWith(Pinch(2000, 1000));
    EXPECT_FLOAT_EQ(r.ext->distance, r.ext->distMinLimit);
    r.TickWith(Pinch(100, -3000));
    EXPECT_FLOAT_EQ(r.ext->distance, r.ext->distMaxLimit);

    CameraController::restrict_pressed = false;
    r.TickWith(Pinch(2000, 1000));
    EXPECT_FLOAT_EQ(r.ext->distance, r.ext->distMaxLimit) << "no pinch outside the drag area";
}

TEST_F(Orbit, DoubleTapAnywherePutsTheViewBehindTheVehicle) {
    r.vehicleObj->transform()->SetRotation(Quaternion::Euler(-10, 30, 0));  // nose up on a slope, heading 30
    CameraController::restrict_pressed = true;
    r.TickWith({Drag({12, 3})});
    CameraController::restrict_pressed = false;
    r.TickWith({MakeTouch(0, {50, 50}, {0, 0}, TouchPhase::Began, 2)});
    EXPECT_FLOAT_EQ(r.ext->x, 0);
    // The vehicle's pitch angle (350) plus the view height, one turn too
    // many until the next clamp.
    EXPECT_NEAR(CamTouchExt::ClampAngle(r.ext->y, -20, 80), 18 - 10, 1e-3f);
    r.Tick(600);
    // Settled behind the vehicle: the camera looks along the vehicle's heading.
    EXPECT_NEAR(r.cameraObj->transform()->eulerAngles().y, 30, 0.05f);
}

TEST_F(Orbit, CameraSitsAtTheSmoothedDistanceAlongItsView) {
    r.Tick(600);
    Transform* c = r.cameraObj->transform();
    EXPECT_NEAR(CamDistance(), 9, 1e-3f);
    Vector3 toTarget = (r.lookAt->position() - c->position()).normalized();
    EXPECT_NEAR(Vector3::Dot(toTarget, c->forward()), 1, 1e-4f);
    EXPECT_NEAR(c->eulerAngles().x, 18, 0.05f) << "pitched down by the view height";
}

TEST_F(Orbit, SpeedEasesTheCameraOutAndBrakingPullsItIn) {
    r.controller->vehicleSpeed_Km = 30;
    r.Tick(900);
    EXPECT_NEAR(CamDistance(), 9.52f, 2e-3f);
    r.controller->brakeValue = 1;
    r.Tick(900);
    EXPECT_NEAR(CamDistance(), 8.9f, 2e-3f);
}

TEST_F(Orbit, NothingMovesWhilePaused) {
    Vector3 p = r.cameraObj->transform()->position();
    MainGameplay::paused = true;
    r.vehicleObj->transform()->SetPosition({100, 0, 100});
    r.Tick(30);
    EXPECT_EQ(r.cameraObj->transform()->position(), p);
    MainGameplay::paused = false;
    r.Tick(1);
    EXPECT_NE(r.cameraObj->transform()->position(), p);
}

TEST_F(Orbit, ShakeWearsOffWithinItsRadius) {
    r.Tick(600);
    Vector3 rest = r.cameraObj->transform()->position();
    r.ext->shake = 0.5f;
    int shaken = 0;
    for (int i = 0; i < 20; ++i) {
        r.Tick(1, 0.05f);
        float off = Vector3::Distance(r.cameraObj->transform()->position(), rest);
        EXPECT_LE(off, r.ext->shakeAmount + 1e-4f);
        if (off > 1e-4f) ++shaken;
    }
    EXPECT_GT(shaken, 5);
    EXPECT_LE(r.ext->shake, 0);
    r.Tick(1);
    EXPECT_NEAR(Vector3::Distance(r.cameraObj->transform()->position(), rest), 0, 1e-4f);
}

TEST(OrbitSnap, FirstSecondJumpsThenEases) {
    CameraTestRig r;
    r.HandOver();
    MainGameplay::global_go = true;
    r.vehicleObj->transform()->SetPosition({50, 0, 0});
    r.Tick(1);
    // Rotation and distance jump at once inside the window.
    EXPECT_NEAR(Vector3::Distance(r.cameraObj->transform()->position(), r.lookAt->position()), 9, 1e-3f);
    EXPECT_FLOAT_EQ(r.ext->orbitDamping, CamTouchExt::kSnapDamping);
    r.Tick(61);
    EXPECT_TRUE(r.ext->init_dist_set);
    EXPECT_FLOAT_EQ(r.ext->orbitDamping, 2);
    EXPECT_FLOAT_EQ(r.ext->distDamping, 1);

    // After the window the view eases: a turned vehicle is followed gradually.
    r.vehicleObj->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    r.Tick(1);
    float yaw = r.cameraObj->transform()->eulerAngles().y;
    EXPECT_GT(yaw, 0.5f);
    EXPECT_LT(yaw, 10);

    // A new Init (vehicle switch) opens the window again.
    r.ctl->UpdateTargets();
    EXPECT_FALSE(r.ext->init_dist_set);
    r.Tick(1);
    EXPECT_NEAR(r.cameraObj->transform()->eulerAngles().y, 90, 0.05f);
}

TEST(OrbitSnap, BeforeTheGameRunsTheDistanceClosesHalfTheGapEachFrame) {
    CameraTestRig r;
    r.HandOver();
    MainGameplay::global_go = false;
    r.Tick(80);  // window closed: distance damping 1, fraction 0.5
    r.ext->dist = 5;
    r.controller->vehicleSpeed_Km = 60;  // ignored before the game runs
    r.Tick(1);
    EXPECT_NEAR(r.ext->dist, 7, 1e-4f);
    r.Tick(1);
    EXPECT_NEAR(r.ext->dist, 8, 1e-4f);
}

TEST(OrbitSnap, InitKeepsOneHelperAcrossVehicleSwitches) {
    CameraTestRig r;
    r.HandOver();
    Transform* helper = r.ext->target_helper.get();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->parent(), r.lookAt);
    size_t objects = r.engine.objects().size();
    for (int i = 0; i < 5; ++i) r.ctl->UpdateTargets();
    EXPECT_EQ(r.engine.objects().size(), objects);
    EXPECT_EQ(r.ext->target_helper.get(), helper);
}

TEST(OrbitSnap, MinimumAboveMaximumKeepsTheMinimum) {
    CameraTestRig r;
    r.mounts->viewMinDistance = 14;  // a big machine: above the 12 m limit
    r.mounts->viewDistance = 15;
    r.HandOver();
    r.Tick(1);
    EXPECT_FLOAT_EQ(r.ext->distance, 14);
}
