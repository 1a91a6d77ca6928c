/*
 * Checks the HUD minimap from the route and destination calls down to the View that BuildView
 * fills in minimap coordinates. The vehicle's transform gives the start of the route, while the
 * separate gps_truck marker gives the point and heading of the vehicle symbol. NewDestination and
 * ChangeZoom take effect in two steps: markers and targets change at once, the route line and the
 * map camera follow with the next Tick. Later tests cover clipping a segment to the unit square
 * and the status looks of a field marker without the minimap scene.
 */
#include "cameras/CamFixed.h"
#include "cameras/Minimap.h"
#include "cameras/RouteLine.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "fieldwork/MinimapFarm.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/RenderTexture.h"
#include "vehicles/Vehicle.h"
#include <gtest/gtest.h>

using namespace furrow;

namespace {

void ExpectNear(Vector2 got, Vector2 want, const char* what) {
    // In a view 200 m across this tolerance is 2 cm on the ground.
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

// The minimap of the HUD: a square top-down view 200 m across, centred
// above the world origin, so that minimap (u, v) = (0.5 + x / 200, 0.5 + z / 200).
struct MinimapRig : ::testing::Test {
    Engine engine;
    GameObject* holder = nullptr;
    MainGameplay* main = nullptr;
    Vehicle* vehicle = nullptr;
    Map* map = nullptr;
    Minimap* minimap = nullptr;
    GameObject* destination = nullptr;
    RouteLine* line = nullptr;
    MeshRenderer* lineRenderer = nullptr;
    Transform* truck = nullptr;
    CamFixed* mapCam = nullptr;
    Transform *zoom0 = nullptr, *zoom1 = nullptr;

    void SetUp() override {
        holder = GameObject::Create("parked");
        holder->SetActive(false);
        main = holder->AddComponent<MainGameplay>();
        vehicle = GameObject::Create("tractor", holder->transform())->AddComponent<Vehicle>();
        main->vehicles.push_back(vehicle);
        map = holder->AddComponent<Map>();
        main->map = map;

        destination = GameObject::Create("destination");
        GameObject* lineObj = GameObject::Create("route_line");
        lineRenderer = lineObj->AddComponent<MeshRenderer>();
        line = lineObj->AddComponent<RouteLine>();
        truck = GameObject::Create("gps_truck")->transform();
        truck->SetPosition({0, 1005, 0});

        zoom0 = GameObject::Create("zoom0")->transform();
        // A pitch of 90 looks straight down with world +z at the top of the picture, so v grows
        // with z.
        zoom0->SetPositionAndRotation({0, 1100, 0}, Quaternion::Euler(90, 0, 0));
        zoom1 = GameObject::Create("zoom1")->transform();
        zoom1->SetPositionAndRotation({0, 1300, 0}, Quaternion::Euler(90, 0, 0));
        GameObject* camObj = GameObject::Create("minimap_camera");
        Camera* cam = camObj->AddComponent<Camera>();
        cam->orthographic = true;
        // The orthographic size is half the height, so 100 covers 200 m; the square target texture
        // makes the width the same.
        cam->orthographicSize = 100;
        cam->SetTargetTexture(RenderTexture::Create(256, 256));
        mapCam = camObj->AddComponent<CamFixed>();
        mapCam->target = zoom0;

        GameObject* mm = GameObject::Create("minimap");
        // Kept inactive until its references are set, so that they are in place when it wakes.
        mm->SetActive(false);
        minimap = mm->AddComponent<Minimap>();
        minimap->main = main;
        minimap->destination_point = destination;
        minimap->line_renderer = line;
        minimap->gps_truck = truck;
        minimap->minimap_camera = mapCam;
        minimap->cam_zoom_point_0 = zoom0;
        minimap->cam_zoom_point_1 = zoom1;
        mm->SetActive(true);
        // One frame lets the map camera move to its target zoom0 before a test builds a view.
        Tick();
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60);
    }
    // Adds a field whose marker stands at a world position, with the lock sign shown or hidden.
    // The order of calls is the order in the map's list, and so the index into View::fields.
    MinimapFarm* AddField(Vector3 markerPos, int status, bool locked) {
        GameObject* f = GameObject::Create("farm", holder->transform());
        Farm* farm = f->AddComponent<Farm>();
        GameObject* marker = GameObject::Create("marker", f->transform());
        marker->transform()->SetPosition(markerPos);
        MinimapFarm* mf = marker->AddComponent<MinimapFarm>();
        mf->locked = GameObject::Create("lock", marker->transform());
        mf->locked->SetActive(locked);
        mf->ChangeState(status);
        farm->minimap_farm = mf;
        map->farms.push_back(farm);
        return mf;
    }
};

} // namespace

