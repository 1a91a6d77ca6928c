/*
 * Places renderers, lights and particle systems in a scene, builds a draw list and compares its
 * counts and order with what the camera should see. Opaque batches fill the front of the batch
 * list up to opaqueCount and transparent ones follow; each batch names a run of instances by first
 * and count. The latest result stays in s.list, so a later build overwrites what an earlier one
 * left there.
 */
#include "RenderTestScene.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/ParticleSystem.h"
#include <gtest/gtest.h>

using namespace furrow;
using furrow::test::RenderTestScene;

TEST(DrawList, ManyPartsOfOneMeshAndMaterialAreOneInstancedBatch) {
    RenderTestScene s;
    for (int i = 0; i < 300; ++i) {
        // Fills 15 rows of 20, x from -10 to 9 and z from 20 to 34, all in front of the camera.
        // Nothing is culled, so the batch count can be exact.
        MeshRenderer* r = s.Place("cross", {static_cast<float>(i % 20) - 10, 0, 20 + static_cast<float>(i / 20)});
        // Red runs from 0 to 299/300, about 0.997, which is why the limits further down are 0.01
        // and 0.99. Different colours must not split the batch.
        r->SetColor(Color(static_cast<float>(i) / 300.0f, 1, 0));
    }
    auto glass = Material::Create("Transparent");
    s.Place("cube", {0, 0, 10}, 0, glass);
    s.Place("cube", {0, 0, 30}, 0, glass);
    s.Place("cube", {2, 0, 12});
    const DrawList& l = s.Build();
    // One batch each for the crosses, the opaque cube and the two glass cubes. The cubes share a
    // mesh but not a material, so they cannot merge.
    ASSERT_EQ(l.batches.size(), 3u);
    ASSERT_EQ(l.opaqueCount, 2u);
    const DrawBatch* plants = nullptr;
    // The order among opaque batches is not part of the contract tested here, so the crosses are
    // searched for by mesh.
    for (size_t i = 0; i < l.opaqueCount; ++i)
        if (l.batches[i].mesh == Mesh::Primitive("cross").get()) plants = &l.batches[i];
    ASSERT_TRUE(plants);
    EXPECT_EQ(plants->count, 300u);
    // Instances carry their own colours and world matrices.
    float minRed = 1, maxRed = 0;
    for (uint32_t i = plants->first; i < plants->first + plants->count; ++i) {
        minRed = std::min(minRed, l.instances[i].color[0]);
        maxRed = std::max(maxRed, l.instances[i].color[0]);
        EXPECT_GE(l.instances[i].model[14], 20.0f);  // z of the translation column
    }
    EXPECT_LT(minRed, 0.01f);
    EXPECT_GT(maxRed, 0.99f);
    // Transparent last, one batch for both glass cubes.
    EXPECT_EQ(l.batches[2].material, glass.get());
    EXPECT_EQ(l.batches[2].count, 2u);
    EXPECT_EQ(l.visibleRenderers, 303u);
    EXPECT_EQ(l.instances.size(), 303u);
}

TEST(DrawList, TransparentBatchesDrawFarToNear) {
    RenderTestScene s;
    // Two materials keep the cubes in separate batches, as cubes sharing one would be merged
    // whatever their distance. The near one is placed first, so plain insertion order would fail.
    auto nearGlass = Material::Create("Transparent"), farGlass = Material::Create("Transparent");
    s.Place("cube", {0, 0, 5}, 0, nearGlass);
    s.Place("cube", {0, 0, 50}, 0, farGlass);
    const DrawList& l = s.Build();
    ASSERT_EQ(l.batches.size(), 2u);
    EXPECT_EQ(l.opaqueCount, 0u);
    EXPECT_EQ(l.batches[0].material, farGlass.get());
    EXPECT_EQ(l.batches[1].material, nearGlass.get());
}

