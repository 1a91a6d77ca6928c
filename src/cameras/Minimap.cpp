/*
 * Keeps the minimap's markers and route line in step with the game once a frame, and projects the
 * same scene into plain numbers for a HUD. The destination marker's active flag is the only record
 * that a destination is set: NewDestination and DestroyLine flip it, and LateUpdate follows it to
 * switch the line and place both ends. BuildView changes nothing in the scene, but it relies on
 * the start point and line state that the last LateUpdate left behind.
 */
#include "cameras/Minimap.h"
#include "cameras/CamFixed.h"
#include "cameras/RouteLine.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "fieldwork/MinimapFarm.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/scene/Camera.h"
#include "session/Session.h"
#include "vehicles/Vehicle.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(Minimap)

void Minimap::Configure(Config& cfg) {
    cfg.Read("main", main);
    cfg.Read("line_renderer", line_renderer);
    cfg.Read("destination_point", destination_point);
    cfg.Read("gps_truck", gps_truck);
    cfg.Read("gps_player2", gps_player2);
    cfg.Read("minimap_camera", minimap_camera);
    cfg.Read("cam_zoom_point_0", cam_zoom_point_0);
    cfg.Read("cam_zoom_point_1", cam_zoom_point_1);
}

void Minimap::Awake() {
    if (GameObject* d = destination_point.get()) d->SetActive(false);
    if (RouteLine* l = line_renderer.get()) l->SetEnabled(false);
}

void Minimap::NewDestination(float x, float, float z) {
    GameObject* d = destination_point.get();
    if (!d) return;
    d->SetActive(true);
    d->transform()->SetPosition({x, kDestinationHeight, z});
    // The line is not switched on here: LateUpdate does that in the same pass that sets both ends,
    // so it never shows between old points.
    if (RouteLine* l = line_renderer.get()) l->sortingOrder = -1;
}

void Minimap::DestroyLine() {
    if (GameObject* d = destination_point.get()) d->SetActive(false);
    if (RouteLine* l = line_renderer.get()) l->SetEnabled(false);
}

// The first call goes to point 1. Until then the camera keeps whatever target it already had,
// because zoom 0 is not applied at start-up.
void Minimap::ChangeZoom() {
    zoom = zoom == 0 ? 1 : 0;
    if (CamFixed* c = minimap_camera.get()) c->target = zoom == 0 ? cam_zoom_point_0 : cam_zoom_point_1;
}

bool Minimap::hasDestination() const {
    GameObject* d = destination_point.get();
    return d && d->activeSelf();
}

void Minimap::LateUpdate() {
    if (Transform* p2 = gps_player2.get()) {
        // A second marker found by name in the branch below is placed from the following frame on.
        if (Transform* truck = gps_truck.get()) p2->SetPositionAndRotation(truck->position(), truck->rotation());
    } else if (GameObject* g = GameObject::Find(kPlayer2Name)) {
        // The optional marker, until it turns up (the engine finds a name
        // without walking the scene).
        gps_player2 = g->transform();
    }

    RouteLine* line = line_renderer.get();
    if (hasDestination()) {
        if (line && !line->enabled()) line->SetEnabled(true);
        Session* m = main.get();
        // With no current vehicle the route keeps starting from the last known position. The fixed
        // height keeps the line at marker level whatever the ground height.
        if (const Vehicle* v = m ? m->CurrentVehicle() : nullptr) {
            Vector3 vp = v->transform()->position();
            player_pos = {vp.x, kRouteStartHeight, vp.z};
        }
        if (line) {
            line->SetPosition(0, player_pos);
            line->SetPosition(1, destination_point->transform()->position());
        }
    } else if (line && line->enabled()) {
        line->SetEnabled(false);
    }
}

// ---- The minimap as data ----

Camera* Minimap::camera() const {
    CamFixed* c = minimap_camera.get();
    return c ? c->GetComponent<Camera>() : nullptr;
}

Vector2 Minimap::ToMinimap(const Vector3& world) const {
    Camera* c = camera();
    if (!c) return {};
    Vector3 v = c->WorldToViewportPoint(world);
    return {v.x, v.y};
}

