#pragma once
// The HUD minimap: a destination marker with a route line from the player's
// vehicle, and two zoom levels.
// Stub of the camera subsystem: destination and zoom are here; the route
// line drawing comes with the minimap work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace furrow {

class CamFixed;
class MainGameplay;

class Minimap : public Behaviour {
public:
    Ref<MainGameplay> main;
    Ref<GameObject> line_renderer;
    Ref<GameObject> destination_point;
    Ref<Transform> gps_truck;
    Ref<Transform> gps_player2;
    Ref<CamFixed> minimap_camera;
    Ref<Transform> cam_zoom_point_0, cam_zoom_point_1;
    Vector3 player_pos{};
    int zoom = 0;

    void NewDestination(float x, float y, float z);
    void DestroyLine();
    void ChangeZoom();

    void Configure(Config& cfg) override;
    void Awake() override;
};

} // namespace furrow
