#include "cameras/CameraController.h"
#include "cameras/CamFixed.h"
#include "cameras/CamTouchExt.h"
#include "cameras/CamTouchInt.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "save/Level.h"

namespace furrow {

FURROW_COMPONENT(CameraController)
FURROW_STATIC_RESET([] { CameraController::restrict_pressed = false; })

void CameraController::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("cam_exterior", cam_exterior);
    cfg.Read("cam_interior", cam_interior);
    cfg.Read("cam_fixed", cam_fixed);
}

void CameraController::Awake() {
    restrict_pressed = false;
    curr_cam = Level::GetGameCamera();
    if (curr_cam < 0 || curr_cam > 2) curr_cam = 0;
    if (!cam_exterior) cam_exterior = GetComponent<CamTouchExt>();
    if (!cam_interior) cam_interior = GetComponent<CamTouchInt>();
    if (!cam_fixed) cam_fixed = GetComponent<CamFixed>();
    DisableEverything();
}

void CameraController::EnableOnly(Behaviour* view) {
    if (CamTouchExt* e = cam_exterior.get()) e->SetEnabled(e == view);
    if (CamTouchInt* i = cam_interior.get()) i->SetEnabled(i == view);
    if (CamFixed* f = cam_fixed.get()) f->SetEnabled(f == view);
}

void CameraController::Initiate() {
    if (CamTouchExt* e = cam_exterior.get()) e->main = main;
    if (CamTouchInt* i = cam_interior.get()) i->main = main;
    if (curr_cam == 2) EnableOnly(cam_fixed.get());
    else if (curr_cam == 1) EnableOnly(cam_interior.get());
    else EnableOnly(cam_exterior.get());
}

void CameraController::UpdateTargets() {
    if (CamTouchInt* i = cam_interior.get()) i->ResetTHelper();
    if (CamTouchExt* e = cam_exterior.get()) e->Init();
}

void CameraController::ZoomTrailer(bool zoomout) {
    CamTouchExt* e = cam_exterior.get();
    if (!e) return;
    e->trailer_attached = zoomout;
    e->distMaxLimit = zoomout ? 20.0f : 12.0f;
}

void CameraController::ExteriorCamera() {
    EnableOnly(cam_exterior.get());
    curr_cam = 0;
}

void CameraController::InteriorCamera() {
    EnableOnly(cam_interior.get());
    curr_cam = 1;
}

void CameraController::FixedTopCamera() {
    EnableOnly(cam_fixed.get());
    curr_cam = 2;
}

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

} // namespace furrow
