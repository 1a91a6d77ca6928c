// The path follower: modes, waits at the ends, pause and resume, facing the
// way it goes, the game's pause, paths read from content and their errors.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/path/PathFollower.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace furrow;

namespace {

constexpr float kDt = 0.125f;  // exact in binary: the ends are met exactly

class PathTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();

    PathFollower* Follower(std::vector<Vector3> pts, PathFollower::Mode mode, float speed = 1, float wait = 0) {
        GameObject* go = GameObject::Create("Walker");
        go->SetActive(false);
        auto* p = go->AddComponent<PathFollower>();
        p->points = std::move(pts);
        p->mode = mode;
        p->speed = speed;
        p->waitAtEnds = wait;
        go->SetActive(true);
        return p;
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Tick(kDt);
    }
    static Vector3 At(const PathFollower* p) { return p->transform()->position(); }
    static float Yaw(const PathFollower* p) { return p->transform()->eulerAngles().y; }
};

} // namespace

// Three legs of 10 m at 2 m/s: where each mode is after so many seconds.
TEST_F(PathTest, EachModeGoesItsOwnWay) {
    const std::vector<Vector3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    struct Case {
        PathFollower::Mode mode;
        float seconds;
        Vector3 expect;
        bool forward, finished;
    } cases[] = {
        {PathFollower::Mode::Loop, 7.5f, {10, 0, 5}, true, false},       // 15 m: half way along the second leg
        {PathFollower::Mode::Loop, 17.5f, {0, 0, 5}, true, false},       // 35 m: on the closing leg
        {PathFollower::Mode::Loop, 22.5f, {5, 0, 0}, true, false},       // 45 m: round once and on
        {PathFollower::Mode::PingPong, 17.5f, {5, 0, 10}, false, false},  // 35 m: 30 out, 5 back
        {PathFollower::Mode::PingPong, 32.5f, {5, 0, 0}, true, false},    // 65 m: 60 there and back, 5 out
        {PathFollower::Mode::Once, 12.5f, {5, 0, 10}, true, false},
        {PathFollower::Mode::Once, 40, {0, 0, 10}, true, true},           // stays on the last point
    };
    for (const Case& c : cases) {
        PathFollower* p = Follower(square, c.mode, 2);
        Tick(static_cast<int>(c.seconds / kDt + 0.5f));
        EXPECT_NEAR(At(p).x, c.expect.x, 1e-3f) << static_cast<int>(c.mode) << " after " << c.seconds;
        EXPECT_NEAR(At(p).z, c.expect.z, 1e-3f) << static_cast<int>(c.mode) << " after " << c.seconds;
        EXPECT_EQ(p->goingForward(), c.forward);
        EXPECT_EQ(p->finished(), c.finished);
        Destroy(p->gameObject());
        Tick();
    }
}

