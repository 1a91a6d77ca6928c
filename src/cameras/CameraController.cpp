/*
 * Chooses which of three views drives the camera and keeps the vehicle's cab, mirrors, engine
 * sound and the near clip plane in step with it. curr_cam holds the choice: 0 exterior, 1
 * interior, 2 fixed top. Awake restores it with the views switched off, and Initiate hands them
 * the session and enables the chosen one. SwitchVehicle points the views at another vehicle,
 * NextCamera steps through them, and LateUpdate sets the field of view.
 */
#include "cameras/CameraController.h"
#include "cameras/CamFixed.h"
#include "cameras/CamTouchExt.h"
#include "cameras/CamTouchInt.h"
#include "cameras/ViewMath.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/scene/Camera.h"
#include "platform/vehiclephysics/SoundController.h"
#include "save/Level.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/Session.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleCameras.h"

namespace furrow {

FURROW_COMPONENT(CameraController)
FURROW_STATIC_RESET([] { CameraController::restrict_pressed = false; })

CameraController::CameraController() { Events<VehicleCrashed>::Subscribe<&CameraController::OnCrash>(this); }

void CameraController::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("cam_exterior", cam_exterior);
    cfg.Read("cam_interior", cam_interior);
    cfg.Read("cam_fixed", cam_fixed);
}

void CameraController::Awake() {
    // The flag is static and outlives this object, so a press held when the last controller went
    // away must not carry over.
    restrict_pressed = false;
    curr_cam = Level::GetGameCamera();
    // A stored view index outside the three views starts on the exterior view.
    if (curr_cam < 0 || curr_cam > 2) curr_cam = 0;
    cam = GetComponent<Camera>();
    if (!cam_exterior) cam_exterior = GetComponent<CamTouchExt>();
    if (!cam_interior) cam_interior = GetComponent<CamTouchInt>();
    if (!cam_fixed) cam_fixed = GetComponent<CamFixed>();
    DisableEverything();
}

void CameraController::OnCrash(const VehicleCrashed&) {
    if (curr_cam != 0) return;
    // Assigned, not added: a second crash during a shake restarts the time instead of lengthening
    // it. The other views do not shake.
    if (CamTouchExt* e = cam_exterior.get()) e->shake = kCrashShake;
}

void CameraController::EnableOnly(Behaviour* view) {
    // A null view matches none of them, which is how DisableEverything turns all three off.
    if (CamTouchExt* e = cam_exterior.get()) e->SetEnabled(e == view);
    if (CamTouchInt* i = cam_interior.get()) i->SetEnabled(i == view);
    if (CamFixed* f = cam_fixed.get()) f->SetEnabled(f == view);
}

Vehicle* CameraController::ActiveVehicle() const {
    Session* m = main.get();
    return m ? m->CurrentVehicle() : nullptr;
}

void CameraController::SetNearClip(float n) {
    if (Camera* c = cam.get()) c->nearClipPlane = n;
}

void CameraController::SetEngineSoundsInterior(bool interior) {
    if (Vehicle* v = ActiveVehicle())
        if (SoundController* s = v->soundController.get()) s->interior = interior;
}

void CameraController::ShowCab(bool inCab) {
    VehicleCameras* vc = veh_cameras.get();
    // After a vehicle switch veh_cameras already names the new vehicle, so the one left behind is
    // found through cabShown_ and gets its outside look back. Without this it would keep its
    // interior mesh on and its driver hidden.
    if (VehicleCameras* left = cabShown_.get(); left && left != vc) ShowCabOf(left, false);
    cabShown_ = inCab ? vc : nullptr;
    ShowCabOf(vc, inCab);
}

void CameraController::ShowCabOf(VehicleCameras* vc, bool inCab) {
    if (!vc) return;
    if (vc->needs_interior_change) {
        // The body stays active in the cab view and only changes layer, while the interior mesh is
        // really switched on and off.
        SetLayerRecursively(vc->exteriorMesh.get(), inCab ? kLayerBodyInCab : kLayerBody);
        if (GameObject* m = vc->interiorMesh.get()) m->SetActive(inCab);
    }
    if (vc->needs_human_hide)
        if (GameObject* h = vc->human_mesh.get()) h->SetActive(!inCab);
}

void CameraController::MirrorsOffUnlessShown() {
    // Only mode 0 turns the mirrors off outside the cab; in other modes they stay as they are. The
    // interior view turns them on in every mode.
    if (Level::GetMirrorsMode() != 0) return;
    if (Vehicle* v = ActiveVehicle()) v->SwitchMirrors(false);
}

void CameraController::Initiate() {
    // The session is handed over before a view is enabled, since both views read speed and brake
    // through it.
    if (CamTouchExt* e = cam_exterior.get()) e->main = main;
    if (CamTouchInt* i = cam_interior.get()) i->main = main;
    if (curr_cam == 2) {
        EnableOnly(cam_fixed.get());
    } else if (curr_cam == 1) {
        EnableOnly(cam_interior.get());
        if (VehicleCameras* vc = veh_cameras.get(); vc && vc->needs_human_hide)
            if (GameObject* h = vc->human_mesh.get()) h->SetActive(false);
    } else {
        EnableOnly(cam_exterior.get());
        SetNearClip(1);
    }
}

