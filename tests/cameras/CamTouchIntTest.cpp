/*
 * Feeds synthetic one-frame touches to the in-cab view and reads back its angles, zoom, lean and
 * the resulting camera transform. The Cab fixture starts from saved view 1 with the cameras handed
 * over and one frame run; the restart test builds its rigs by hand because it must choose whether
 * the key store is cleared. Looking by drag depends on the static
 * CameraController::restrict_pressed, which waking a switcher resets, so a test sets it after its
 * rig exists.
 */
#include "CameraTestRig.h"
#include "platform/math/Mathf.h"
#include <gtest/gtest.h>

using namespace furrow;
using furrow::test::CameraTestRig;
using furrow::test::Drag;
using furrow::test::MakeTouch;
using furrow::test::Pinch;

namespace {

struct Cab : ::testing::Test {
    CameraTestRig r{1};
    void SetUp() override {
        r.HandOver();
        r.Tick(1);
    }
    // DeltaAngle folds the angle around zero, so a pitch given as 335 reads as -25.
    float CamYaw() const { return Mathf::DeltaAngle(0, r.cameraObj->transform()->eulerAngles().y); }
    float CamPitch() const { return Mathf::DeltaAngle(0, r.cameraObj->transform()->eulerAngles().x); }
};

} // namespace

TEST_F(Cab, LookAroundStaysWithinItsLimits) {
    CameraController::restrict_pressed = true;
    // One pixel turns the view 0.05 degrees, as the next test shows, so 2000 px ask for 100 and
    // the limit cuts that to 35.
    r.TickWith({Drag({2000, 0})});
    EXPECT_FLOAT_EQ(r.in->x, 35);
    r.TickWith({Drag({-4000, 0})});
    EXPECT_FLOAT_EQ(r.in->x, -35);
    // Vertical drags count with the opposite sign, and the range is uneven: 17 one way, -25 the
    // other.
    r.TickWith({Drag({0, -2000})});
    EXPECT_FLOAT_EQ(r.in->y, 17);
    r.TickWith({Drag({0, 2000})});
    EXPECT_FLOAT_EQ(r.in->y, -25);

    // Full steer adds up to 5 degrees into the turn: the view never turns
    // further than 40 degrees from ahead.
    r.TickWith({Drag({4000, 0})});
    r.controller->steer = 1;
    r.Tick(1200);
    EXPECT_NEAR(r.in->steer_rot, 5, 1e-3f);
    EXPECT_NEAR(CamYaw(), 40, 0.05f);
    EXPECT_NEAR(CamPitch(), -25, 0.05f);
}

TEST_F(Cab, DragOutsideTheAreaDoesNotLookAndDoubleTapLooksAhead) {
    // restrict_pressed is still false here, so the drag must change nothing.
    r.TickWith({Drag({100, 100})});
    EXPECT_FLOAT_EQ(r.in->x, 0);
    EXPECT_FLOAT_EQ(r.in->y, 0);
    CameraController::restrict_pressed = true;
    r.TickWith({Drag({100, -100})});
    EXPECT_FLOAT_EQ(r.in->x, 5);
    EXPECT_FLOAT_EQ(r.in->y, 5);
    CameraController::restrict_pressed = false;
    r.TickWith({MakeTouch(3, {10, 10}, {0, 0}, TouchPhase::Began, 2)});
    EXPECT_FLOAT_EQ(r.in->x, 0);
    EXPECT_FLOAT_EQ(r.in->y, 0);
}

TEST_F(Cab, ZoomStaysInRangeAndIsKept) {
    CameraController::restrict_pressed = true;
    // Spread by 100 px: 0.05 m forward.
    r.TickWith(Pinch(300, 50));
    EXPECT_NEAR(r.in->zoom, 0.05f, 1e-6f);
    EXPECT_NEAR(KeyStore::GetFloat("interiorzoom"), 0.05f, 1e-6f);
    // The gap grew from 200 to 3000 px, which at 0.0005 m per pixel would add 1.4 m.
    r.TickWith(Pinch(3000, 1400));
    EXPECT_FLOAT_EQ(r.in->zoom, 0.15f);
    r.TickWith(Pinch(100, -2000));
    EXPECT_FLOAT_EQ(r.in->zoom, -0.05f);
    EXPECT_FLOAT_EQ(KeyStore::GetFloat("interiorzoom"), -0.05f);
}

TEST(CabZoom, SurvivesARestartAndAStoredValueOutOfRangeIsPulledIn) {
    KeyStore::ResetInMemory();
    {
        CameraTestRig r(1);
        r.HandOver();
        r.Tick(1);
        CameraController::restrict_pressed = true;
        r.TickWith(Pinch(300, 60));  // 0.06 forward
    }
    {
        // A new engine on the same store, as after quitting the game.
        CameraTestRig r(1, false);
        r.HandOver();
        r.Tick(1);
        EXPECT_NEAR(r.in->zoom, 0.06f, 1e-6f);
    }
    {
        CameraTestRig r(1);
        // Written after the rig, whose constructor empties the store, and before the first frame,
        // so that the view loads it.
        KeyStore::SetFloat("interiorzoom", 3.0f);
        r.HandOver();
        r.Tick(1);
        EXPECT_FLOAT_EQ(r.in->zoom, 0.15f);
    }
}

TEST_F(Cab, HeadSitsAtTheEyeMovedAlongTheCab) {
    r.vehicleObj->transform()->SetPositionAndRotation({10, 0, 20}, Quaternion::Euler(0, 90, 0));
    r.in->zoom = 0.1f;
    r.controller->vehicleSpeed_Km = 30;  // the head leans back 0.05
    r.Tick(1200);
    EXPECT_NEAR(r.in->dist, 0.05f, 1e-4f);
    // The eye point at (-0.4, 2.2, 0.6) in the cab, moved 0.05 back and 0.1 forward.
    Vector3 want = r.vehicleObj->transform()->TransformPoint({-0.4f, 2.2f, 0.65f});
    Vector3 got = r.cameraObj->transform()->position();
    EXPECT_NEAR(Vector3::Distance(got, want), 0, 1e-3f);
    EXPECT_NEAR(r.cameraObj->transform()->eulerAngles().y, 90, 0.05f);
}

TEST_F(Cab, ResetTHelperKeepsOneHelperNextToTheEye) {
    Transform* h = r.in->t_helper.get();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->name(), "t_helper");
    EXPECT_EQ(h->parent(), r.eye->parent());
    EXPECT_NEAR(Vector3::Distance(h->position(), r.eye->position()), 0, 1e-5f);
    // Repeated retargeting must reuse the helper; the object count would reveal an extra one.
    size_t objects = r.engine.objects().size();
    for (int i = 0; i < 4; ++i) r.ctl->UpdateTargets();
    EXPECT_EQ(r.engine.objects().size(), objects);
    EXPECT_EQ(r.in->t_helper.get(), h);
}