TEST_F(MinimapRig, StartsWithoutDestination) {
    EXPECT_FALSE(destination->activeSelf());
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(lineRenderer->enabled());
    EXPECT_FALSE(minimap->hasDestination());
}

TEST_F(MinimapRig, ChangeZoomTwiceReturnsToTheFirstMount) {
    minimap->ChangeZoom();
    EXPECT_EQ(minimap->zoom, 1);
    // The target changes at once, but the camera's position is compared only after a frame has
    // moved it there.
    EXPECT_EQ(mapCam->target.get(), zoom1);
    Tick();
    EXPECT_EQ(mapCam->transform()->position(), zoom1->position());
    minimap->ChangeZoom();
    EXPECT_EQ(minimap->zoom, 0);
    EXPECT_EQ(mapCam->target.get(), zoom0);
    Tick();
    EXPECT_EQ(mapCam->transform()->position(), zoom0->position());
}

TEST_F(MinimapRig, RouteLineFollowsTheVehicleToTheDestination) {
    // The height of 3.5 is not carried over: the line starts at 1003 above the vehicle's x and z.
    vehicle->transform()->SetPosition({12, 3.5f, -7});
    minimap->NewDestination(40, 2, 80);
    EXPECT_TRUE(destination->activeSelf());
    EXPECT_EQ(destination->transform()->position(), Vector3(40, 1010, 80)) << "the given height is ignored";
    EXPECT_EQ(line->sortingOrder, -1);
    EXPECT_FALSE(line->enabled()) << "the line comes with the next frame";

    Tick();
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(lineRenderer->enabled());
    EXPECT_EQ(minimap->player_pos, Vector3(12, 1003, -7));
    EXPECT_EQ(line->GetPosition(0), Vector3(12, 1003, -7));
    EXPECT_EQ(line->GetPosition(1), Vector3(40, 1010, 80));

    vehicle->transform()->SetPosition({20, 0, 0});
    minimap->NewDestination(-5, 0, 5);  // a new destination moves the marker
    Tick();
    EXPECT_EQ(line->GetPosition(0), Vector3(20, 1003, 0));
    EXPECT_EQ(line->GetPosition(1), Vector3(-5, 1010, 5));

    minimap->DestroyLine();
    EXPECT_FALSE(destination->activeSelf());
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(lineRenderer->enabled());
    // A further frame shows that the update does not switch the line on again without a
    // destination.
    Tick();
    EXPECT_FALSE(line->enabled());
}

TEST_F(MinimapRig, LineIsDrawnAsABoxBetweenItsPoints) {
    line->SetPosition(0, {0, 1003, 0});
    // Offsets of 30 and 40 make a length of 50, so the direction is (0.6, 0.8) and the centre lies
    // halfway. The z scale carries the length and the x scale the width.
    line->SetPosition(1, {30, 1003, 40});
    Transform* t = line->transform();
    EXPECT_EQ(t->position(), Vector3(15, 1003, 20));
    EXPECT_NEAR(t->localScale().z, 50, 1e-4f);
    EXPECT_FLOAT_EQ(t->localScale().x, line->width);
    Vector3 along = t->forward();
    EXPECT_NEAR(along.x, 0.6f, 1e-5f);
    EXPECT_NEAR(along.z, 0.8f, 1e-5f);
}

