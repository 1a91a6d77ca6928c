// Culling in cells: a view tests the cells of the layers it draws before any
// renderer, renderers follow their objects from cell to cell, and crops are
// drawn by the quality tier's crop distances, in their low-detail shape in
// the far band.
#include "RenderTestScene.h"
#include "platform/render/scene/CullGrid.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/QualitySettings.h"
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::test;

namespace {
// A field of small plants, rows of `n` x `n` 2 m apart from `corner`.
std::vector<MeshRenderer*> Field(RenderTestScene& s, Vector3 corner, int n, int layer = 0) {
    std::vector<MeshRenderer*> out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            MeshRenderer* r = s.Place("cross", corner + Vector3{2.0f * i, 0, 2.0f * j}, layer);
            r->gameObject()->SetStatic(true);
            out.push_back(r);
        }
    return out;
}
} // namespace

// 2500 plants behind the camera and 2500 far beyond a layer's reach cost a
// few cell tests, not one test each; the 25 plants in view are still drawn.
TEST(CullGrid, CellsOutOfReachAreRejectedWholeBeforeTheirRenderers) {
    RenderTestScene s;
    std::array<float, 32> cull{};
    cull[9] = 150;
    s.camera->SetLayerCullDistances(cull);
    Field(s, {-50, 0, -200}, 50);        // behind
    Field(s, {-50, 0, 300}, 50, 9);      // ahead, beyond layer 9's 150 m
    Field(s, {-4, 0, 20}, 5);            // ahead, near
    const DrawList& l = s.Build();
    EXPECT_EQ(l.visibleRenderers, 25u);
    EXPECT_LT(l.consideredRenderers, 200u) << "renderers of rejected cells were tested one by one";
    EXPECT_GT(l.consideredCells, 0u);
    // The marker layer's view visits nothing of the fields at all.
    s.camera->cullingMask = 1 << 12;
    const DrawList& m = s.Build();
    EXPECT_EQ(m.consideredRenderers, 0u);
    EXPECT_EQ(m.consideredCells, 0u);
}

// Objects that move are followed from cell to cell; a static one moved by
// code is found again within a few frames' checks; a change of layer moves
// a renderer to the other layer's cells at once.
TEST(CullGrid, RenderersFollowTheirObjects) {
    RenderTestScene s;
    MeshRenderer* moving = s.Place("cube", {0, 0, -100});
    MeshRenderer* still = s.Place("cube", {5, 0, -100});
    still->gameObject()->SetStatic(true);
    Field(s, {-100, 0, -300}, 40);  // static company, for the checks to go round
    EXPECT_EQ(s.Build().visibleRenderers, 0u);
    moving->transform()->SetPosition({0, 0, 30});
    EXPECT_EQ(s.Build().visibleRenderers, 1u) << "a moving object seen where it now is";
    still->transform()->SetPosition({5, 0, 30});
    bool found = false;
    for (int i = 0; i < 20 && !found; ++i) {
        moving->transform()->SetPosition({0, 0, 30.0f + 0.01f * static_cast<float>(i)});  // something moves each frame
        found = s.Build().visibleRenderers == 2u;
    }
    EXPECT_TRUE(found) << "a static object moved by code is never found";

    s.camera->cullingMask = ~(1 << 3);
    moving->gameObject()->SetLayer(3);
    EXPECT_EQ(s.Build().visibleRenderers, 1u) << "left with its old layer's cells";
    moving->gameObject()->SetLayer(0);
    moving->gameObject()->SetStatic(true);
    moving->transform()->SetPosition({0, 0, 60});
    EXPECT_EQ(s.Build().visibleRenderers, 2u);
    EXPECT_EQ(CullGrid::Get().size(), 1602u);
}

// Crops by the tier: the detailed model near, the low-detail one in the far
// band, nothing beyond the crops' distance (the ground shows the crop there),
// whatever the layer's own cull distance.
TEST(CullGrid, CropsAreDrawnByTheTiersCropDistances) {
    for (int tier : {-1, 1, 3}) {
        SCOPED_TRACE(tier);
        RenderTestScene s;  // a new engine resets the quality settings
        QualitySettings::SetTier(tier);
        const QualitySettings::Crops c = QualitySettings::crops();
        s.camera->farClipPlane = 4000;
        struct Case { float at; const Mesh* want; };
        const Mesh* near = Mesh::Primitive("cube").get();
        const Mesh* far = Mesh::Primitive("cross").get();
        const Case cases[] = {{c.detail * 0.5f, near}, {(c.detail + c.draw) * 0.5f, far}, {c.draw + 5, nullptr}};
        for (const Case& k : cases) {
            MeshRenderer* r = s.Place("cube", {0, 0, k.at});
            r->SetDetail(RenderDetail::Crop);
            r->SetLodMesh(Mesh::Primitive("cross"));
            const DrawList& l = s.Build();
            if (!k.want) EXPECT_EQ(l.visibleRenderers, 0u) << k.at;
            else {
                ASSERT_EQ(l.visibleRenderers, 1u) << k.at;
                EXPECT_EQ(l.batches[0].mesh, k.want) << k.at;
            }
            r->SetDetail(RenderDetail::Normal);
            EXPECT_EQ(s.Build().visibleRenderers, 1u) << "a normal renderer goes out to the far plane";
            s.engine.DestroyImmediate(r->gameObject());
        }
    }
    EXPECT_LT(QualitySettings::CropsOfTier(-1).draw, QualitySettings::CropsOfTier(3).draw);
}
