/*
 * Drives the pause-map pan, the plain pinch zoom and the showroom orbit with scripted touches,
 * frame by frame, and checks the camera state that results. The tests feed touches through World,
 * whose engine ticks the components, then read their public fields and the camera's transform.
 * Which component reacts also depends on two shared flags: MainGameplay::paused for the map and
 * CameraController::restrict_pressed for the orbit. Expected positions depend on frame counts, so
 * adding or removing a tick changes the results.
 */
#include "CameraTestRig.h"
#include "cameras/CamPinchZoom.h"
#include "cameras/PinchZoom.h"
#include "cameras/TouchOrbit.h"
#include "platform/math/Mathf.h"
#include <gtest/gtest.h>

using namespace furrow;
using furrow::test::Drag;
using furrow::test::MakeTouch;
using furrow::test::Pinch;

namespace {

struct World {
    Engine engine;
    void Tick(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
    // Every frame of the call sees the same touches and deltas, so a drag over 3 frames is applied
    // three times. The list is emptied without a tick: two calls in a row leave no touchless frame
    // between them, and a release is only seen if Tick follows.
    void TickWith(const std::vector<Touch>& touches, int frames = 1) {
        Input::SetTouches(touches);
        Tick(frames);
        Input::SetTouches({});
    }
};

struct PauseMap : ::testing::Test {
    World w;
    Camera* cam = nullptr;
    CamPinchZoom* pan = nullptr;
    void SetUp() override {
        GameObject* go = GameObject::Create("map_camera");
        cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 1000;
        pan = go->AddComponent<CamPinchZoom>();
        // The flag is shared between tests, so it is set anew here even after a test that cleared
        // it.
        MainGameplay::paused = true;
    }
    Vector3 Pos() const { return cam->transform()->position(); }
};

} // namespace

TEST_F(PauseMap, HeldDragGlidesAndLiftingStops) {
    // A drag of (-10, 4) gives x = 5 and y = -2: the sign is reversed and the delta halved. The
    // position then moves by these times the speeds, 5 * 5 = 25 and -2 * 2.5 = -5.
    w.TickWith({Drag({-10, 4})});
    EXPECT_FLOAT_EQ(pan->x, 5);
    EXPECT_FLOAT_EQ(pan->y, -2);
    // Speeds take effect from the next frame: the first move used the initial 5 and 2.5.
    EXPECT_EQ(Pos(), Vector3(25, 1050, -5));
    EXPECT_FLOAT_EQ(pan->xSpeed, 0.5f);

    // The finger stays down without moving: the map keeps gliding.
    w.TickWith({MakeTouch(0, {400, 300}, {0, 0}, TouchPhase::Stationary)}, 4);
    // Four more frames at speed 0.5 add 4 * 5 * 0.5 = 10 to x and 4 * -2 * 0.5 = -4 to z.
    EXPECT_EQ(Pos(), Vector3(35, 1050, -9));

    w.TickWith({MakeTouch(0, {400, 300}, {0, 0}, TouchPhase::Ended)});
    w.Tick(5);
    EXPECT_EQ(Pos(), Vector3(35, 1050, -9));
}

TEST_F(PauseMap, CancelledTouchAndTwoFingersLiftedTogetherStopTheGlide) {
    w.TickWith({Drag({-10, 0})});
    w.TickWith({MakeTouch(0, {400, 300}, {0, 0}, TouchPhase::Canceled)});
    Vector3 p = Pos();
    w.Tick(3);
    EXPECT_EQ(Pos(), p);

    w.TickWith({Drag({-10, 0})});
    // No Ended phase is ever delivered here, so the glide has to stop on an empty touch list
    // alone.
    w.TickWith(Pinch(300, 0));  // a second finger joins; both leave at once
    p = Pos();
    w.Tick(3);
    EXPECT_EQ(Pos(), p);
}

TEST_F(PauseMap, StaysInsideTheMapAtItsHeight) {
    cam->orthographicSize = 5000;  // far out: fast pan
    // The speed follows the orthographic size but is used a frame late, so this tick brings it up
    // to date before the drags.
    w.Tick(1);
    EXPECT_FLOAT_EQ(pan->xSpeed, 35.25f);
    struct Case { Vector2 drag; Vector3 want; };
    const Case cases[] = {
        {{-2000, -2000}, {12000, 1050, 10000}},
        {{4000, 4000}, {-13000, 1050, -11500}},
    };
    // One frame already overshoots: 2000 halved is 1000, times 35.25 is 35250, well past the limit
    // of 12000. The second drag then crosses the whole map to the opposite corner.
    for (const Case& c : cases) {
        w.TickWith({Drag(c.drag)}, 3);
        EXPECT_EQ(Pos(), c.want);
    }
    cam->transform()->SetPosition({0, 3, 0});
    // The ended touch adds no movement, which leaves only the height to be put back, from 3 to
    // 1050.
    w.TickWith({MakeTouch(0, {1, 1}, {0, 0}, TouchPhase::Ended)});
    EXPECT_EQ(Pos(), Vector3(0, 1050, 0));
}

TEST_F(PauseMap, PinchZoomsWithinTheLimits) {
    w.TickWith(Pinch(300, -100));  // closing by 200: size + 100
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1100);
    w.TickWith(Pinch(300, -100000));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 11000);
    // Opening by 100000 would take 50000 off the size, so the lower limit of 500 applies.
    w.TickWith(Pinch(100000, 50000));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 500);

    cam->orthographic = false;
    cam->fieldOfView = 60;
    w.TickWith(Pinch(300, -10));  // closing by 20: +10
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
    w.TickWith(Pinch(300, -1000));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 179.9f);
    w.TickWith(Pinch(10000, 5000));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 0.1f);
}

