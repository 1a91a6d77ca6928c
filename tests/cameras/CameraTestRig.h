#pragma once
// A gameplay camera rig without the gameplay scene: an engine, the main
// camera object with its switcher and three views, and one driven vehicle
// with its camera mounts. The gameplay controller and the vehicle sit on a
// parked (inactive) holder, so that their own start-up does not run: the
// cameras only read their fields.
#include "cameras/CamFixed.h"
#include "cameras/CamTouchExt.h"
#include "cameras/CamTouchInt.h"
#include "cameras/CameraController.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/scene/Camera.h"
#include "platform/store/KeyStore.h"
#include "platform/vehiclephysics/SoundController.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleCameras.h"
#include "vehicles/VehicleController.h"
#include <vector>

namespace furrow::test {

inline Touch MakeTouch(int finger, Vector2 pos, Vector2 delta, TouchPhase phase, int taps = 1) {
    Touch t;
    t.fingerId = finger;
    t.position = pos;
    t.deltaPosition = delta;
    t.phase = phase;
    t.tapCount = taps;
    return t;
}

inline Touch Drag(Vector2 delta) { return MakeTouch(0, {400, 300}, delta, TouchPhase::Moved); }

// Two fingers on a horizontal line, `gap` pixels apart now, each having
// moved outwards by `spread` pixels this frame (negative: inwards).
inline std::vector<Touch> Pinch(float gap, float spread, TouchPhase second = TouchPhase::Moved) {
    float cx = 500;
    Touch a = MakeTouch(0, {cx - gap / 2, 300}, {-spread, 0}, TouchPhase::Moved);
    Touch b = MakeTouch(1, {cx + gap / 2, 300}, {spread, 0}, second);
    if (second != TouchPhase::Moved) b.deltaPosition = {0, 0};
    return {a, b};
}

struct CameraTestRig {
    static bool ResetStore(bool fresh) {
        if (fresh) KeyStore::ResetInMemory();
        return true;
    }
    // The store first: the switcher reads "gamecamera" as it wakes.
    bool storeReset;
    Engine engine;
    GameObject* holder = nullptr;
    MainGameplay* main = nullptr;
    GameObject* vehicleObj = nullptr;
    Vehicle* vehicle = nullptr;
    VehicleController* controller = nullptr;
    SoundController* sound = nullptr;
    VehicleCameras* mounts = nullptr;
    Transform *lookAt = nullptr, *eye = nullptr, *top = nullptr;
    GameObject *exteriorMesh = nullptr, *exteriorPart = nullptr, *interiorMesh = nullptr, *human = nullptr;

    GameObject* cameraObj = nullptr;
    Camera* cam = nullptr;
    CameraController* ctl = nullptr;
    CamTouchExt* ext = nullptr;
    CamTouchInt* in = nullptr;
    CamFixed* fixed = nullptr;

    // freshStore false keeps what the store holds (a restart of the game).
    explicit CameraTestRig(int savedView = 0, bool freshStore = true) : storeReset(ResetStore(freshStore)) {
        KeyStore::SetInt("gamecamera", savedView);
        holder = GameObject::Create("parked");
        holder->SetActive(false);
        main = holder->AddComponent<MainGameplay>();

        vehicleObj = GameObject::Create("tractor", holder->transform());
        vehicle = vehicleObj->AddComponent<Vehicle>();
        controller = vehicleObj->AddComponent<VehicleController>();
        sound = vehicleObj->AddComponent<SoundController>();
        mounts = vehicleObj->AddComponent<VehicleCameras>();
        vehicle->vehicleController = controller;
        vehicle->soundController = sound;
        main->vehicles.push_back(vehicle);
        main->currVehicle = 0;

        lookAt = Child("look_at", {0, 1.5f, 0});
        eye = Child("eye", {-0.4f, 2.2f, 0.6f});
        top = Child("top", {0, 30, -5});
        exteriorMesh = GameObject::Create("body", vehicleObj->transform());
        exteriorPart = GameObject::Create("bonnet", GameObject::Create("cab", exteriorMesh->transform())->transform());
        interiorMesh = GameObject::Create("cab_inside", vehicleObj->transform());
        human = GameObject::Create("driver", vehicleObj->transform());
        mounts->CameraLookAtPoint = lookAt;
        mounts->interiorCamera = eye;
        mounts->topCamera = top;
        mounts->viewDistance = 9;
        mounts->viewMinDistance = 4;
        mounts->viewHeight = 18;
        mounts->needs_interior_change = true;
        mounts->exteriorMesh = exteriorMesh;
        mounts->interiorMesh = interiorMesh;
        mounts->needs_human_hide = true;
        mounts->human_mesh = human;

        cameraObj = GameObject::Create("Main Camera");
        cameraObj->SetActive(false);
        cam = cameraObj->AddComponent<Camera>();
        ext = cameraObj->AddComponent<CamTouchExt>();
        in = cameraObj->AddComponent<CamTouchInt>();
        fixed = cameraObj->AddComponent<CamFixed>();
        ctl = cameraObj->AddComponent<CameraController>();
        cameraObj->SetActive(true);
    }

    Transform* Child(const char* name, Vector3 local) {
        Transform* t = GameObject::Create(name, vehicleObj->transform())->transform();
        t->SetLocalPosition(local);
        return t;
    }

    // The game's opening hands the camera over like this.
    void HandOver() {
        ctl->main = main;
        ctl->veh_cameras = mounts;
        ctl->Initiate();
        ctl->UpdateTargets();
    }

    void Tick(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
    void TickWith(const std::vector<Touch>& touches, int frames = 1, float dt = 1.0f / 60) {
        Input::SetTouches(touches);
        Tick(frames, dt);
        Input::SetTouches({});
    }
};

} // namespace furrow::test