// It stands at each end for the wait, then goes on with what is left of
// the frame; a loop waits at its first point.
TEST_F(PathTest, WaitsAtTheEnds) {
    PathFollower* p = Follower({{0, 0, 0}, {0, 0, 10}}, PathFollower::Mode::PingPong, 2, 3);
    Tick();
    EXPECT_TRUE(p->waiting()) << "a wait at the start too";
    Tick(23);  // 3 s of waiting
    EXPECT_NEAR(At(p).z, 0, 1e-3f);
    Tick(40);  // 5 s: at the far end
    EXPECT_NEAR(At(p).z, 10, 1e-3f);
    EXPECT_TRUE(p->waiting());
    Tick(16);
    EXPECT_NEAR(At(p).z, 10, 1e-3f) << "still waiting 2 s in";
    Tick(12);  // 1 s more wait, 0.5 s back
    EXPECT_NEAR(At(p).z, 9, 1e-3f);
    EXPECT_FALSE(p->goingForward());

    PathFollower* loop = Follower({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, PathFollower::Mode::Loop, 4, 1);
    Tick(8);   // the first wait
    Tick(32);  // 16 m: round once, standing at the first point again
    EXPECT_NEAR(At(loop).x, 0, 1e-3f);
    EXPECT_NEAR(At(loop).z, 0, 1e-3f);
    EXPECT_TRUE(loop->waiting());
}

// Paused, it stands where it is and picks up from there; the game's pause
// (time scale 0) holds it too. Restart puts it back on the first point.
TEST_F(PathTest, PausesAndResumes) {
    PathFollower* p = Follower({{0, 0, 0}, {0, 0, 20}}, PathFollower::Mode::PingPong, 1);
    Tick(40);
    EXPECT_NEAR(At(p).z, 5, 1e-3f);
    p->Pause();
    Tick(40);
    EXPECT_NEAR(At(p).z, 5, 1e-3f);
    EXPECT_TRUE(p->paused());
    p->Resume();
    Tick(24);
    EXPECT_NEAR(At(p).z, 8, 1e-3f);
    Time::timeScale = 0;
    Tick(24);
    Time::timeScale = 1;
    EXPECT_NEAR(At(p).z, 8, 1e-3f) << "the game's pause stops it";
    p->Pause();
    p->Restart();
    EXPECT_FALSE(p->paused());
    EXPECT_NEAR(At(p).z, 0, 1e-3f);
    Tick(8);
    EXPECT_NEAR(At(p).z, 1, 1e-3f);
}

// It turns toward the way it goes at its turn speed, about the vertical
// only (a leg that climbs does not tip it), and not at all with faceAlong off.
TEST_F(PathTest, FacesTheWayItGoes) {
    PathFollower* p = Follower({{0, 0, 0}, {10, 2, 0}, {10, 2, 10}}, PathFollower::Mode::PingPong, 1);
    p->turnSpeed = 90;
    Tick();
    EXPECT_NEAR(Yaw(p), 90, 0.5f) << "placed facing the first leg";
    EXPECT_NEAR(p->transform()->eulerAngles().x, 0, 0.01f);
    Tick(84);  // onto the second leg (north) in frame 82: four frames of turning at 90 per second
    EXPECT_NEAR(Yaw(p), 45, 0.5f);
    Tick(4);
    EXPECT_NEAR(Yaw(p), 0, 0.5f);
    PathFollower* still = Follower({{0, 0, 0}, {10, 0, 0}}, PathFollower::Mode::Loop, 1);
    still->points.push_back({5, 0, 5});
    still->faceAlong = false;
    const float yaw = Yaw(still);
    Tick(16);
    EXPECT_NEAR(Yaw(still), yaw, 1e-3f);
}

// A path whose points all stand on one spot does not hang the frame.
TEST_F(PathTest, APathOfNoLengthStaysPut) {
    PathFollower* p = Follower({{3, 0, 3}, {3, 0, 3}, {3, 0, 3}}, PathFollower::Mode::Loop, 5);
    Tick(10);
    EXPECT_NEAR(At(p).x, 3, 1e-4f);
    EXPECT_NEAR(At(p).z, 3, 1e-4f);
}

// From content: the points or the waypoints' places, the mode by name;
// too few points, a negative speed or an unknown mode do not load.
TEST_F(PathTest, ReadFromContent) {
    auto build = [](const std::string& comp, std::string& error) {
        std::vector<GameObject*> roots;
        auto doc = nlohmann::json::parse(R"({"objects": [
            {"name": "P0", "position": [0, 0, 0]}, {"name": "P1", "position": [0, 0, 6]},
            {"name": "P2", "position": [6, 0, 6]},
            {"name": "Walker", "components": [)" + comp + R"(]}]})");
        if (!SceneLoader::BuildScene(doc, "test", roots, error)) return static_cast<GameObject*>(nullptr);
        for (GameObject* r : roots) Engine::Get().Activate(r);
        return roots.back();
    };
    std::string error;
    GameObject* w = build(R"({"type": "PathFollower", "waypoints": ["P0", "P1", "P2"], "mode": "once", "speed": 3})",
                          error);
    ASSERT_NE(w, nullptr) << error;
    Tick(24);
    EXPECT_NEAR(w->transform()->position().x, 3, 1e-3f);
    EXPECT_NEAR(w->transform()->position().z, 6, 1e-3f);

    GameObject* paused = build(
        R"({"type": "PathFollower", "points": [[1, 0, 1], [1, 0, 9]], "startPaused": true})", error);
    ASSERT_NE(paused, nullptr) << error;
    Tick(8);
    EXPECT_NEAR(paused->transform()->position().z, 1, 1e-3f) << "placed on its start, standing";

    for (const char* bad : {R"({"type": "PathFollower", "points": [[0, 0, 0]]})",
                            R"({"type": "PathFollower", "points": [[0, 0, 0], [1, 0, 0]], "mode": "loop"})",
                            R"({"type": "PathFollower", "points": [[0, 0, 0], [1, 0, 0]], "speed": -1})",
                            R"({"type": "PathFollower", "points": [[0, 0, 0], [1, 0, 0]], "mode": "zigzag"})"}) {
        error.clear();
        EXPECT_EQ(build(bad, error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