TEST_F(MinimapRig, SecondPlayerMarkerIsFoundAndFollowsTheTruck) {
    // Created after the minimap has started, so only a repeated search can find it; 70 frames are
    // about 1.17 seconds.
    Transform* p2 = GameObject::Create("gps_player2")->transform();
    truck->SetPositionAndRotation({7, 1005, 9}, Quaternion::Euler(0, 45, 0));
    Tick(70);  // within the next search
    EXPECT_EQ(minimap->gps_player2.get(), p2);
    EXPECT_EQ(p2->position(), Vector3(7, 1005, 9));
    EXPECT_NEAR(p2->eulerAngles().y, 45, 1e-3f);
}

TEST_F(MinimapRig, ViewMapsWorldPointsIntoMinimapCoordinates) {
    truck->SetPositionAndRotation({50, 1005, -20}, Quaternion::Euler(0, 90, 0));
    Minimap::View v;
    minimap->BuildView(v);
    ASSERT_TRUE(v.valid);
    // The marker's x and z give 0.5 + 50 / 200 = 0.75 and 0.5 - 20 / 200 = 0.4.
    ExpectNear(v.vehicle, {0.75f, 0.4f}, "vehicle");
    EXPECT_NEAR(v.vehicle_heading, 90, 1e-2f) << "heading east points right";
    EXPECT_FALSE(v.has_destination);
    EXPECT_FALSE(v.route_visible);
    // The map camera turned with the player: the marker's heading is relative to it.
    zoom0->SetRotation(Quaternion::Euler(90, 90, 0));
    Tick();
    minimap->BuildView(v);
    EXPECT_NEAR(v.vehicle_heading, 0, 1e-2f);
}

TEST_F(MinimapRig, DestinationOnTheMapIsWhereItIs) {
    vehicle->transform()->SetPosition({0, 0, 0});
    minimap->NewDestination(40, 0, 60);
    Minimap::View v;
    minimap->BuildView(v);
    EXPECT_TRUE(v.has_destination);
    EXPECT_FALSE(v.route_visible) << "the line is not on yet in this frame";
    Tick();
    minimap->BuildView(v);
    ExpectNear(v.destination, {0.7f, 0.8f}, "destination");
    EXPECT_FALSE(v.destination_on_edge);
    ASSERT_TRUE(v.route_visible);
    ExpectNear(v.route_from, {0.5f, 0.5f}, "route start");
    ExpectNear(v.route_to, {0.7f, 0.8f}, "route end");
}

TEST_F(MinimapRig, DestinationOffTheMapIsPinnedWhereTheRouteLeaves) {
    vehicle->transform()->SetPosition({0, 0, 0});
    // From (0.5, 0.5) the route runs by (2, 1) and meets u = 1 after a quarter of its length,
    // where v = 0.5 + 0.25 = 0.75. The pinned marker keeps the direction of the route; clamping
    // each coordinate alone would give (1, 1).
    minimap->NewDestination(400, 0, 200);  // (2.5, 1.5): off the right edge
    Tick();
    Minimap::View v;
    minimap->BuildView(v);
    EXPECT_TRUE(v.destination_on_edge);
    ExpectNear(v.destination, {1.0f, 0.75f}, "pinned destination");
    ASSERT_TRUE(v.route_visible);
    ExpectNear(v.route_from, {0.5f, 0.5f}, "route start");
    ExpectNear(v.route_to, {1.0f, 0.75f}, "route end at the edge");

    // Vehicle and destination both off the map on the same side: no route
    // on the minimap, the destination at the nearest edge point.
    vehicle->transform()->SetPosition({300, 0, 0});
    // The route runs from (2, 0.5) to (3, -2), outside throughout, so there is no exit point to
    // pin to and each coordinate is clamped: (1, 0).
    minimap->NewDestination(500, 0, -500);
    Tick();
    minimap->BuildView(v);
    EXPECT_FALSE(v.route_visible);
    EXPECT_TRUE(v.destination_on_edge);
    ExpectNear(v.destination, {1.0f, 0.0f}, "corner");
}

