// Counts heap allocations made by the cameras, the minimap and the mirror
// throttle while a game runs frames in steady state. This program replaces
// the global operator new, so it lives on its own.
#include "cameras/CameraTestRig.h"
#include "cameras/Minimap.h"
#include "cameras/RouteLine.h"
#include "platform/render/scene/MeshRenderer.h"
#include "vehicles/RearCameraDelayer.h"
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "support/AllocationCounter.h"

using namespace furrow;

namespace {

// Drives the parked vehicle around (its own behaviours stay asleep).
struct Mover : Behaviour {
    Transform* vehicle = nullptr;
    float t = 0;
    void Update() override {
        t += Time::deltaTime;
        vehicle->SetPositionAndRotation({t * 5, 0, t * 2}, Quaternion::Euler(0, t * 20, 0));
    }
};

} // namespace

TEST(CameraSteadyState, FramesAllocateNothing) {
    test::CameraTestRig r;
    r.HandOver();
    MainGameplay::global_go = true;
    r.controller->vehicleSpeed_Km = 30;
    r.controller->steer = 0.4f;
    GameObject::Create("driver")->AddComponent<Mover>()->vehicle = r.vehicleObj->transform();

    // Minimap with a destination: the route line follows the vehicle.
    GameObject* dest = GameObject::Create("destination");
    GameObject* lineObj = GameObject::Create("route_line");
    lineObj->AddComponent<MeshRenderer>();
    RouteLine* line = lineObj->AddComponent<RouteLine>();
    GameObject* mm = GameObject::Create("minimap");
    mm->SetActive(false);
    Minimap* minimap = mm->AddComponent<Minimap>();
    minimap->main = r.main;
    minimap->destination_point = dest;
    minimap->line_renderer = line;
    minimap->gps_truck = GameObject::Create("gps_truck")->transform();
    GameObject* mapCamObj = GameObject::Create("minimap_camera");
    mapCamObj->AddComponent<Camera>()->orthographic = true;
    CamFixed* mapCam = mapCamObj->AddComponent<CamFixed>();
    mapCam->target = GameObject::Create("zoom0", r.vehicleObj->transform())->transform();
    minimap->minimap_camera = mapCam;
    mm->SetActive(true);
    minimap->NewDestination(300, 0, 300);
    Minimap::View view;

    // Two mirrors on their fastest period.
    RearCameraDelayer* mirrors[2];
    for (auto*& m : mirrors) {
        GameObject* go = GameObject::Create("rear_cam");
        go->AddComponent<Camera>();
        m = go->AddComponent<RearCameraDelayer>();
        m->DelayRendering(0.05f);
    }

    // The finger drags in the camera-drag area every frame.
    CameraController::restrict_pressed = true;
    Input::SetTouches({test::Drag({1, 0})});

    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            r.engine.Tick(1.0f / 60);
            minimap->BuildView(view);
        }
    };
    frames(120);  // warm up: starts, first waits, lists at their size
    long before = g_allocations.load();
    frames(300);
    EXPECT_EQ(g_allocations.load() - before, 0) << "exterior view";

    r.ctl->NextCamera();  // into the cab (a button press, not counted)
    frames(30);
    before = g_allocations.load();
    frames(300);
    EXPECT_EQ(g_allocations.load() - before, 0) << "cab view";

    EXPECT_TRUE(view.valid);
    EXPECT_TRUE(view.has_destination);
    EXPECT_TRUE(line->enabled());
}
