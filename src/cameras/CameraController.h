#pragma once
// The main camera's view switcher: enables one of the exterior orbit, the
// interior view and the fixed (top) view at a time and aims them at the
// active vehicle's camera mounts.
// Stub of the camera subsystem: view switching, targets and the persisted
// view are here; field of view, mesh and layer switches come with the cameras
// work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class CamFixed;
class CamTouchExt;
class CamTouchInt;
class MainGameplay;
class VehicleCameras;

class CameraController : public Behaviour {
public:
    Ref<MainGameplay> main;
    int curr_cam = 0;  // 0 exterior, 1 interior, 2 top
    Ref<VehicleCameras> veh_cameras;
    Ref<CamTouchExt> cam_exterior;
    Ref<CamTouchInt> cam_interior;
    Ref<CamFixed> cam_fixed;
    // True while the player holds the HUD's camera-drag area.
    static inline bool restrict_pressed = false;

    void Initiate();
    void SwitchVehicle(VehicleCameras* vCam);
    void UpdateTargets();
    void ZoomTrailer(bool zoomout);
    void ExteriorCamera();
    void InteriorCamera();
    void FixedTopCamera();
    void NextCamera();
    void DisableEverything();
    void RestrictPressed(bool isDown);
    static void SetLayerRecursively(GameObject* obj, int layer);

    void Configure(Config& cfg) override;
    void Awake() override;

private:
    void EnableOnly(Behaviour* view);
};

} // namespace furrow