TEST_F(MinimapRig, FieldMarkersByStatusAndLock) {
    AddField({-50, 1004, 50}, 3, true);
    // At u = 3 this field lies off the map; it stays in the list with inside false, so the indices
    // still match the farms.
    AddField({500, 1004, 0}, 4, false);
    MinimapFarm* third = AddField({0, 1004, -90}, 0, true);
    third->Unlock();
    third->ChangeState(1);
    Minimap::View v;
    minimap->BuildView(v);
    ASSERT_EQ(v.fields.size(), 3u);
    ExpectNear(v.fields[0].point, {0.25f, 0.75f}, "field 0");
    EXPECT_EQ(v.fields[0].state, 3);
    EXPECT_EQ(v.fields[0].variant, 2);
    EXPECT_TRUE(v.fields[0].locked);
    EXPECT_TRUE(v.fields[0].inside);
    EXPECT_EQ(v.fields[1].variant, 3);
    EXPECT_FALSE(v.fields[1].inside);
    EXPECT_FALSE(v.fields[2].locked);
    EXPECT_EQ(v.fields[2].variant, 1);

    // Built again into the same view: the list is replaced, not appended to.
    minimap->BuildView(v);
    EXPECT_EQ(v.fields.size(), 3u);
}

TEST(MinimapClip, SegmentsAgainstTheMinimapSquare) {
    struct Case { Vector2 a, b; bool visible; Vector2 wantA, wantB; };
    // In the corner case both coordinates lie within 0 to 1 at some point, but not together: v is
    // below 0 from about 0.29 of the way, and u reaches 0 only at about 0.71. Testing each axis
    // alone would accept it.
    const Case cases[] = {
        {{0.2f, 0.2f}, {0.8f, 0.6f}, true, {0.2f, 0.2f}, {0.8f, 0.6f}},   // inside
        {{0.5f, 0.5f}, {1.5f, 0.5f}, true, {0.5f, 0.5f}, {1.0f, 0.5f}},   // leaves on the right
        {{-1, 0.5f}, {2, 0.5f}, true, {0, 0.5f}, {1, 0.5f}},              // crosses the whole map
        {{0.5f, -1}, {0.5f, -0.1f}, false, {}, {}},                       // below, along the way
        {{1.2f, 0}, {1.2f, 1}, false, {}, {}},                            // parallel, outside
        {{-0.5f, 0.2f}, {0.2f, -0.5f}, false, {}, {}},                    // passes the corner outside
        {{0.3f, 0.3f}, {0.3f, 0.3f}, true, {0.3f, 0.3f}, {0.3f, 0.3f}},  // a point
    };
    for (const Case& c : cases) {
        // ClipToMinimap moves the ends in place, so copies are passed and the case stays intact
        // for the message.
        Vector2 a = c.a, b = c.b;
        bool got = Minimap::ClipToMinimap(a, b);
        EXPECT_EQ(got, c.visible) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
        if (got && c.visible) {
            ExpectNear(a, c.wantA, "start");
            ExpectNear(b, c.wantB, "end");
        }
    }
}

TEST(MinimapFarmMarker, ShowsOneLookByStatus) {
    Engine engine;
    MinimapFarm* m = GameObject::Create("marker")->AddComponent<MinimapFarm>();
    GameObject* looks[4];
    for (int i = 0; i < 4; ++i) looks[i] = GameObject::Create("status" + std::to_string(i), m->transform());
    m->status0 = looks[0];
    m->status1 = looks[1];
    m->status2 = looks[2];
    m->status3 = looks[3];
    // Statuses 0 to 4 share four looks, as 2 and 3 both show status2. The cases must run in this
    // order on one marker, or the last two would find another look.
    struct Case { int status, shown; };
    // 5 and -1 store the status and leave the look of the 4 before them.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{5, 3}, Case{-1, 3}}) {
        m->ChangeState(c.status);
        EXPECT_EQ(m->state, c.status);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(looks[i]->activeSelf(), i == c.shown) << "status " << c.status << ", look " << i;
    }
    // The lock sign is created active and reads as locked; Unlock hides the object.
    m->locked = GameObject::Create("lock", m->transform());
    EXPECT_TRUE(m->isLocked());
    m->Unlock();
    EXPECT_FALSE(m->isLocked());
    EXPECT_FALSE(m->locked->activeSelf());
}