TEST(DrawList, CullingByMaskLayerDistanceAndFrustum) {
    // A mask of -1 has all bits set and draws every layer; layerCull goes into the distance table
    // for the case's own layer.
    struct Case { const char* what; Vector3 at; int layer; float layerCull; int mask; bool drawn; };
    // The cases sit close to their limits. A unit cube at 40.4 has its near side at 39.9, inside a
    // cull distance of 40, so testing only its centre would drop it. The far plane must lie
    // between 450 and 520 for the last distance cases to hold.
    const Case cases[] = {
        {"ahead", {0, 0, 50}, 9, 0, -1, true},
        {"behind the camera", {0, 0, -50}, 9, 0, -1, false},
        {"far to the side", {300, 0, 10}, 9, 0, -1, false},
        {"beyond the layer's cull distance", {0, 0, 50}, 9, 40, -1, false},
        {"within the layer's cull distance", {0, 0, 35}, 9, 40, -1, true},
        {"a mesh reaching back inside the cull distance", {0, 0, 40.4f}, 9, 40, -1, true},
        {"cull distance 0 means the far plane", {0, 0, 450}, 9, 0, -1, true},
        {"beyond the far plane", {0, 0, 520}, 9, 0, -1, false},
        {"a cull distance beyond the far plane is the far plane", {0, 0, 520}, 9, 900, -1, false},
        {"layer left out of the culling mask", {0, 0, 20}, 9, 0, ~(1 << 9), false},
        {"other layers still drawn", {0, 0, 20}, 8, 0, ~(1 << 9), true},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the cubes of earlier cases out of the count.
        RenderTestScene s;
        std::array<float, 32> cull{};
        cull[static_cast<size_t>(c.layer)] = c.layerCull;
        s.camera->SetLayerCullDistances(cull);
        s.camera->cullingMask = c.mask;
        s.Place("cube", c.at, c.layer);
        EXPECT_EQ(s.Build().visibleRenderers, c.drawn ? 1u : 0u) << c.what;
    }
}

TEST(DrawList, OnlyLiveRenderersAreDrawnAndShadowPassesSkipNonCasters) {
    RenderTestScene s;
    MeshRenderer* a = s.Place("cube", {0, 0, 10});
    MeshRenderer* b = s.Place("sphere", {1, 0, 10});
    b->SetCastShadows(false);
    EXPECT_EQ(s.Build().visibleRenderers, 2u);
    a->SetEnabled(false);
    EXPECT_EQ(s.Build().visibleRenderers, 1u);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(s.Build().visibleRenderers, 0u);
    // Both renderers are live again before the shadow view is built, so the one missing there can
    // only be the sphere that casts no shadow.
    a->SetEnabled(true);
    b->gameObject()->SetActive(true);
    DrawView shadow = DrawView::Of(*s.camera, 1.0f);
    shadow.shadowCasters = true;
    s.builder.Build(shadow, s.list);
    ASSERT_EQ(s.list.visibleRenderers, 1u);
    EXPECT_EQ(s.list.batches[0].mesh, Mesh::Primitive("cube").get());
    // A destroyed renderer leaves the registry with its object.
    s.engine.DestroyImmediate(a->gameObject());
    // The sphere remains: not casting shadows keeps it out of shadow views only, not out of the
    // camera's view.
    EXPECT_EQ(s.Build().visibleRenderers, 1u);
}

TEST(DrawList, TheNearestLampsLightTheView) {
    RenderTestScene s;
    for (int i = 0; i < 30; ++i) {
        GameObject* go = GameObject::Create("lamp");
        // Lamps stand at z 10, 20 and so on to 300. The sixteenth is at 160 and the seventeenth at
        // 170, so the limit of 165.1 below falls between them; the 5.1 leaves room for their
        // height of 5.
        go->transform()->SetPosition({0, 5, static_cast<float>(10 + i * 10)});
        Light* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->range = 12;
    }
    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>()->type = LightType::Directional;
    const DrawList& l = s.Build();
    ASSERT_EQ(l.lights.size(), 16u);
    for (const DrawLight& d : l.lights) EXPECT_LE(d.distance, 10 + 15 * 10 + 5.1f) << "only the 16 nearest";
}

TEST(DrawList, LiveParticlesBecomeBillboards) {
    RenderTestScene s;
    GameObject* go = GameObject::Create("smoke");
    go->transform()->SetPosition({0, 0, 10});
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    // Stopping and clearing first leaves no particles from the system's own emission, so the seven
    // emitted by hand are the exact count.
    ps->Stop();
    ps->Clear();
    ps->startSpeed = 0;
    ps->Emit(7);
    EXPECT_EQ(s.Build().particles.size(), 7u);
    go->SetLayer(3);
    s.camera->cullingMask = ~(1 << 3);
    EXPECT_EQ(s.Build().particles.size(), 0u);
}

TEST(DrawList, RebuildingKeepsItsStorage) {
    RenderTestScene s;
    for (int i = 0; i < 500; ++i) s.Place(i % 2 ? "cube" : "cross", {static_cast<float>(i % 25), 0, 20 + static_cast<float>(i / 25)});
    s.Build();
    // The addresses are taken after the first build has grown the vectors. A later reallocation or
    // a fresh vector would normally show as a different address.
    const DrawInstance* instances = s.list.instances.data();
    const DrawBatch* batches = s.list.batches.data();
    for (int i = 0; i < 3; ++i) s.Build();
    // The builder swaps two batch lists: after an even number of builds the first is back.
    EXPECT_EQ(s.list.instances.data(), instances);
    // This is the fifth build, four after the batch address was taken, so the swapped lists are
    // back in their first position.
    s.Build();
    EXPECT_EQ(s.list.batches.data(), batches);
}
