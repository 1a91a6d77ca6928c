// The pad's right stick and the mouse wheel on the camera views: the
// exterior orbit turns and zooms, the cab view looks round and moves the
// head (kept), the pause map pans and zooms. No camera-drag area is needed.
#include "CameraTestRig.h"
#include "cameras/CamPinchZoom.h"
#include "save/Level.h"
#include <gtest/gtest.h>

using namespace furrow;
using furrow::test::CameraTestRig;

namespace {

void Stick(float x, float y) {
    Input::SetAxis("CameraX", x);
    Input::SetAxis("CameraY", y);
}
void Wheel(float notches) { Input::SetAxis("Zoom", notches); }

} // namespace

TEST(StickAndWheel, TheOrbitTurnsAsFarAsTheStickIsPushedAndTheWheelZooms) {
    CameraTestRig r;
    r.HandOver();
    MainGameplay::global_go = true;
    r.Tick(70);
    ASSERT_FALSE(CameraController::restrict_pressed);
    const float x0 = r.ext->x, y0 = r.ext->y, d0 = r.ext->distance;
    Stick(1, 0);
    r.Tick(30);  // half a second, full right
    EXPECT_NEAR(r.ext->x, x0 + 60, 1.0f);
    Stick(0.5f, -0.5f);  // half right and half up
    r.Tick(30);
    EXPECT_NEAR(r.ext->x, x0 + 90, 1.5f);
    EXPECT_NEAR(r.ext->y, y0 - 30, 1.0f) << "up, as a finger dragged up";
    Stick(0, 0);
    r.Tick(10);
    EXPECT_NEAR(r.ext->x, x0 + 90, 1.5f) << "let go, it stays";
    Wheel(2);
    r.Tick(1);
    Wheel(0);
    r.Tick(1);
    EXPECT_NEAR(r.ext->distance, d0 - 2, 1e-3f) << "two notches closer";
    Wheel(-100);
    r.Tick(1);
    Wheel(0);
    EXPECT_FLOAT_EQ(r.ext->distance, r.ext->distMaxLimit) << "no further than the limit";
}

TEST(StickAndWheel, TheCabViewLooksRoundAndTheWheelMovesTheHead) {
    CameraTestRig r(1);
    r.HandOver();
    MainGameplay::global_go = true;
    r.Tick(5);
    Stick(-1, 0);
    r.Tick(6);
    EXPECT_NEAR(r.in->x, -12, 0.5f);
    Stick(-1, 0);
    r.Tick(60);
    EXPECT_FLOAT_EQ(r.in->x, -35) << "the yaw limit holds";
    Stick(0, 0);
    const float z0 = r.in->zoom;
    Wheel(3);
    r.Tick(1);
    Wheel(0);
    EXPECT_NEAR(r.in->zoom, z0 + 0.06f, 1e-4f);
    EXPECT_NEAR(Level::GetInteriorZoom(), r.in->zoom, 1e-6f) << "kept for the next game";
}

TEST(StickAndWheel, ThePauseMapPansAndZooms) {
    Engine engine;
    GameObject* go = GameObject::Create("map_camera");
    Camera* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1000;
    go->AddComponent<CamPinchZoom>();
    MainGameplay::paused = true;
    const Vector3 p0 = go->transform()->position();
    Stick(1, 0);
    for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60);
    Stick(0, 0);
    EXPECT_GT(go->transform()->position().x, p0.x + 4) << "the view moves right over the map";
    EXPECT_FLOAT_EQ(go->transform()->position().z, p0.z);
    Wheel(1);
    engine.Tick(1.0f / 60);
    Wheel(0);
    EXPECT_NEAR(cam->orthographicSize, 900, 1) << "a notch closer";
    MainGameplay::paused = false;
}
