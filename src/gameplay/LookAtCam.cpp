/*
 * Looks the camera up by name once, in Awake, and turns the object in each Update; while target is
 * empty the object keeps its rotation.
 */
#include "gameplay/LookAtCam.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace furrow {

FURROW_COMPONENT(LookAtCam)

void LookAtCam::Configure(Config& cfg) { cfg.Read("garage_cam", garage_cam); }

void LookAtCam::Awake() {
    if (GameObject* cam = GameObject::Find(garage_cam ? "GarageCamera" : "Main Camera")) target = cam->transform();
}

void LookAtCam::Update() {
    if (Transform* t = target.get()) transform()->LookAt(*t);
}

} // namespace furrow
