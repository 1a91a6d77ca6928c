#include "platform/render/scene/Mesh.h"
#include <gtest/gtest.h>

using namespace furrow;

TEST(Mesh, PrimitivesAreClosedFlatShadedAndFaceOutwards) {
    for (const std::string& name : Mesh::PrimitiveNames()) {
        auto m = Mesh::Primitive(name);
        ASSERT_TRUE(m) << name;
        ASSERT_FALSE(m->triangles.empty()) << name;
        EXPECT_EQ(m->triangles.size() % 3, 0u) << name;
        float yExtent = name == "capsule" ? 1.0f : 0.5f;
        EXPECT_NEAR(m->boundsExtents().y, name == "plane" ? 0.0f : (name == "torus" ? 0.15f : yExtent), 1e-3f) << name;
        EXPECT_LE(m->boundsExtents().x, 0.5f + 1e-4f) << name;
        for (size_t i = 0; i < m->triangles.size(); i += 3) {
            uint32_t a = m->triangles[i], b = m->triangles[i + 1], c = m->triangles[i + 2];
            ASSERT_LT(std::max({a, b, c}), m->vertices.size()) << name;
            const Vector3 &pa = m->vertices[a], &pb = m->vertices[b], &pc = m->vertices[c];
            Vector3 face = Vector3::Cross(pb - pa, pc - pa);
            // Flat: all three corners carry the face's own normal.
            for (uint32_t k : {a, b, c}) EXPECT_GT(Vector3::Dot(face, m->normals[k]), 0) << name << " triangle " << i / 3;
            // Outwards: the convex primitives' faces point away from the centre.
            if (name != "torus" && name != "cross" && name != "plane" && name != "quad") {
                // The wedge's slope runs through the origin: look from a point inside it.
                Vector3 inside = name == "wedge" ? Vector3(0, -0.2f, -0.2f) : Vector3();
                Vector3 centroid = (pa + pb + pc) / 3.0f;
                EXPECT_GT(Vector3::Dot(face, centroid - inside), 0) << name << " triangle " << i / 3 << " faces inwards";
            }
        }
    }
    EXPECT_EQ(Mesh::Primitive("teapot"), nullptr);
    EXPECT_EQ(Mesh::Primitive("cube"), Mesh::Primitive("cube")) << "primitives are shared";
    // The plane faces up and the quad faces back towards a camera looking along +z.
    EXPECT_GT(Mesh::Primitive("plane")->normals[0].y, 0.99f);
    EXPECT_LT(Mesh::Primitive("quad")->normals[0].z, -0.99f);
}

TEST(Mesh, FlatShadingSplitsSharedCornersAndKeepsTheShape) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    m.triangles = {0, 1, 2, 0, 3, 1, 0, 2, 3, 9, 9, 9};  // the last one points outside the vertices
    m.MakeFlatShaded();
    EXPECT_EQ(m.triangles.size(), 9u) << "the broken triangle is dropped";
    EXPECT_EQ(m.vertices.size(), 9u);
    EXPECT_NEAR(m.normals[0].z, -1, 1e-5f);
    EXPECT_NEAR(m.boundsRadius(), std::sqrt(0.75f), 1e-4f);
    uint32_t before = m.revision();
    Mesh copy = m;
    EXPECT_NE(copy.id(), m.id()) << "a copy is a mesh of its own for the GPU";
    m.MarkChanged();
    EXPECT_GT(m.revision(), before);
}
