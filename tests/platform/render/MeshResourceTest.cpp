// Mesh resources (the plant models): read once and shared, every value
// checked, a bad file refused with its reason and nothing kept.
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/render/scene/Mesh.h"
#include <gtest/gtest.h>

using namespace furrow;

// The y positions run from 0 to 2, so the half extent is 1. Colours are given as three numbers,
// and the missing alpha must become 1.
TEST(MeshResource, AFileOfPositionsColoursAndTriangles) {
    std::string why;
    auto m = Mesh::FromJson(R"({"positions": [[0,0,0],[1,0,0],[0,2,0]], "colors": [[1,0,0],[0,1,0],[0,0,1]],
                               "triangles": [0, 2, 1]})", "tri", &why);
    ASSERT_NE(m, nullptr) << why;
    EXPECT_EQ(m->triangleCount(), 1u);
    EXPECT_FLOAT_EQ(m->boundsExtents().y, 1.0f);
    EXPECT_FLOAT_EQ(m->colors[1].g, 1.0f);
    EXPECT_FLOAT_EQ(m->colors[1].a, 1.0f);
}

TEST(MeshResource, MalformedFilesAreRefusedWithTheirReason) {
    struct Case { const char* what; const char* text; const char* reason; };
    // The reason is a piece of text the message must contain. Where it is tri, only the name
    // passed in is checked, as for 1e999, which is too large for a double. With three positions
    // the corners 0 to 2 are valid, so 3 is the first one refused, and -1 must be refused rather
    // than wrapped to a large unsigned index.
    const Case cases[] = {
        {"not JSON", "{", "tri"},
        {"no positions", R"({"triangles": []})", "positions"},
        {"a position of two numbers", R"({"positions": [[0,0]], "triangles": []})", "position 0"},
        {"a number that is not finite", R"({"positions": [[0,0,1e999]], "triangles": []})", "tri"},
        {"colours not one per position", R"({"positions": [[0,0,0]], "colors": [], "triangles": []})", "colors"},
        {"triangles not in threes", R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1]})", "triangles"},
        {"a corner past the positions", R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 3]})",
         "corner"},
        {"a negative corner", R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, -1]})", "corner"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a reason left by the case before cannot satisfy the
        // check.
        std::string why;
        EXPECT_EQ(Mesh::FromJson(c.text, "tri", &why), nullptr) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(MeshResource, FoundByNameOnceAndShared) {
    // Mesh names are paths below this root without a file extension, so it has to be set before
    // the first lookup by path.
    Resources::SetRoot(FURROW_ASSETS_DIR);
    Engine engine;
    EXPECT_EQ(Mesh::Find("cube"), Mesh::Primitive("cube"));
    auto a = Mesh::Find("Meshes/Plante/wheat_ripe");
    ASSERT_NE(a, nullptr);
    // Equal pointers show that the second lookup returns the mesh already loaded. Changing it
    // through one holder would therefore change it for all.
    EXPECT_EQ(Mesh::Find("Meshes/Plante/wheat_ripe"), a);
    EXPECT_GT(a->triangleCount(), 0u);
    EXPECT_EQ(Mesh::Find("Meshes/Plante/nothing"), nullptr);
    EXPECT_EQ(Mesh::Find("../CMakeLists"), nullptr) << "a path out of the assets";
}
