// Counts heap allocations while a frame's draw lists are built again and
// again for a scene that moves. This program replaces the global operator
// new, so it lives on its own.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/DrawListBuilder.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleSystem.h"
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "support/AllocationCounter.h"

using namespace furrow;

TEST(DrawListSteadyState, BuildingFramesAllocatesNothing) {
    Engine engine;
    GameObject* camObj = GameObject::Create("cam");
    camObj->transform()->SetPosition({0, 10, -20});
    Camera* cam = camObj->AddComponent<Camera>();
    std::vector<Transform*> movers;
    const char* meshes[] = {"cube", "cross", "cylinder", "sphere"};
    std::vector<std::shared_ptr<Material>> mats = {Material::Create(), Material::Create("Transparent"), Material::Create("FieldGround")};
    // Lays out a grid 60 wide and 50 deep, x from -30 to 29 and z from 0 to 49. Layers, meshes and
    // materials follow different remainders of i, so they mix across the grid, and every tenth
    // part, 300 in all, moves.
    for (int i = 0; i < 3000; ++i) {
        GameObject* go = GameObject::Create("part");
        go->transform()->SetPosition({static_cast<float>(i % 60) - 30, 0, static_cast<float>(i / 60)});
        go->SetLayer(i % 3 == 0 ? 9 : 0);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(meshes[i % 4]);
        if (i % 7 == 0) r->SetSharedMaterial(mats[static_cast<size_t>(i % 3)]);
        if (i % 10 == 0) movers.push_back(go->transform());
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("lamp");
        go->transform()->SetPosition({0, 4, static_cast<float>(i * 5)});
        go->AddComponent<Light>();
    }
    ParticleSystem* smoke = GameObject::Create("smoke")->AddComponent<ParticleSystem>();
    // At 40 a second and half a second of life, about 20 particles are alive once the count
    // settles.
    smoke->emissionRate = 40;
    smoke->startLifetime = 0.5f;  // its count settles within the warm-up
    std::array<float, 32> cull{};
    cull[9] = 30;
    cam->SetLayerCullDistances(cull);

    DrawListBuilder builder;
    DrawList list;
    auto frame = [&](int i) {
        // Odd frames move the parts forward by 0.1 and even frames move them back, so they never
        // drift out of the scene the lists were sized for.
        for (Transform* t : movers) t->SetPosition(t->position() + Vector3{0, 0, i % 2 ? 0.1f : -0.1f});
        // The yaw sweeps from -20 to 19 degrees every 40 frames. The 60 warm-up frames cover the
        // whole sweep, so the counted frames show no view for the first time.
        camObj->transform()->SetEulerAngles({15, static_cast<float>(i % 40) - 20, 0});
        smoke->Simulate(1.0f / 60);
        builder.Build(DrawView::Of(*cam, 16.0f / 9.0f), list);
    };
    for (int i = 0; i < 60; ++i) frame(i);  // warm up: the lists grow to the scene
    long before = g_allocations.load();
    for (int i = 0; i < 200; ++i) frame(i);
    EXPECT_EQ(g_allocations.load() - before, 0);
    // An empty list would also allocate nothing, so these checks make sure that the counted frames
    // really drew renderers and particles.
    EXPECT_GT(list.visibleRenderers, 500u);
    EXPECT_GT(list.particles.size(), 0u);
}
