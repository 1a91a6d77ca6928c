/*
 * Drives the camera switcher through wake-up, hand-over, view changes, trailer and vehicle
 * switches, and checks what it writes into the three views, the camera, the vehicle's meshes and
 * the key store. View 0 is the outside orbit, 1 the cab and 2 the top mount. A new rig wakes the
 * switcher with its views off; HandOver then supplies the gameplay controller and mounts, enables
 * the saved view and aims the views at the vehicle. Frame-driven results such as the field of view
 * need a Tick after that.
 */
#include "CameraTestRig.h"
#include "fieldwork/Trailer.h"
#include <gtest/gtest.h>

using namespace furrow;
using furrow::test::CameraTestRig;

namespace {

// Returns the index of the one view that runs, -1 when none does and -2 when several do, so
// comparing with a view index also proves that the other two are off.
int EnabledView(const CameraTestRig& r) {
    int n = 0, which = -1;
    if (r.ext->enabled()) { ++n; which = 0; }
    if (r.in->enabled()) { ++n; which = 1; }
    if (r.fixed->enabled()) { ++n; which = 2; }
    return n == 1 ? which : (n == 0 ? -1 : -2);
}

} // namespace

TEST(CameraController, WakesWithTheSavedViewAndNoViewRunning) {
    struct Case { int saved, want; };
    // Saved numbers outside 0 to 2, here 3 and -1, fall back to view 0.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{-1, 0}}) {
        CameraTestRig r(c.saved);
        EXPECT_EQ(r.ctl->curr_cam, c.want) << "saved " << c.saved;
        EXPECT_EQ(EnabledView(r), -1) << "saved " << c.saved;
        EXPECT_EQ(r.ctl->cam.get(), r.cam);
    }
    // The flag is static and outlives a rig, so a drag area left pressed must be released when the
    // next switcher wakes.
    CameraController::restrict_pressed = true;
    CameraTestRig again;
    EXPECT_FALSE(CameraController::restrict_pressed);
}

TEST(CameraController, InitiateEnablesTheSavedViewOnly) {
    struct Case { int saved; float near; bool humanShown; };
    for (Case c : {Case{0, 1.0f, true}, Case{1, 0.3f, false}, Case{2, 0.3f, true}}) {
        CameraTestRig r(c.saved);
        // The steps of HandOver without UpdateTargets, to see Initiate's effect alone. Near planes
        // differ from those after a switch: views 1 and 2 get 0.3 here, but 0.2 and 1.0 from
        // NextCamera.
        r.ctl->main = r.main;
        r.ctl->veh_cameras = r.mounts;
        r.ctl->Initiate();
        EXPECT_EQ(EnabledView(r), c.saved);
        EXPECT_FLOAT_EQ(r.cam->nearClipPlane, c.near) << "view " << c.saved;
        EXPECT_EQ(r.human->activeSelf(), c.humanShown) << "view " << c.saved;
        EXPECT_EQ(r.exteriorMesh->layer(), 0) << "Initiate changes no layers";
        EXPECT_EQ(r.ext->main.get(), r.main);
        EXPECT_EQ(r.in->main.get(), r.main);
    }
}

TEST(CameraController, NextCameraCyclesThroughTheViewsAndKeepsTheChoice) {
    CameraTestRig r;
    r.HandOver();
    struct Step { int view; float near; bool cabShown, humanShown, soundInside; int bodyLayer; };
    const Step steps[] = {
        {1, 0.2f, true, false, true, CameraController::kLayerBodyInCab},
        {2, 1.0f, false, true, false, CameraController::kLayerBody},
        {0, 1.0f, false, true, false, CameraController::kLayerBody},
        {1, 0.2f, true, false, true, CameraController::kLayerBodyInCab},
    };
    // The rig starts in view 0, so the third step shows the wrap from 2 to 0, and the fourth that
    // the cab settings are applied again after being undone.
    for (const Step& s : steps) {
        r.ctl->NextCamera();
        EXPECT_EQ(r.ctl->curr_cam, s.view);
        EXPECT_EQ(KeyStore::GetInt("gamecamera"), s.view);
        EXPECT_EQ(EnabledView(r), s.view);
        EXPECT_FLOAT_EQ(r.cam->nearClipPlane, s.near) << "view " << s.view;
        EXPECT_EQ(r.interiorMesh->activeSelf(), s.cabShown) << "view " << s.view;
        EXPECT_EQ(r.human->activeSelf(), s.humanShown) << "view " << s.view;
        EXPECT_EQ(r.sound->interior, s.soundInside) << "view " << s.view;
        // The whole body tree, down to its deepest part.
        EXPECT_EQ(r.exteriorMesh->layer(), s.bodyLayer) << "view " << s.view;
        EXPECT_EQ(r.exteriorPart->layer(), s.bodyLayer) << "view " << s.view;
    }
    // The top view aims at the top mount even after the walker took it.
    r.ctl->cam_fixed->target = r.eye;
    r.ctl->NextCamera();  // 1 -> 2
    EXPECT_EQ(r.fixed->target.get(), r.top);
}

