#pragma once
// Triangles with positions, normals, texture coordinates and optional vertex
// colours. The primitives are made once and shared; game code can also build
// a mesh (roads, ground patches) and hand it to a MeshRenderer.
//
// Primitives, all centred on the origin, low-poly and flat-shaded:
//   "cube"      1 x 1 x 1
//   "sphere"    diameter 1
//   "cylinder"  diameter 1, height 1 along y
//   "capsule"   diameter 1, height 2 along y
//   "cone"      base diameter 1 at y = -0.5, tip at y = +0.5
//   "pyramid"   square base 1 x 1 at y = -0.5, tip at y = +0.5
//   "wedge"     1 x 1 x 1 ramp: full height at the back (z = -0.5), none at the front
//   "plane"     1 x 1 in x-z, facing up (+y)
//   "quad"      1 x 1 in x-y, facing back (-z), towards a camera looking along +z
//   "cross"     two upright 1 x 1 quads crossed at right angles, seen from both
//               sides (plants, bushes)
//   "torus"     ring of outer diameter 1 and tube diameter 0.3 in x-z (tyres)
//
// A mesh resource, "Meshes/Plante/wheat_ripe", is assets/Meshes/Plante/
// wheat_ripe.json: {"positions": [[x, y, z], ...], "colors": [[r, g, b],
// ...] (one per position, optional), "triangles": [i, j, k, ...]}, corners
// clockwise seen from the front. Drawn flat-shaded like the primitives.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Mesh final {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    // A shared primitive by name; null for an unknown name.
    static std::shared_ptr<const Mesh> Primitive(std::string_view name);
    // A primitive, or else a mesh resource by its path (read once, then
    // shared); null with a log line when it is neither.
    static std::shared_ptr<const Mesh> Find(std::string_view name);
    // Builds a mesh from a resource's text; null with the reason in `why`.
    static std::shared_ptr<Mesh> FromJson(std::string_view text, const std::string& name, std::string* why);
    static void ClearResourceCache();
    static const std::vector<std::string>& PrimitiveNames();

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;       // empty: white
    std::vector<uint32_t> triangles; // three indices a triangle, clockwise seen from the front

    // Splits shared vertices so that every triangle has its own face normal.
    void MakeFlatShaded();
    // Call after editing the arrays: bounds and the GPU copy follow.
    void RecalculateBounds();
    void MarkChanged() { ++revision_; RecalculateBounds(); }

    const Vector3& boundsCenter() const { return boundsCenter_; }
    const Vector3& boundsExtents() const { return boundsExtents_; }
    float boundsRadius() const { return boundsRadius_; }
    size_t triangleCount() const { return triangles.size() / 3; }
    uint32_t revision() const { return revision_; }
    // Unique for the life of the process; the renderer keys its GPU copies on it.
    uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

private:
    Vector3 boundsCenter_{};
    Vector3 boundsExtents_{};
    float boundsRadius_ = 0;
    uint32_t revision_ = 1;
    uint64_t id_ = 0;
    std::string name_;
};

} // namespace furrow
