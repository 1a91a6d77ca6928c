// The shipped plant templates: four crops and their stubble apart in shape,
// colour and height, plants with volume (not flat cards), each model a crop
// detail with the colour and height its field's ground shows, and the ripe
// plant a low-detail shape for the far band.
#include "fieldwork/Plant.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/MeshRenderer.h"
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// Where the plant object stands above the ground once a stage's rise has
// ended: small plants at 0, medium ones at 0.5, ripe and cut ones at 0.7.
constexpr float kSmallRoot = 0.0f, kMediumRoot = 0.5f, kRipeRoot = 0.7f;

struct Model {
    MeshRenderer* renderer = nullptr;
    float top = 0;      // above the ground, metres
    float width = 0;    // the narrower of its two horizontal extents
    Color colour;       // the mean of its vertex colours, by triangle area
    float yellow = 0;   // the share of its area in flower yellow
};

bool Yellow(const Color& c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.3f; }

Model Measure(GameObject* model, float root) {
    Model m;
    m.renderer = model ? model->GetComponent<MeshRenderer>() : nullptr;
    if (!m.renderer || !m.renderer->mesh()) return m;
    const Mesh& mesh = *m.renderer->mesh();
    const Vector3 hi = mesh.boundsCenter() + mesh.boundsExtents();
    m.top = root + model->transform()->localPosition().y + hi.y;
    m.width = 2 * std::min(mesh.boundsExtents().x, mesh.boundsExtents().z);
    float area = 0, yellow = 0;
    Color sum(0, 0, 0, 0);
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        float s = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]).magnitude();
        Color face = (mesh.colors[a] + mesh.colors[b] + mesh.colors[c]) * (1.0f / 3);
        sum = sum + face * s;
        if (Yellow(face)) yellow += s;
        area += s;
    }
    m.colour = area > 0 ? sum * (1 / area) : sum;
    m.yellow = area > 0 ? yellow / area : 0;
    return m;
}

float Apart(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

struct Crop {
    const char* path = nullptr;
    Model ripe, cut, small, medium;
};

} // namespace

TEST(CropLooks, FourCropsAndTheirStubbleApartInShapeColourAndHeight) {
    Resources::SetRoot(FURROW_ASSETS_DIR);
    Resources::ClearCache();
    Engine engine;
    std::vector<Crop> crops(4);
    const char* paths[] = {"Plante/wheat", "Plante/corn", "Plante/sun", "Plante/oat"};
    for (size_t i = 0; i < crops.size(); ++i) crops[i].path = paths[i];
    for (Crop& c : crops) {
        SCOPED_TRACE(c.path);
        GameObject* go = Instantiate(Resources::Load(c.path), Vector3{}, Quaternion::identity());
        ASSERT_NE(go, nullptr);
        Plant* p = go->GetComponent<Plant>();
        ASSERT_NE(p, nullptr);
        c.small = Measure(p->planta_mica.get(), kSmallRoot);
        c.medium = Measure(p->planta_medie.get(), kMediumRoot);
        c.ripe = Measure(p->planta_mare.get(), kRipeRoot);
        c.cut = Measure(p->planta_taiata.get(), kRipeRoot);
        for (const Model* m : {&c.small, &c.medium, &c.ripe, &c.cut}) {
            ASSERT_NE(m->renderer, nullptr);
            EXPECT_EQ(m->renderer->detail(), RenderDetail::Crop);
            EXPECT_GT(m->renderer->cover().a, 0.0f) << "no cover for the ground to show";
            EXPECT_FALSE(m->renderer->castShadows());
            EXPECT_GT(m->width, 0.1f) << "a flat card, no volume";
        }
        EXPECT_LT(c.small.top, c.medium.top);
        EXPECT_LT(c.medium.top, c.ripe.top + 0.5f);
        // The ripe plant: low-poly, with a lower-detail shape for the far band.
        const auto& lod = c.ripe.renderer->lodMesh();
        ASSERT_NE(lod, nullptr);
        EXPECT_LT(lod->triangleCount(), c.ripe.renderer->mesh()->triangleCount());
        EXPECT_LE(c.ripe.renderer->mesh()->triangleCount(), 64u);
        EXPECT_LE(lod->triangleCount(), 16u);
        EXPECT_GT(c.ripe.width, 0.5f);
        // What the ground shows stands as tall as the plant.
        EXPECT_NEAR(c.ripe.renderer->cover().a, c.ripe.top, 0.35f);
    }
    const Crop &wheat = crops[0], &corn = crops[1], &sun = crops[2], &oat = crops[3];
    // Tall crops and short ones, and the stubble of the tall ones taller too.
    for (const Crop* tall : {&corn, &sun})
        for (const Crop* grain : {&wheat, &oat}) {
            EXPECT_GT(tall->ripe.top, grain->ripe.top * 1.5f) << tall->path << " / " << grain->path;
            EXPECT_GT(tall->cut.top, grain->cut.top * 1.8f) << tall->path << " / " << grain->path;
        }
    EXPECT_GT(corn.ripe.top, sun.ripe.top) << "corn stands above the sunflowers";
    // Colours: every pair of ripe crops and of stubbles apart, as the model
    // and as the ground shows it.
    for (size_t i = 0; i < crops.size(); ++i)
        for (size_t j = i + 1; j < crops.size(); ++j) {
            SCOPED_TRACE(std::string(crops[i].path) + " / " + crops[j].path);
            EXPECT_GT(Apart(crops[i].ripe.renderer->cover(), crops[j].ripe.renderer->cover()), 0.12f);
            EXPECT_GT(Apart(crops[i].cut.renderer->cover(), crops[j].cut.renderer->cover()), 0.08f);
            EXPECT_GT(Apart(crops[i].ripe.colour, crops[j].ripe.colour), 0.08f);
        }
    // Wheat golden, oat pale: the grain crops apart by how much colour they carry.
    auto saturation = [](const Color& c) {
        float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi > 0 ? (hi - lo) / hi : 0.0f;
    };
    EXPECT_GT(saturation(wheat.ripe.colour), saturation(oat.ripe.colour) + 0.15f);
    // Sunflowers carry big yellow flowers; corn only its small cobs.
    EXPECT_GT(sun.ripe.yellow, 0.08f);
    EXPECT_GT(sun.ripe.yellow, corn.ripe.yellow * 2);
    EXPECT_LT(wheat.ripe.yellow + oat.ripe.yellow, sun.ripe.yellow);
}
