#include "cameras/Minimap.h"
#include "cameras/CamFixed.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Minimap)

void Minimap::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("line_renderer", line_renderer);
    cfg.Read("destination_point", destination_point);
    cfg.Read("gps_truck", gps_truck);
    cfg.Read("minimap_camera", minimap_camera);
    cfg.Read("cam_zoom_point_0", cam_zoom_point_0);
    cfg.Read("cam_zoom_point_1", cam_zoom_point_1);
}

void Minimap::Awake() {
    if (GameObject* d = destination_point.get()) d->SetActive(false);
    if (GameObject* l = line_renderer.get()) l->SetActive(false);
}

void Minimap::NewDestination(float x, float, float z) {
    if (GameObject* d = destination_point.get()) {
        d->SetActive(true);
        d->transform()->SetPosition({x, 1010, z});
    }
    if (GameObject* l = line_renderer.get()) l->SetActive(true);
}

void Minimap::DestroyLine() {
    if (GameObject* d = destination_point.get()) d->SetActive(false);
    if (GameObject* l = line_renderer.get()) l->SetActive(false);
}

void Minimap::ChangeZoom() {
    zoom = zoom == 0 ? 1 : 0;
    if (CamFixed* c = minimap_camera.get()) c->target = zoom == 0 ? cam_zoom_point_0 : cam_zoom_point_1;
}

} // namespace furrow