TEST_F(PauseMap, DoesNothingWhileTheGameRuns) {
    MainGameplay::paused = false;
    cam->transform()->SetPosition({1, 2, 3});
    w.TickWith({Drag({-100, -100})});
    w.TickWith(Pinch(300, -100));
    // The height stays 2 as well: while the game runs, not even the fixed 1050 is enforced.
    EXPECT_EQ(Pos(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1000);
}

TEST(PinchZoom, TwoFingersOnlyAndTheLowerLimits) {
    World w;
    GameObject* go = GameObject::Create("zoom");
    Camera* cam = go->AddComponent<Camera>();
    go->AddComponent<PinchZoom>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    w.TickWith(Pinch(300, -1));  // closing by 2: +1
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6);
    w.TickWith({Drag({100, 100})});
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6);
    w.TickWith(Pinch(1000, 500));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 0.1f);
    // Closing by 200000 adds 100000, far above the 11000 at which the pause map stops.
    w.TickWith(Pinch(300, -100000));
    EXPECT_GT(cam->orthographicSize, 10000) << "no upper limit on the orthographic size";

    cam->orthographic = false;
    cam->fieldOfView = 60;
    w.TickWith(Pinch(300, -1000));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 179.9f);
    w.TickWith(Pinch(10000, 5000));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 0.1f);
}

namespace {

struct Showroom : ::testing::Test {
    World w;
    Transform* target = nullptr;
    TouchOrbit* orbit = nullptr;
    void SetUp() override {
        target = GameObject::Create("podium")->transform();
        target->SetPosition({3, 1, 3});
        GameObject* go = GameObject::Create("showroom_camera");
        go->AddComponent<Camera>();
        orbit = go->AddComponent<TouchOrbit>();
        orbit->target = target;
        // With both speeds at 1, one unit of drag turns the orbit by one degree, which keeps the
        // expected angles easy to work out.
        orbit->xSpeed = orbit->ySpeed = 1;
    }
    Transform* cam() const { return orbit->transform(); }
};

} // namespace

TEST_F(Showroom, StartsAtItsAngleAndTakesItAtOnceForTheFirstSecond) {
    w.Tick(1);
    EXPECT_FLOAT_EQ(orbit->x, -47.5f);
    EXPECT_FLOAT_EQ(orbit->y, 6.5f);
    Vector3 e = cam()->eulerAngles();
    EXPECT_NEAR(e.x, 6.5f, 1e-3f);
    // Euler angles come back in the range 0 to 360, so a yaw of -47.5 reads as 312.5.
    EXPECT_NEAR(e.y, 360 - 47.5f, 1e-3f);
    EXPECT_FALSE(orbit->smooth);
    // Together with the first tick this makes 63 frames, or 1.05 s, just past the second in which
    // the angle is taken at once.
    w.Tick(62);
    EXPECT_TRUE(orbit->smooth);
    // Smooth from now on: a turn is followed gradually.
    CameraController::restrict_pressed = true;
    w.TickWith({Drag({40, 0})});
    // The drag moves the wanted yaw to -7.5, but one smoothed frame may cover less than 2.5 of
    // those 40 degrees. DeltaAngle brings the reading back to a signed angle for the comparison.
    float yaw = Mathf::DeltaAngle(0, cam()->eulerAngles().y);
    EXPECT_GT(yaw, -47.5f);
    EXPECT_LT(yaw, -45.0f);
}

TEST_F(Showroom, DragNeedsTheAreaAndPitchIsClamped) {
    w.Tick(1);
    w.TickWith({Drag({10, 10})});
    EXPECT_FLOAT_EQ(orbit->x, -47.5f);
    CameraController::restrict_pressed = true;
    w.TickWith({Drag({10, 10})});
    EXPECT_FLOAT_EQ(orbit->x, -37.5f);
    // Pitch runs against the drag: 6.5 - 10 = -3.5. The next drag of -200 would give 196.5 and is
    // held at 80.
    EXPECT_FLOAT_EQ(orbit->y, -3.5f);
    w.TickWith({Drag({0, -200})});
    EXPECT_FLOAT_EQ(orbit->y, 80);
    w.TickWith({Pinch(300, 10)});
    EXPECT_FLOAT_EQ(orbit->x, -37.5f) << "two fingers do not turn it";
}

TEST_F(Showroom, DistanceBySideOfTheTarget) {
    struct Case { float yaw, distance; };
    // The far distance of 15 covers yaws from 30 to 140 with both ends included, since -220 is 140
    // less a full turn. On the rest of the circle it is 8.
    const Case cases[] = {
        {-47.5f, 8}, {-219.9f, 8}, {29.9f, 8},
        {30, 15}, {-220, 15}, {100, 15},
        // A full turn of the finger looks from the same side again.
        {-47.5f + 360, 8}, {-47.5f - 720, 8}, {100 - 360, 15},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TouchOrbit::DistanceForYaw(c.yaw), c.distance) << c.yaw;

    // Twenty seconds of frames let the smoothed distance settle at the 8 that belongs to the
    // starting yaw of -47.5.
    w.Tick(1200);
    EXPECT_NEAR(Vector3::Distance(cam()->position(), target->position()), 8, 1e-3f);
}
