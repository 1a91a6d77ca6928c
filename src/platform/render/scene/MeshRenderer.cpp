/*
 * Holds what one drawable looks like and keeps three shared indexes in step with it: the render
 * registry, the cull grid and the ground cover. OnEnable files the renderer in all of them, while
 * OnDisable and the destructor take it out again. In between, a setter whose value matters to an
 * index refiles the renderer there, and plain values such as the colour are just stored. Configure
 * goes through those same setters where they exist in this code path, so loading and later changes
 * have the same effects.
 */
#include "platform/render/scene/MeshRenderer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/CullGrid.h"
#include "platform/render/scene/GroundCover.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/RenderRegistry.h"

namespace furrow {

FURROW_COMPONENT(MeshRenderer)

MeshRenderer::MeshRenderer() : mesh_(Mesh::Primitive("cube")) {}

MeshRenderer::~MeshRenderer() {
    RenderRegistry::Remove(RenderRegistry::renderers(), this);
    CullGrid::Get().Remove(this);
    GroundCover::Get().Remove(this);
}

// Built on first use and then shared, so an edit to it shows on every renderer that falls back to
// it; material() clones it first.
const std::shared_ptr<Material>& MeshRenderer::DefaultMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto d = Material::Create("Standard");
        d->SetName("Default");
        return d;
    }();
    return m;
}

void MeshRenderer::Configure(Config& cfg) {
    std::string mesh;
    // A name that isn't found leaves the current mesh in place, since SetMesh returns before it
    // changes anything.
    if (cfg.Read("mesh", mesh) && !SetMesh(mesh)) cfg.Error("mesh: no primitive or mesh resource '" + mesh + "'");
    cfg.Read("color", color_);
    std::shared_ptr<Material> m;
    if (Material::Read(cfg, "material", m)) SetSharedMaterial(std::move(m));
    std::vector<std::shared_ptr<Material>> list;
    // Read after "material", so when both keys are given the list replaces the slot just set.
    if (Material::Read(cfg, "materials", list)) SetSharedMaterials(std::move(list));
    bool casts = castShadows_;
    if (cfg.Read("castShadows", casts)) SetCastShadows(casts);
    cfg.Read("receiveShadows", receiveShadows);
    std::string detail;
    if (cfg.Read("detail", detail)) {
        if (detail == "crop") SetDetail(RenderDetail::Crop);
        else if (detail == "normal") SetDetail(RenderDetail::Normal);
        else cfg.Error("detail: expected normal or crop, not '" + detail + "'");
    }
    std::string lod;
    if (cfg.Read("lod", lod)) {
        lodMesh_ = Mesh::Find(lod);
        if (!lodMesh_) cfg.Error("lod: no primitive or mesh resource '" + lod + "'");
    }
    std::vector<float> cover;
    if (cfg.Read("cover", cover)) {
        // The height travels in the colour's alpha: [0.2, 0.5, 0.1, 0.8] is a cover 0.8 m high.
        // Zero passes, a negative height doesn't.
        if (cover.size() != 4 || cover[3] < 0) cfg.Error("cover: expected [r, g, b, height in metres]");
        else SetCover(Color(cover[0], cover[1], cover[2], cover[3]));
    }
    bool on = enabled();
    if (cfg.Read("enabled", on)) SetEnabled(on);
}

bool MeshRenderer::SetMesh(std::string_view name) {
    auto m = Mesh::Find(name);
    if (!m) return false;
    SetMesh(std::move(m));
    return true;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    CullGrid::Get().Replace(this);
    RefileGround();
}

// Removing and adding again files the renderer under its present mesh and material. A disabled one
// is skipped, as OnEnable will file it.
void MeshRenderer::RefileGround() {
    // A field ground's extent and material decide where covers land.
    if (!isActiveAndEnabled()) return;
    GroundCover::Get().Remove(this);
    GroundCover::Get().Add(this);
}

void MeshRenderer::SetCastShadows(bool on) {
    if (on == castShadows_) return;
    castShadows_ = on;
    CullGrid::Get().Replace(this);
}

void MeshRenderer::SetDetail(RenderDetail d) {
    if (d == detail_) return;
    detail_ = d;
    CullGrid::Get().Replace(this);
}

void MeshRenderer::SetCover(const Color& c) {
    // Taken out before cover_ changes, so the removal still sees the value it was filed with.
    GroundCover::Get().Remove(this);
    cover_ = c;
    if (isActiveAndEnabled()) GroundCover::Get().Add(this);
}

void MeshRenderer::OnObjectFlagsChanged() { CullGrid::Get().Replace(this); }

void MeshRenderer::OnEnable() {
    RenderRegistry::Add(RenderRegistry::renderers(), this);
    CullGrid::Get().Add(this);
    GroundCover::Get().Add(this);
    ++RenderRegistry::changes();
}

void MeshRenderer::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::renderers(), this);
    CullGrid::Get().Remove(this);
    GroundCover::Get().Remove(this);
    ++RenderRegistry::changes();
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterialPtr() const {
    // An empty list and a null first slot both give the default, whereas sharedMaterial() returns
    // null for them.
    return materials_.empty() || !materials_[0] ? DefaultMaterial() : materials_[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.push_back(std::move(m));
    else materials_[0] = std::move(m);
    // The slot now holds a shared material again, so the next material() call must make a new
    // copy.
    ownMaterial_ = false;
    RefileGround();
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    ownMaterial_ = false;
    RefileGround();
}

Material* MeshRenderer::material() {
    if (!ownMaterial_) {
        // The clone takes over slot 0 and the shared material stays as it was. Later calls return
        // the same clone until a shared material is set.
        auto copy = sharedMaterialPtr()->Clone();
        if (materials_.empty()) materials_.push_back(std::move(copy));
        else materials_[0] = std::move(copy);
        ownMaterial_ = true;
    }
    return materials_[0].get();
}

} // namespace furrow
