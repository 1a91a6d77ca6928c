// The shipped gameplay scene at every quality tier: the main camera drops a
// far vehicle as a whole. Its exterior model and its wheel models sit on
// layers the camera draws with one cull distance, in the exterior view and
// again after the cab view has come and gone.
#include "cameras/CameraController.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleCameras.h"
#include "vehicles/VehicleWheel.h"
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace furrow;

namespace {

// Layers of the drawn parts (objects with a mesh renderer) under `root`.
void DrawnLayers(GameObject* root, std::set<int>& out) {
    if (!root) return;
    if (root->GetComponent<MeshRenderer>()) out.insert(root->layer());
    for (size_t i = 0, n = root->childCount(); i < n; ++i) DrawnLayers(root->child(i), out);
}

struct VehicleCull : ::testing::Test {
    void SetUp() override {
        KeyStore::ResetInMemory();
        KeyStore::SetInt("tutorial", 12);
        ASSERT_TRUE(engine.LoadScene("Gameplay"));
        GameObject* go = GameObject::Find("MainGameplay");
        main = go ? go->GetComponent<MainGameplay>() : nullptr;
        ASSERT_NE(main, nullptr);
        for (int i = 0; i < 120 && !main->go; ++i) engine.Tick(1.0f / 60.0f);
        ASSERT_TRUE(main->go);
        ASSERT_TRUE(main->main_camera);
        cam = main->main_camera->GetComponent<Camera>();
        ASSERT_NE(cam, nullptr);
        ASSERT_FALSE(main->vehicles.empty());
    }

    // Every vehicle: body and wheels are drawn, and dropped at one distance.
    void ExpectWholeVehicles(const char* when) {
        const auto& d = cam->layerCullDistances();
        for (auto& ref : main->vehicles) {
            Vehicle* v = ref.get();
            ASSERT_NE(v, nullptr);
            auto* vc = v->GetComponentInChildren<VehicleCameras>(true);
            ASSERT_NE(vc, nullptr);
            std::set<int> body, wheels;
            DrawnLayers(vc->exteriorMesh.get(), body);
            std::vector<VehicleWheel*> holders;
            v->gameObject()->GetComponentsInChildren<VehicleWheel>(holders, true);
            ASSERT_FALSE(holders.empty()) << v->gameObject()->name();
            for (VehicleWheel* w : holders) DrawnLayers(w->currWheel.get(), wheels);
            ASSERT_FALSE(body.empty()) << v->gameObject()->name();
            ASSERT_FALSE(wheels.empty()) << v->gameObject()->name();
            float bodyCull = d[static_cast<size_t>(*body.begin())];
            for (int l : body) {
                EXPECT_TRUE(cam->DrawsLayer(l)) << when << ": body layer " << l;
                EXPECT_EQ(d[static_cast<size_t>(l)], bodyCull) << when << ": body layer " << l;
            }
            for (int l : wheels) {
                EXPECT_TRUE(cam->DrawsLayer(l)) << when << ": wheel layer " << l;
                EXPECT_EQ(d[static_cast<size_t>(l)], bodyCull)
                    << when << ": " << v->gameObject()->name() << " wheels on layer " << l << " cull at "
                    << d[static_cast<size_t>(l)] << " m, its body (layer " << *body.begin() << ") at " << bodyCull << " m";
            }
        }
    }

    Engine engine;
    MainGameplay* main = nullptr;
    Camera* cam = nullptr;
};

} // namespace

TEST_F(VehicleCull, BodyAndWheelsShareTheCullDistanceAtEveryTier) {
    for (int tier : {-1, 0, 1, 2, 3}) {
        Level::SetDeviceRange(tier);
        main->DeviceRange();
        ExpectWholeVehicles(tier < 0 ? "lowest tier" : tier == 0 ? "tier 0" : tier == 1 ? "tier 1" : "tier 2+");
    }
}

TEST_F(VehicleCull, BodyAndWheelsShareTheCullDistanceAfterTheCabView) {
    Level::SetDeviceRange(0);
    main->DeviceRange();
    main->main_camera->InteriorCamera();
    engine.Tick(1.0f / 60.0f);
    main->main_camera->ExteriorCamera();
    engine.Tick(1.0f / 60.0f);
    ExpectWholeVehicles("back from the cab");
}
