#pragma once
// The main camera's view switcher. It enables one of three views at a time
// (0 the exterior orbit, 1 the cab, 2 the top view), aims them at the active
// vehicle's camera mounts, swaps the cab and body meshes, the driver figure,
// the mirrors and the engine-sound intensity with the view, keeps the chosen
// view under "gamecamera" and sets the field of view after every frame (it
// widens a little with speed in the exterior view).
//
// Layers: the vehicle body sits on kLayerBody, and on kLayerBodyInCab while
// the cab view is on (the main camera leaves that layer out, the mirror
// cameras draw it).
//
// Configured fields: "main", "cam_exterior", "cam_interior", "cam_fixed" (the
// views are otherwise taken from the same object).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Camera;
class CamFixed;
class CamTouchExt;
class CamTouchInt;
class Session;
class Vehicle;
class VehicleCameras;
struct VehicleCrashed;

class CameraController : public Behaviour {
public:
    CameraController();

    Ref<Camera> cam;  // the camera on this object
    Ref<Session> main;
    int curr_cam = 0;  // 0 exterior, 1 interior, 2 top
    Ref<VehicleCameras> veh_cameras;
    Ref<CamTouchExt> cam_exterior;
    Ref<CamTouchInt> cam_interior;
    Ref<CamFixed> cam_fixed;
    // True while the player holds the HUD's camera-drag area: only then do
    // drags and pinches turn and zoom the touch views.
    static inline bool restrict_pressed = false;

    static constexpr int kLayerBody = 8;
    static constexpr int kLayerBodyInCab = 23;
    // Exterior field of view: 50 degrees, widening above 50 km/h.
    static constexpr float kExteriorFov = 50, kOtherFov = 60;
    static constexpr float kFovSpeedThreshold = 50;
    // Seconds the exterior view shakes after a crash.
    static constexpr float kCrashShake = 0.5f;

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
    // A vehicle crashed: the exterior view shakes (the other views do not).
    void OnCrash(const VehicleCrashed& crash);
    static void SetLayerRecursively(GameObject* obj, int layer);
    // The exterior field of view wanted at this speed.
    static float WantedExteriorFov(float speedKmh);

    void Configure(Config& cfg) override;
    void Awake() override;
    void LateUpdate() override;

private:
    void EnableOnly(Behaviour* view);
    Vehicle* ActiveVehicle() const;
    // Cab view on or off: mesh swap, body layer, driver figure. A vehicle
    // left while its cab was shown gets its body and driver back.
    void ShowCab(bool inCab);
    static void ShowCabOf(VehicleCameras* vc, bool inCab);
    void SetNearClip(float n);
    void SetEngineSoundsInterior(bool interior);
    // Mirrors off, unless the HUD shows a mirror mode.
    void MirrorsOffUnlessShown();

    Ref<VehicleCameras> cabShown_;  // the vehicle whose cab is shown, if any
};

} // namespace furrow
