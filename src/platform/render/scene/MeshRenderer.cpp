#include "platform/render/scene/MeshRenderer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/RenderRegistry.h"

namespace furrow {

FURROW_COMPONENT(MeshRenderer)

MeshRenderer::MeshRenderer() : mesh_(Mesh::Primitive("cube")) {}

MeshRenderer::~MeshRenderer() { RenderRegistry::Remove(RenderRegistry::renderers(), this); }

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
    if (cfg.Read("mesh", mesh) && !SetMesh(mesh)) cfg.Error("mesh: unknown primitive '" + mesh + "'");
    cfg.Read("color", color_);
    std::shared_ptr<Material> m;
    if (Material::Read(cfg, "material", m)) SetSharedMaterial(std::move(m));
    std::vector<std::shared_ptr<Material>> list;
    if (Material::Read(cfg, "materials", list)) SetSharedMaterials(std::move(list));
    cfg.Read("castShadows", castShadows);
    cfg.Read("receiveShadows", receiveShadows);
    bool on = enabled();
    if (cfg.Read("enabled", on)) SetEnabled(on);
}

bool MeshRenderer::SetMesh(std::string_view primitive) {
    auto m = Mesh::Primitive(primitive);
    if (!m) return false;
    mesh_ = std::move(m);
    return true;
}

void MeshRenderer::OnEnable() {
    RenderRegistry::Add(RenderRegistry::renderers(), this);
    ++RenderRegistry::changes();
}

void MeshRenderer::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::renderers(), this);
    ++RenderRegistry::changes();
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterialPtr() const {
    return materials_.empty() || !materials_[0] ? DefaultMaterial() : materials_[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.push_back(std::move(m));
    else materials_[0] = std::move(m);
    ownMaterial_ = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    ownMaterial_ = false;
}

Material* MeshRenderer::material() {
    if (!ownMaterial_) {
        auto copy = sharedMaterialPtr()->Clone();
        if (materials_.empty()) materials_.push_back(std::move(copy));
        else materials_[0] = std::move(copy);
        ownMaterial_ = true;
    }
    return materials_[0].get();
}

} // namespace furrow