TEST(CameraController, MeshSwapsOnlyWhereTheVehicleAsksForThem) {
    CameraTestRig r;
    r.mounts->needs_interior_change = false;
    r.mounts->needs_human_hide = false;
    // Hidden beforehand, because a mesh that was already shown could not reveal an unwanted change
    // on entering the cab.
    r.interiorMesh->SetActive(false);
    r.HandOver();
    r.ctl->InteriorCamera();
    EXPECT_FALSE(r.interiorMesh->activeSelf());
    EXPECT_TRUE(r.human->activeSelf());
    EXPECT_EQ(r.exteriorMesh->layer(), 0);
}

TEST(CameraController, UpdateTargetsAimsEveryViewAtTheVehicle) {
    CameraTestRig r(1);
    r.HandOver();
    EXPECT_EQ(r.ext->target.get(), r.lookAt);
    EXPECT_EQ(r.in->target.get(), r.eye);
    EXPECT_EQ(r.fixed->target.get(), r.top);
    EXPECT_FLOAT_EQ(r.ext->height_adjustment, 18);
    EXPECT_FLOAT_EQ(r.ext->y, 18) << "Init starts at the vehicle's view height";
    EXPECT_FLOAT_EQ(r.ext->distance, 9);
    EXPECT_FLOAT_EQ(r.ext->distMinLimit, 4);
    EXPECT_FLOAT_EQ(r.ext->distMaxLimit, 12);
    EXPECT_FALSE(r.ext->trailer_attached);
    // Saved cab view: the cab is shown straight away.
    EXPECT_TRUE(r.interiorMesh->activeSelf());
    EXPECT_EQ(r.exteriorPart->layer(), CameraController::kLayerBodyInCab);
    EXPECT_FALSE(r.human->activeSelf());
}

TEST(CameraController, TrailerWidensTheOrbit) {
    CameraTestRig r;
    r.HandOver();
    // The trailer adds 4 to the distance and the lower limit and 8 to the upper limit: 9, 4 and 12
    // become 13, 8 and 20.
    r.ctl->ZoomTrailer(true);
    EXPECT_FLOAT_EQ(r.ext->distance, 13);
    EXPECT_FLOAT_EQ(r.ext->distMinLimit, 8);
    EXPECT_FLOAT_EQ(r.ext->distMaxLimit, 20);
    EXPECT_TRUE(r.ext->trailer_attached);
    r.ctl->ZoomTrailer(false);
    EXPECT_FLOAT_EQ(r.ext->distance, 9);
    EXPECT_FLOAT_EQ(r.ext->distMinLimit, 4);
    EXPECT_FLOAT_EQ(r.ext->distMaxLimit, 12);
    EXPECT_FALSE(r.ext->trailer_attached);

    // A vehicle that already pulls a trailer gets the wide orbit on a switch.
    GameObject* t = GameObject::Create("trailer", r.holder->transform());
    r.vehicle->trailer = t->AddComponent<Trailer>();
    // The orbit was just narrowed again and ZoomTrailer is not called here, so the wide limits
    // must come from the vehicle's trailer field.
    r.ctl->SwitchVehicle(r.mounts);
    EXPECT_FLOAT_EQ(r.ext->distMaxLimit, 20);
    EXPECT_FLOAT_EQ(r.ext->distance, 13);
}

