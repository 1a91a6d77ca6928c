#pragma once
// A small world for vehicle tests: a fresh engine, an in-memory store, a flat
// ground and the game's own vehicle prefabs from assets/.
#include "fieldwork/Trailer.h"
#include "gameplay/MainGameplay.h"
#include "menus/FlyPanel.h"
#include "platform/ui/UILabel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyStore.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "save/Level.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace furrow::test {

class VehicleTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    std::unique_ptr<Engine> engine;

    void SetUp() override {
        KeyStore::ResetInMemory();
        Input::Reset();
        Resources::SetRoot(FURROW_ASSETS_DIR);
        engine = std::make_unique<Engine>();
    }
    void TearDown() override { engine.reset(); }

    // A flat, solid ground 2 km across with its top at y = 0.
    GameObject* Ground(const char* material = nullptr) {
        GameObject* g = GameObject::Create("Ground");
        g->transform()->SetPosition({0, -1, 0});
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize({2000, 2, 2000});
        if (material) box->SetSharedMaterial(PhysicMaterial::Get(material));
        return g;
    }

    // A roster vehicle from its prefab, standing at `at` facing `yaw`.
    Vehicle* Spawn(const std::string& name, Vector3 at = {0, 0.05f, 0}, float yaw = 0) {
        const Prefab* p = Resources::Load("Vehicles/" + name);
        EXPECT_NE(p, nullptr) << name;
        if (!p) return nullptr;
        GameObject* go = Instantiate(p, at, Quaternion::Euler(0, yaw, 0));
        EXPECT_NE(go, nullptr) << name;
        return go ? go->GetComponent<Vehicle>() : nullptr;
    }

    // A trailer-like machine: a Trailer with an id and a body, not hitched.
    Trailer* Machine(int id, Vector3 at = {50, 0, 50}) {
        GameObject* go = GameObject::Create("Machine" + std::to_string(id));
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        Trailer* t = go->AddComponent<Trailer>();
        t->trailer_id = id;
        return t;
    }

    // The gameplay controller without its scene: an object that never comes
    // alive (so it opens no game), with the panels and label vehicles use.
    MainGameplay* Main(std::vector<Vehicle*> roster, int driven = 0) {
        GameObject* go = GameObject::Create("MainGameplayStandIn");
        go->SetActive(false);
        MainGameplay* m = go->AddComponent<MainGameplay>();
        auto panel = [&](const char* name) {
            GameObject* p = GameObject::Create(name);
            return Ref<FlyPanel>(p->AddComponent<FlyPanel>());
        };
        m->Panel_UnlockCurrentFarm = panel("Panel_UnlockCurrentFarm");
        m->Panel_WoodHays = panel("Panel_WoodHays");
        m->Panel_Fuel_0 = panel("Panel_Fuel_0");
        m->Panel_Fuel_1 = panel("Panel_Fuel_1");
        m->Panel_Animals = panel("Panel_Animals");
        for (int i = 0; i <= 12; ++i) m->Panels_Tutorial.push_back(panel(("Tutorial" + std::to_string(i)).c_str()));
        m->hud.val_unlock_farm_price = GameObject::Create("Price")->AddComponent<UILabel>();
        for (Vehicle* v : roster) {
            m->vehicles.emplace_back(v);
            v->main = m;
        }
        m->currVehicle = driven;
        return m;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(kDt);
    }
    void TickSeconds(float s) { Tick(static_cast<int>(s / kDt + 0.5f)); }

    static VehicleController& Adapter(Vehicle& v) { return *v.vehicleController; }
    static Drivetrain& Gearbox(Vehicle& v) { return *v.vehicleController->drivetrain(); }
    static float ForwardSpeed(Vehicle& v) {
        return Vector3::Dot(v.rigidbody->velocity(), v.transform()->forward());
    }
};

} // namespace furrow::test
