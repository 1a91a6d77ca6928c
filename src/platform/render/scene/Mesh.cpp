/*
 * Builds the low-poly primitive meshes and keeps mesh data consistent after edits. Make picks a
 * shape function by name; the shapes push their faces through Builder, which gives each face its
 * own vertices and one flat normal, and Make then computes the bounds. Primitive keeps one shared,
 * const copy of a shape once it is made. For meshes edited elsewhere, MarkChanged ties the arrays
 * to the bounds and the revision, while the id tells one Mesh object from another.
 */
#include "platform/render/scene/Mesh.h"
#include <algorithm>
#include <cmath>
#include <map>

namespace furrow {
namespace {
constexpr float kPi = 3.14159265358979f;

// Builds flat-shaded meshes face by face. A polygon's corners may come in
// either order: each face is turned to face away from the given inside point.
struct Builder {
    Mesh& m;
    // The inside point lies on the solid side of the face; if the normal points towards it, the
    // corners go out in reverse. Cross(p1 - p0, p2 - p0) points to the viewer who sees the corners
    // clockwise, so an outward normal also means the right winding.
    void Poly(const std::vector<Vector3>& p, const std::vector<Vector2>& uv, const Vector3& inside) {
        if (p.size() < 3) return;
        Vector3 n = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
        for (size_t i = 3; i < p.size() && n.sqrMagnitude() < 1e-12f; ++i) n = Vector3::Cross(p[1] - p[0], p[i] - p[0]);
        Vector3 centre{};
        for (auto& q : p) centre += q;
        centre /= static_cast<float>(p.size());
        bool flip = Vector3::Dot(n, centre - inside) < 0;
        Emit(p, uv, flip);
    }
    // Corners clockwise seen from the front; twoSided adds the back face.
    void Facing(const std::vector<Vector3>& p, const std::vector<Vector2>& uv, bool twoSided) {
        Emit(p, uv, false);
        if (twoSided) Emit(p, uv, true);
    }
    // Needs at least three corners in a convex outline, since the face is cut into a fan from its
    // first corner. Corners are copied for this face alone; sharing them would leave one normal
    // for two faces.
    void Emit(const std::vector<Vector3>& p, const std::vector<Vector2>& uv, bool flip) {
        std::vector<size_t> order(p.size());
        for (size_t i = 0; i < p.size(); ++i) order[i] = flip ? p.size() - 1 - i : i;
        // Worked out from the reordered corners, so the normal turns along with the winding.
        Vector3 n = Vector3::Cross(p[order[1]] - p[order[0]], p[order[2]] - p[order[0]]);
        for (size_t i = 3; i < p.size() && n.sqrMagnitude() < 1e-12f; ++i)
            n = Vector3::Cross(p[order[1]] - p[order[0]], p[order[i]] - p[order[0]]);
        n = n.normalized();
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (size_t i : order) {
            m.vertices.push_back(p[i]);
            m.normals.push_back(n);
            // Looked up by the original index, so a texture corner stays with its position when
            // the order is reversed.
            m.uv.push_back(i < uv.size() ? uv[i] : Vector2{});
        }
        // A quad whose base is 8 gives (8, 9, 10) and (8, 10, 11).
        for (uint32_t i = 1; i + 1 < order.size(); ++i) {
            m.triangles.push_back(base);
            m.triangles.push_back(base + i);
            m.triangles.push_back(base + i + 1);
        }
    }
};

Vector3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

void Cube(Mesh& out) {
    Builder b{out};
    const float h = 0.5f;
    const std::vector<Vector2> uv{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int axis = 0; axis < 3; ++axis)
        for (int s = -1; s <= 1; s += 2) {
            std::vector<Vector3> p(4);
            for (int i = 0; i < 4; ++i) {
                // The corners run round the square: (-h, -h), (-h, h), (h, h), (h, -h). Both faces
                // of an axis use this order, which is the wrong way round for s = 1, so Poly
                // reverses that one.
                float a = (i == 0 || i == 1) ? -h : h, c = (i == 1 || i == 2) ? h : -h;
                Vector3 v;
                v[axis] = h * static_cast<float>(s);
                v[(axis + 1) % 3] = a;
                v[(axis + 2) % 3] = c;
                p[static_cast<size_t>(i)] = v;
            }
            b.Poly(p, uv, {});
        }
}

// A surface of revolution about y: profile points (radius, y) from bottom to top.
void Lathe(Mesh& out, const std::vector<Vector2>& profile, int segments, bool capBottom, bool capTop) {
    Builder b{out};
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        float u0 = static_cast<float>(s) / static_cast<float>(segments), u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        for (size_t k = 0; k + 1 < profile.size(); ++k) {
            Vector2 lo = profile[k], hi = profile[k + 1];
            float v0 = static_cast<float>(k) / static_cast<float>(profile.size() - 1);
            float v1 = static_cast<float>(k + 1) / static_cast<float>(profile.size() - 1);
            std::vector<Vector3> p;
            std::vector<Vector2> uv;
            p.push_back(Ring(a0, lo.x, lo.y)); uv.push_back({u0, v0});
            // At radius 0 both ring corners are the same point, so one is left out and the face
            // becomes a triangle. The tolerance is needed because the cosine at a pole does not
            // come out as exact zero in floats.
            if (lo.x > 1e-6f) { p.push_back(Ring(a1, lo.x, lo.y)); uv.push_back({u1, v0}); }
            p.push_back(Ring(a1, hi.x, hi.y)); uv.push_back({u1, v1});
            if (hi.x > 1e-6f) { p.push_back(Ring(a0, hi.x, hi.y)); uv.push_back({u0, v1}); }
            // The inside point sits on the axis at mid-height. A section must therefore rise: on a
            // flat step the normal would be at right angles to the test direction, and the sides
            // could not be told apart.
            b.Poly(p, uv, {0, (lo.y + hi.y) * 0.5f, 0});
        }
    }
    auto cap = [&](const Vector2& r, float insideY) {
        std::vector<Vector3> p;
        std::vector<Vector2> uv;
        for (int s = 0; s < segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            p.push_back(Ring(a, r.x, r.y));
            uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        b.Poly(p, uv, {0, insideY, 0});
    };
    // One unit above the bottom cap is on the solid's side, which makes the cap face down. An end
    // on the axis needs no cap. The 16-segment cylinder has 32 side triangles and 14 in each cap,
    // 60 in all.
    if (capBottom && profile.front().x > 1e-6f) cap(profile.front(), profile.front().y + 1.0f);
    if (capTop && profile.back().x > 1e-6f) cap(profile.back(), profile.back().y - 1.0f);
}

void Sphere(Mesh& out, int rings, float radius, float yStretch) {
    std::vector<Vector2> prof;
    for (int i = 0; i <= rings; ++i) {
        // With 8 rings t goes from -90 to 90 degrees in steps of 22.5, giving 9 profile points.
        float t = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        float y = std::sin(t) * radius;
        if (yStretch > 0) y += (i * 2 < rings) ? -yStretch : (i * 2 > rings ? yStretch : 0);
        prof.push_back({std::cos(t) * radius, y});
    }
    Lathe(out, prof, 12, false, false);
}

void Capsule(Mesh& out) {
    // Two hemispheres of radius 0.5 joined by a cylinder: total height 2.
    std::vector<Vector2> prof;
    const int half = 3;
    for (int i = 0; i <= half; ++i) {
        float t = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / half;
        prof.push_back({std::cos(t) * 0.5f, std::sin(t) * 0.5f - 0.5f});
    }
    // Starts at t = 0 again: the first half ended at (0.5, -0.5) and this one begins at (0.5,
    // 0.5), and the section between them is the cylinder wall.
    for (int i = 0; i <= half; ++i) {
        float t = (kPi / 2) * static_cast<float>(i) / half;
        prof.push_back({std::cos(t) * 0.5f, std::sin(t) * 0.5f + 0.5f});
    }
    Lathe(out, prof, 12, false, false);
}

void Pyramid(Mesh& out) {
    Builder b{out};
    const float h = 0.5f;
    Vector3 tip{0, h, 0};
    Vector3 c[4] = {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}};
    for (int i = 0; i < 4; ++i) b.Poly({c[i], c[(i + 1) % 4], tip}, {{0, 0}, {1, 0}, {0.5f, 1}}, {});
    b.Poly({c[0], c[1], c[2], c[3]}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {});
}

void Wedge(Mesh& out) {
    Builder b{out};
    const float h = 0.5f;
    // Corners: bottom four, and the top edge at the back.
    Vector3 bl{-h, -h, -h}, br{h, -h, -h}, fl{-h, -h, h}, fr{h, -h, h}, tl{-h, h, -h}, tr{h, h, -h};
    // The slope is the plane y + z = 0, which passes through the origin, so the origin would give
    // a dot product of 0 there. This point has y + z = -0.4 and lies under the slope.
    Vector3 inside{0, -0.2f, -0.2f};
    const std::vector<Vector2> q{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.Poly({bl, br, fr, fl}, q, inside);     // bottom
    b.Poly({bl, br, tr, tl}, q, inside);     // back
    b.Poly({tl, tr, fr, fl}, q, inside);     // slope
    b.Poly({bl, tl, fl}, {{0, 0}, {0, 1}, {1, 0}}, inside);  // left side
    b.Poly({br, tr, fr}, {{0, 0}, {0, 1}, {1, 0}}, inside);  // right side
}

void Plane(Mesh& out) {
    Builder b{out};
    // Clockwise seen from above (looking down -y in a left-handed frame).
    b.Poly({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}},
           {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, -1, 0});
}

void Quad(Mesh& out) {
    Builder b{out};
    // A flat face has no inside, so the point behind it at z = 1 is what makes it face -z.
    b.Poly({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
           {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 0, 1});
}

void Cross(Mesh& out) {
    Builder b{out};
    const std::vector<Vector2> uv{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    b.Facing({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, uv, true);
    b.Facing({{0, -0.5f, -0.5f}, {0, 0.5f, -0.5f}, {0, 0.5f, 0.5f}, {0, -0.5f, 0.5f}}, uv, true);
}

void Torus(Mesh& out) {
    Builder b{out};
    const int seg = 16, tube = 8;
    const float r = 0.5f - 0.15f, tr = 0.15f;
    auto at = [&](int i, int j) {
        float a = 2 * kPi * static_cast<float>(i) / seg, t = 2 * kPi * static_cast<float>(j) / tube;
        float rr = r + std::cos(t) * tr;
        return Vector3{std::cos(a) * rr, std::sin(t) * tr, std::sin(a) * rr};
    };
    for (int i = 0; i < seg; ++i)
        for (int j = 0; j < tube; ++j) {
            // The inside point is on the tube's centre line, midway along the segment. The origin
            // would not do: faces lining the hole look towards it and would be turned the wrong
            // way.
            float am = 2 * kPi * (static_cast<float>(i) + 0.5f) / seg;
            Vector3 centre{std::cos(am) * r, 0, std::sin(am) * r};
            b.Poly({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)},
                   {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, centre);
        }
}

// PrimitiveNames repeats these names, so a new shape has to be added in both places.
std::shared_ptr<const Mesh> Make(std::string_view name) {
    auto p = std::make_shared<Mesh>();
    Mesh& m = *p;
    if (name == "cube") Cube(m);
    else if (name == "sphere") Sphere(m, 8, 0.5f, 0);
    else if (name == "cylinder") Lathe(m, {{0.5f, -0.5f}, {0.5f, 0.5f}}, 16, true, true);
    else if (name == "capsule") Capsule(m);
    else if (name == "cone") Lathe(m, {{0.5f, -0.5f}, {0.0f, 0.5f}}, 12, true, false);
    else if (name == "pyramid") Pyramid(m);
    else if (name == "wedge") Wedge(m);
    else if (name == "plane") Plane(m);
    else if (name == "quad") Quad(m);
    else if (name == "cross") Cross(m);
    else if (name == "torus") Torus(m);
    else return nullptr;
    p->SetName(std::string(name));
    p->RecalculateBounds();
    return p;
}
// Ids start at 1 and are not reused, so data kept for a destroyed mesh cannot be taken for a new
// one's.
uint64_t NextMeshId() { static uint64_t n = 0; return ++n; }
} // namespace

Mesh::Mesh() : id_(NextMeshId()) {}
// A copy is a separate object with its own id and revision 1; the bounds can be copied because the
// vertices are the same.
Mesh::Mesh(const Mesh& o)
    : vertices(o.vertices), normals(o.normals), uv(o.uv), colors(o.colors), triangles(o.triangles),
      boundsCenter_(o.boundsCenter_), boundsExtents_(o.boundsExtents_), boundsRadius_(o.boundsRadius_),
      id_(NextMeshId()), name_(o.name_) {}
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    vertices = o.vertices; normals = o.normals; uv = o.uv; colors = o.colors; triangles = o.triangles;
    name_ = o.name_;
    // Assignment keeps id_, so the raised revision is what tells that the contents changed.
    MarkChanged();
    return *this;
}

const std::vector<std::string>& Mesh::PrimitiveNames() {
    static const std::vector<std::string> names{"cube", "sphere", "cylinder", "capsule", "cone", "pyramid",
                                                "wedge", "plane", "quad", "cross", "torus"};
    return names;
}

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    auto m = Make(name);
    if (m) made.emplace(std::string(name), m);
    return m;
}

void Mesh::MakeFlatShaded() {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> t;
    std::vector<Color> c;
    std::vector<uint32_t> tri;
    v.reserve(triangles.size());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], d = triangles[i + 2];
        // A triangle with an index past the end is dropped, so the triangle count can shrink.
        if (a >= vertices.size() || b >= vertices.size() || d >= vertices.size()) continue;
        Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[d] - vertices[a]).normalized();
        for (uint32_t k : {a, b, d}) {
            tri.push_back(static_cast<uint32_t>(v.size()));
            v.push_back(vertices[k]);
            n.push_back(face);
            t.push_back(k < uv.size() ? uv[k] : Vector2{});
            // An empty array stays empty, which means white; a short one is filled up with white
            // so that colours match the vertices one to one.
            if (!colors.empty()) c.push_back(k < colors.size() ? colors[k] : Color::white());
        }
    }
    // The old arrays are read until here, so the results replace them only now. A quad with 4
    // vertices and 6 indices ends up with 6 vertices and indices 0 to 5.
    vertices = std::move(v);
    normals = std::move(n);
    uv = std::move(t);
    colors = std::move(c);
    triangles = std::move(tri);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsCenter_ = boundsExtents_ = {};
        boundsRadius_ = 0;
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (auto& p : vertices) { lo = Vector3::Min(lo, p); hi = Vector3::Max(hi, p); }
    boundsCenter_ = (lo + hi) * 0.5f;
    boundsExtents_ = (hi - lo) * 0.5f;
    float r2 = 0;
    // Measured to the farthest vertex, which can be tighter than the box corner: for the cone 0.71
    // instead of 0.87.
    for (auto& p : vertices) r2 = std::max(r2, (p - boundsCenter_).sqrMagnitude());
    boundsRadius_ = std::sqrt(r2);
}

} // namespace furrow