TEST(CameraController, ExteriorFieldOfViewWidensWithSpeed) {
    struct Case { float speed, fov; };
    // Up to 50 km/h the angle stays 50; above that it is 50 + 0.05 x speed, counted from zero: 100
    // gives 55 and 160 gives 58. Just past the threshold it therefore steps up, as 50.5 gives
    // 52.525.
    for (Case c : {Case{0, 50}, Case{50, 50}, Case{100, 55}, Case{160, 58}}) {
        CameraTestRig r;
        r.HandOver();
        r.cam->fieldOfView = 60;
        r.controller->vehicleSpeed_Km = c.speed;
        r.Tick(600);
        EXPECT_NEAR(r.cam->fieldOfView, c.fov, 0.01f) << c.speed << " km/h";
    }
    EXPECT_FLOAT_EQ(CameraController::WantedExteriorFov(50.5f), 52.525f);
}

TEST(CameraController, ExteriorFieldOfViewEasesAndOtherViewsSnapTo60) {
    CameraTestRig r;
    r.HandOver();
    r.cam->fieldOfView = 50;
    r.controller->vehicleSpeed_Km = 100;
    r.Tick(1, 0.1f);
    // One step of 2 x frame time toward 55.
    EXPECT_NEAR(r.cam->fieldOfView, 51.0f, 1e-4f);
    r.ctl->NextCamera();
    r.Tick(1);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 60);
    r.ctl->NextCamera();
    // Moved off 60 first, since the cab view has already left that value and the top view could
    // pass without setting it.
    r.cam->fieldOfView = 40;
    r.Tick(1);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 60);
}

TEST(CameraController, FieldOfViewIsLeftAloneWithoutTheGameplayController) {
    CameraTestRig r;
    r.cam->fieldOfView = 33;
    r.Tick(10);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 33);
}

TEST(CameraController, DisableEverythingAndTheDragArea) {
    CameraTestRig r;
    r.HandOver();
    r.ctl->DisableEverything();
    EXPECT_EQ(EnabledView(r), -1);
    r.ctl->RestrictPressed(true);
    EXPECT_TRUE(CameraController::restrict_pressed);
    r.ctl->RestrictPressed(false);
    EXPECT_FALSE(CameraController::restrict_pressed);
}

// The top view turns with the vehicle's heading but never rolls or pitches
// with it: on a side slope, nose up or down, the horizon stays level and
// the camera stands where its mount would on level ground. Another target
// (the walking driver's eye point) is followed as it is, tilt and all.
TEST(CameraController, TheTopViewStaysLevelWhateverTheVehicleLeansTo) {
    struct Pose {
        float pitch, yaw, roll;
    };
    const Pose poses[] = {{0, 0, 0}, {0, 30, 20}, {12, -70, 0}, {-9, 140, -25}, {15, 200, 30}};
    for (const Pose& p : poses) {
        SCOPED_TRACE(testing::Message() << "pitch " << p.pitch << " yaw " << p.yaw << " roll " << p.roll);
        CameraTestRig r(1);
        r.top->SetLocalEulerAngles({45, 0, 0});
        r.HandOver();
        r.vehicleObj->transform()->SetPosition({100, 3, -40});
        r.vehicleObj->transform()->SetEulerAngles({p.pitch, p.yaw, p.roll});
        r.ctl->NextCamera();  // cab -> top
        ASSERT_EQ(r.ctl->curr_cam, 2);
        r.Tick();
        const Transform* c = r.cameraObj->transform();
        Quaternion level = Quaternion::Euler(45, p.yaw, 0);
        // A quaternion and its negative are the same rotation, so the dot product is squared;
        // above 0.9999 the two differ by less than about 1.2 degrees.
        EXPECT_GT(Quaternion::Dot(c->rotation(), level) * Quaternion::Dot(c->rotation(), level), 0.9999f);
        EXPECT_NEAR(c->right().y, 0, 1e-4) << "the view rolls";
        // The mount's offset is turned by yaw alone: for the first pose the camera belongs at
        // (100, 33, -45).
        Vector3 want = Vector3{100, 3, -40} + Quaternion::Euler(0, p.yaw, 0) * Vector3{0, 30, -5};
        EXPECT_LT((c->position() - want).magnitude(), 1e-3f);
    }
    CameraTestRig r(2);
    r.HandOver();
    r.vehicleObj->transform()->SetEulerAngles({5, 30, 20});
    r.fixed->target = r.eye;  // walking: the driver's eye point
    r.Tick();
    EXPECT_GT(Quaternion::Dot(r.cameraObj->transform()->rotation(), r.eye->rotation()), 0.9999f);
    EXPECT_LT((r.cameraObj->transform()->position() - r.eye->position()).magnitude(), 1e-4f);
}