void CameraController::SwitchVehicle(VehicleCameras* vCam) {
    veh_cameras = vCam;
    UpdateTargets();
}

void CameraController::UpdateTargets() {
    VehicleCameras* vc = veh_cameras.get();
    CamTouchExt* e = cam_exterior.get();
    CamTouchInt* i = cam_interior.get();
    // Without vehicle cameras the views keep their old targets and distances, but the calls below
    // still run.
    if (vc) {
        if (e) {
            e->height_adjustment = vc->viewHeight;
            e->target = vc->CameraLookAtPoint;
            e->distance = vc->viewDistance;
            e->distMinLimit = vc->viewMinDistance;
        }
        if (i) i->target = vc->interiorCamera;
        if (CamFixed* f = cam_fixed.get()) f->target = f->level = vc->topCamera;
    }
    // Both calls read what was just set: ResetTHelper needs the new eye point, Init the new
    // look-at point and height_adjustment. Moved above the block, they would set up the view for
    // the previous vehicle.
    if (i) i->ResetTHelper();
    if (e) e->Init();

    Vehicle* v = ActiveVehicle();
    // Comes after the block above because it overwrites distance and distMinLimit with values that
    // allow for a trailer.
    ZoomTrailer(v && v->trailer);

    if (curr_cam == 1) {
        ShowCab(true);
        if (v) v->SwitchMirrors(true);
    } else {
        ShowCab(false);
        MirrorsOffUnlessShown();
    }
}

void CameraController::ZoomTrailer(bool zoomout) {
    CamTouchExt* e = cam_exterior.get();
    if (!e) return;
    if (VehicleCameras* vc = veh_cameras.get()) {
        float extra = zoomout ? 4.0f : 0.0f;
        // Computed from the vehicle's own values, so repeated calls do not stack up; they do drop
        // the player's zoom. A view distance of 10 and a minimum of 5 become 14 and 9 with a
        // trailer, under a limit of 20.
        e->distance = vc->viewDistance + extra;
        e->distMinLimit = vc->viewMinDistance + extra;
    }
    e->distMaxLimit = zoomout ? 20.0f : 12.0f;
    e->trailer_attached = zoomout;
}

// Like the two view methods below, sets everything that depends on the view, so it can be called
// from whichever view is active. It does not store the choice.
void CameraController::ExteriorCamera() {
    EnableOnly(cam_exterior.get());
    ShowCab(false);
    SetNearClip(1);
    SetEngineSoundsInterior(false);
    MirrorsOffUnlessShown();
    curr_cam = 0;
}

void CameraController::InteriorCamera() {
    EnableOnly(cam_interior.get());
    ShowCab(true);
    // Closer than in the outside views, so that cab parts right in front of the eye are not cut
    // away.
    SetNearClip(0.2f);
    if (Vehicle* v = ActiveVehicle()) v->SwitchMirrors(true);
    SetEngineSoundsInterior(true);
    curr_cam = 1;
}

void CameraController::FixedTopCamera() {
    // The same mount goes into both fields; CamFixed keeps the view level only while target and
    // level are equal.
    if (CamFixed* f = cam_fixed.get())
        if (VehicleCameras* vc = veh_cameras.get()) f->target = f->level = vc->topCamera;
    EnableOnly(cam_fixed.get());
    ShowCab(false);
    SetNearClip(1);
    SetEngineSoundsInterior(false);
    MirrorsOffUnlessShown();
    curr_cam = 2;
}

// The order is exterior, interior, top, then exterior again. The choice is stored only here, so a
// view set by calling its method directly does not change what Awake restores next time.
void CameraController::NextCamera() {
    if (curr_cam == 2) ExteriorCamera();
    else if (curr_cam == 1) FixedTopCamera();
    else InteriorCamera();
    Level::SetGameCamera(curr_cam);
}

void CameraController::DisableEverything() { EnableOnly(nullptr); }

void CameraController::RestrictPressed(bool isDown) { restrict_pressed = isDown; }

void CameraController::SetLayerRecursively(GameObject* obj, int layer) {
    if (!obj) return;
    obj->SetLayer(layer);
    for (size_t i = 0, n = obj->childCount(); i < n; ++i) SetLayerRecursively(obj->child(i), layer);
}

float CameraController::WantedExteriorFov(float speedKmh) {
    // Above the threshold the whole speed counts, not just the excess: 100 km/h adds 5 degrees.
    return speedKmh > kFovSpeedThreshold ? kExteriorFov + speedKmh * 10.0f / 200.0f : kExteriorFov;
}

void CameraController::LateUpdate() {
    Camera* c = cam.get();
    if (!c || !main) return;
    if (curr_cam == 0) {
        float wanted = WantedExteriorFov(ViewMath::ActiveDrive(main.get()).speedKmh);
        // Eased, closing 4% of the gap in a 20 ms frame, so neither the threshold nor a return
        // from another view makes the picture jump. The other views get their fixed value at once.
        c->fieldOfView += (wanted - c->fieldOfView) * Mathf::Clamp01(2 * Time::deltaTime);
    } else {
        c->fieldOfView = kOtherFov;
    }
}

} // namespace furrow
