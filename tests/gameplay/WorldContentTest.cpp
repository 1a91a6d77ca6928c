// The world between map 0's roads and fields as it ships: its trees,
// hedges, signs and buildings (the map's "World" and the village's gardens)
// and the detail scene's trees, rocks and bushes. Nothing of it stands on a
// road or a pavement, nor in a building, nor where a machine turns on a
// field's headland, and
// all of it is static scenery that the culling grid places once.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/store/KeyStore.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// How far a point on the ground lies outside a flat shape (a scaled unit
// box or, for a cylinder, a disc), in metres; negative inside.
float Outside(const Transform& shape, bool round, float x, float z) {
    const Vector3 l = shape.InverseTransformPoint({x, shape.position().y, z});
    const Vector3 s = shape.localScale();
    if (round) return std::hypot(l.x * s.x, l.z * s.z) - s.x / 2;
    return std::max(std::fabs(l.x) * s.x - s.x / 2, std::fabs(l.z) * s.z - s.z / 2);
}

bool Under(const GameObject* go, const std::string& name) {
    for (const GameObject* g = go; g; g = g->parentObject())
        if (g->name() == name) return true;
    return false;
}

struct Map0 : ::testing::Test {
    void SetUp() override {
        KeyStore::ResetInMemory();
        Resources::SetRoot(FURROW_ASSETS_DIR);
        ASSERT_TRUE(engine.LoadScene("Maps/Map0"));
        ASSERT_TRUE(engine.LoadScene("Map0_B", LoadSceneMode::Additive));
    }
    Engine engine;
};

} // namespace

// Every renderer of the world's decoration keeps half a metre off every
// road, turning circle and pavement, a metre off every building's walls
// (those with a solid box on the buildings' layer; not a building's own
// parts), and 16 m off every
// field's ground (the widest rig's header reaches 15.4 m out on a headland
// turn); the flat grass margins along the fields' edges are the one thing
// that lies at a field.
TEST_F(Map0, TheWorldsTreesHedgesSignsAndBuildingsStandOffTheRoadsAndTheHeadlands) {
    std::vector<std::pair<const Transform*, bool>> roads;
    std::vector<const Transform*> fields;
    std::vector<const BoxCollider*> buildings;
    for (GameObject* go : engine.objects()) {
        if (auto* box = go->GetComponent<BoxCollider>(); box && !box->isTrigger() && go->layer() == 4)
            buildings.push_back(box);
        GameObject* parent = go->parentObject();
        MeshRenderer* mr = go->GetComponent<MeshRenderer>();
        if (parent && parent->name() == "Roads" && mr)
            roads.push_back({go->transform(), mr->mesh() == Mesh::Primitive("cylinder")});
        if (go->name() == "Ground" && parent && parent->CompareTag("farm")) fields.push_back(go->transform());
    }
    ASSERT_GE(roads.size(), 40u);
    ASSERT_EQ(fields.size(), 8u);

    std::map<std::string, int> kinds;
    int checked = 0;
    for (GameObject* go : engine.objects()) {
        if (!go->GetComponent<MeshRenderer>()) continue;
        const bool world = Under(go, "World") && !Under(go, "FieldMargins");
        const bool detail = Under(go, "Map0_B") || Under(go, "VillageGardens");
        if (!world && !detail) continue;
        ++checked;
        for (const char* k : {"Hedges", "WorldTrees", "RoadSigns", "DealerShop", "StationHall", "StationPlatform",
                              "VillageGardens", "Trees", "Rocks", "Bushes"})
            if (Under(go, k)) ++kinds[k];
        const Vector3 p = go->transform()->position();
        float road = 1e9f, field = 1e9f;
        for (auto& [t, round] : roads) road = std::min(road, Outside(*t, round, p.x, p.z));
        for (const Transform* t : fields) field = std::min(field, Outside(*t, false, p.x, p.z));
        // A building's own parts (walls, roof, windows, a silo's elevator
        // between the silos) may touch others; the rest keeps clear.
        bool part = false;
        for (const GameObject* g = go; g && !part; g = g->parentObject()) {
            const BoxCollider* own = g->GetComponent<BoxCollider>();
            part = own && !own->isTrigger() && g->layer() == 4;
        }
        for (const BoxCollider* b : part ? std::vector<const BoxCollider*>{} : buildings) {
            const Vector3 l = b->transform()->InverseTransformPoint(p) - b->center();
            EXPECT_TRUE(std::fabs(l.x) > b->size().x / 2 + 1 || std::fabs(l.z) > b->size().z / 2 + 1)
                << go->parentObject()->name() << "/" << go->name() << " at " << p.x << ", " << p.z << " stands in "
                << b->gameObject()->name();
        }
        EXPECT_GT(road, 0.5f) << go->parentObject()->name() << "/" << go->name() << " at " << p.x << ", " << p.z
                              << " stands on a road";
        EXPECT_GT(field, 16.0f) << go->parentObject()->name() << "/" << go->name() << " at " << p.x << ", " << p.z
                                << " stands on a field's headland";
    }
    EXPECT_GT(checked, 1500);
    EXPECT_GT(kinds["Hedges"], 100);
    EXPECT_GT(kinds["WorldTrees"], 150) << "the tree rows' trunks and crowns";
    EXPECT_GE(kinds["RoadSigns"], 8 * 3) << "posts and plates";
    EXPECT_GT(kinds["DealerShop"], 0);
    EXPECT_GT(kinds["StationHall"], 0);
    EXPECT_GT(kinds["StationPlatform"], 0);
    EXPECT_GT(kinds["VillageGardens"], 0);
    EXPECT_GT(kinds["Trees"], 0);
}

// The buildings of the world can be walked into and driven against (a box
// collider each); the scenery below "World", the village's houses and
// gardens and the whole detail scene are static.
TEST_F(Map0, TheWorldsBuildingsAreSolidAndItsSceneryIsStatic) {
    for (const char* name : {"DealerShop", "StationHall"}) {
        SCOPED_TRACE(name);
        GameObject* b = nullptr;
        for (GameObject* go : engine.objects())
            if (go->name() == name) b = go;
        ASSERT_NE(b, nullptr);
        Collider* c = b->GetComponent<Collider>();
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->isTrigger());
    }
    int statics = 0;
    for (GameObject* go : engine.objects()) {
        if (!go->GetComponent<MeshRenderer>()) continue;
        if (!(Under(go, "World") || Under(go, "VillageHouses") || Under(go, "VillageGardens") || Under(go, "Map0_B")))
            continue;
        EXPECT_TRUE(go->isStatic()) << go->parentObject()->name() << "/" << go->name();
        ++statics;
    }
    EXPECT_GT(statics, 1800);
}
