#pragma once
// The HUD minimap. A top-down camera (a CamFixed view) follows a mount point
// above the player's marker and draws the marker layer, where everything of
// the minimap lives on a high plane above the scenery: the vehicle and
// implement icons (1005), the field markers, the destination marker (1010)
// and the straight route line from the vehicle to it (starting at 1003).
// Two zoom levels switch the camera between two mount points.
//
// For the HUD (edge arrows, labels) and for tests, BuildView gives the same
// picture as data in minimap coordinates: 0..1 across the minimap camera's
// view, x to the right and y up, with the route clipped to the minimap and a
// destination beyond its edge pinned to the edge where the route leaves.
//
// Configured fields: "main", "line_renderer", "destination_point",
// "gps_truck", "gps_player2", "minimap_camera", "cam_zoom_point_0",
// "cam_zoom_point_1".
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include <vector>

namespace furrow {

class Camera;
class CamFixed;
class Session;
class RouteLine;

class Minimap : public Behaviour {
public:
    Ref<Session> main;
    Ref<RouteLine> line_renderer;          // the route line (two points)
    Ref<GameObject> destination_point;     // active while a destination is set
    Ref<Transform> gps_truck;              // the player's marker
    Ref<Transform> gps_player2;            // optional second player marker
    Ref<CamFixed> minimap_camera;
    Ref<Transform> cam_zoom_point_0, cam_zoom_point_1;
    Vector3 player_pos{};                  // the route's start point of the last frame
    int zoom = 0;

    static constexpr float kDestinationHeight = 1010;
    static constexpr float kRouteStartHeight = 1003;
    static constexpr const char* kPlayer2Name = "gps_player2";

    // Shows the destination marker at (x, 1010, z); the route line follows
    // from the next frame. A new destination simply moves the marker.
    void NewDestination(float x, float y, float z);
    // No destination: marker hidden, route line off.
    void DestroyLine();
    // Toggles between the two zoom levels.
    void ChangeZoom();
    bool hasDestination() const;

    // ---- The minimap as data ----
    struct FieldMarker {
        Vector2 point;     // minimap coordinates
        int state = 0;     // field status shown
        int variant = -1;  // look shown (MinimapFarm::VariantOf)
        bool locked = false;
        bool inside = false;  // within the minimap
    };
    struct View {
        bool valid = false;  // a minimap camera exists; nothing else is set without one
        Vector2 vehicle;     // the player's marker
        float vehicle_heading = 0;  // degrees clockwise from the minimap's up
        bool has_destination = false;
        Vector2 destination;        // pinned to the edge when outside
        bool destination_on_edge = false;
        bool route_visible = false;  // the route line is on and crosses the minimap
        Vector2 route_from, route_to;
        std::vector<FieldMarker> fields;  // the map's fields in field-id order
    };
    // The camera the minimap is drawn with, or null.
    Camera* camera() const;
    // A world point in minimap coordinates (needs a camera; zero without).
    Vector2 ToMinimap(const Vector3& world) const;
    // Fills `out` (its field list keeps its storage from call to call).
    void BuildView(View& out) const;
    // Clips the segment a-b to the minimap square [0, 1] x [0, 1]; false when
    // none of it lies inside.
    static bool ClipToMinimap(Vector2& a, Vector2& b);
    static bool Inside(const Vector2& p);

    void Configure(Config& cfg) override;
    void Awake() override;
    void LateUpdate() override;
};

} // namespace furrow
