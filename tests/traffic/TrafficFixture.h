#pragma once
// A small world for traffic tests: a fresh engine, an in-memory store, a
// flat ground, the pool "Traffic" with the game's own templates, the car
// spawner and road graphs laid in code (chains of waypoints).
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/SpawnPool.h"
#include "platform/store/KeyStore.h"
#include "session/FakeSession.h"
#include "session/Session.h"
#include "traffic/AI_Car.h"
#include "traffic/AI_Traffic.h"
#include "traffic/TrafficPool.h"
#include "traffic/Waypoint.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace furrow::test {

// A trigger box on the road's trigger layer, tagged, at `at`.
inline GameObject* RoadTrigger(const std::string& name, const char* tag, Vector3 at, Vector3 size,
                               Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetTag(tag);
    go->SetLayer(22);
    go->transform()->SetPosition(at);
    auto* b = go->AddComponent<BoxCollider>();
    b->SetIsTrigger(true);
    b->SetSize(size);
    return go;
}

class TrafficTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    std::unique_ptr<Engine> engine;
    SpawnPool* pool = nullptr;
    AI_Traffic* spawner = nullptr;
    FakeSession* session = nullptr;
    GameObject* camera = nullptr;

    void SetUp() override {
        KeyStore::ResetInMemory();
        Input::Reset();
        Resources::SetRoot(FURROW_ASSETS_DIR);
        engine = std::make_unique<Engine>();
        Time::fixedDeltaTime = 0.02f;
        GameObject* g = GameObject::Create("Ground");
        g->transform()->SetPosition({0, -1, 0});
        g->AddComponent<BoxCollider>()->SetSize({3000, 2, 3000});
        camera = GameObject::Create("Camera");
    }
    void TearDown() override { engine.reset(); }

    // The pool "Traffic" with the templates named (one copy each to start).
    SpawnPool* Pool(std::vector<std::string> templates, int preload = 1) {
        GameObject* go = GameObject::Create("TrafficPool");
        go->SetActive(false);
        pool = go->AddComponent<SpawnPool>();
        pool->poolName = "Traffic";
        for (auto& t : templates) pool->prefabs.push_back("Traffic/" + t);
        pool->preload = preload;
        go->SetActive(true);
        return pool;
    }
    AI_Traffic* Spawner() {
        GameObject* go = GameObject::Create("AI_Traffic");
        spawner = go->AddComponent<AI_Traffic>();
        spawner->player = camera;
        return spawner;
    }
    // The gameplay controller's narrow face, night or day as asked.
    FakeSession* Main() {
        if (!session) session = GameObject::Create("MainGameplay")->AddComponent<FakeSession>();
        return session;
    }
    // A solid box tagged as a traffic body (or as asked), standing at `at`.
    GameObject* Body(Vector3 at, const char* tag = "Traffic", Vector3 size = {1.8f, 1.4f, 4.4f}) {
        GameObject* go = GameObject::Create(std::string("Body_") + tag);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // A trigger box on the road's trigger layer, tagged, at `at`.
    GameObject* Trigger(const std::string& name, const char* tag, Vector3 at, Vector3 size = {3, 3, 2},
                        Transform* parent = nullptr) {
        return RoadTrigger(name, tag, at, size, parent);
    }
    // The camera (the traffic's centre) stands at `at`.
    void CameraAt(Vector3 at) { camera->transform()->SetPosition(at); }
    int Free(const std::string& t) const { return pool ? pool->Free(t) : 0; }
    Waypoint* Node(const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<Waypoint>();
    }
    // A chain of waypoints through the points, each linked to the next; the
    // last is a dead end unless `loop`.
    std::vector<Waypoint*> Chain(const std::string& name, const std::vector<Vector3>& points, bool loop = false) {
        std::vector<Waypoint*> out;
        for (size_t i = 0; i < points.size(); ++i) out.push_back(Node(name + std::to_string(i), points[i]));
        for (size_t i = 0; i + 1 < out.size(); ++i) out[i]->waypoints_next.emplace_back(out[i + 1]);
        if (loop && !out.empty()) out.back()->waypoints_next.emplace_back(out.front());
        return out;
    }
    static void Link(Waypoint* from, Waypoint* to) { from->waypoints_next.emplace_back(to); }

    // A car of a model on a waypoint through the spawner, facing its successor.
    AI_Car* Car(Waypoint* at, int model = 1) {
        if (!spawner) Spawner();
        return spawner->SpawnModel(*at, model);
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(kDt);
    }
    void TickSeconds(float s) { Tick(static_cast<int>(s / kDt + 0.5f)); }
    static Vector3 Pos(const Component* c) { return c->transform()->position(); }
};

} // namespace furrow::test