// Points exactly on an edge count as inside.
bool Minimap::Inside(const Vector2& p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; }

// Narrows the part of the segment kept, t0 to t1, edge by edge. From (0.5, 0.5) to (1.5, 0.5) the
// left edge gives t = -0.5, so t0 stays 0, and the right edge gives t = 0.5, so t1 becomes 0.5 and
// b ends at (1, 0.5). When it returns false, a and b are unchanged.
bool Minimap::ClipToMinimap(Vector2& a, Vector2& b) {
    const Vector2 d = b - a;
    float t0 = 0, t1 = 1;
    // Each edge as p * t <= q.
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x, 1 - a.x, a.y, 1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;  // parallel to this edge and beyond it
            continue;
        }
        float t = q[i] / p[i];
        // A negative p means the segment is heading inwards across this edge, so it can only raise
        // the start; a positive p heads outwards and can only lower the end.
        if (p[i] < 0) t0 = Mathf::Max(t0, t);
        else t1 = Mathf::Min(t1, t);
        if (t0 > t1) return false;
    }
    // Both new ends are measured from the old start, so it is saved before a is overwritten.
    const Vector2 start = a;
    a = start + d * t0;
    b = start + d * t1;
    return true;
}

void Minimap::BuildView(View& out) const {
    out.fields.clear();
    Camera* c = camera();
    out.valid = c != nullptr;
    // Only the flags are reset. The destination and route points may hold values from an earlier
    // call, so read them only when their flag is set.
    out.has_destination = out.destination_on_edge = out.route_visible = false;
    if (!c) return;

    if (Transform* truck = gps_truck.get()) {
        Vector3 p = truck->position();
        out.vehicle = ToMinimap(p);
        // Viewport coordinates run 0..1 on both axes whatever the view's shape, so the direction
        // is scaled back to pixels before the angle is taken. On a 200 x 100 view an offset of
        // (0.1, 0.1) becomes (20, 10), which is about 63 degrees, not 45. Passing x first makes up
        // 0 and right 90.
        Vector2 ahead = ToMinimap(p + truck->forward() * 10.0f) - out.vehicle;
        out.vehicle_heading = std::atan2(ahead.x * static_cast<float>(c->pixelWidth()),
                                         ahead.y * static_cast<float>(c->pixelHeight())) * Mathf::Rad2Deg;
    }

    if (hasDestination()) {
        out.has_destination = true;
        Vector2 dest = ToMinimap(destination_point->transform()->position());
        out.destination = dest;
        // Clipping works on copies, because the test below needs the destination where it really
        // is.
        Vector2 a = ToMinimap(player_pos), b = dest;
        bool crosses = ClipToMinimap(a, b);
        RouteLine* line = line_renderer.get();
        if (crosses && line && line->enabled()) {
            out.route_visible = true;
            out.route_from = a;
            out.route_to = b;
        }
        if (!Inside(dest)) {
            // If the route misses the minimap, a destination at (1.4, 0.3) is pinned to (1, 0.3).
            out.destination_on_edge = true;
            // Where the route leaves the minimap, or the nearest edge point.
            out.destination = crosses ? b : Vector2{Mathf::Clamp01(dest.x), Mathf::Clamp01(dest.y)};
        }
    }

    const Session* m = main.get();
    const Map* map = m ? m->CurrentMap() : nullptr;
    if (!map) return;
    for (const Ref<Farm>& fr : map->farms) {
        const Farm* f = fr.get();
        const MinimapFarm* mf = f ? f->minimap_farm.get() : nullptr;
        // Farms without a marker are skipped, so an index into this list is not an index into the
        // map's farms. Markers outside the view are still listed, with inside false.
        if (!mf) continue;
        FieldMarker fm;
        fm.point = ToMinimap(mf->transform()->position());
        fm.state = mf->state;
        fm.variant = MinimapFarm::VariantOf(mf->state);
        fm.locked = mf->isLocked();
        fm.inside = Inside(fm.point);
        out.fields.push_back(fm);
    }
}

} // namespace furrow
