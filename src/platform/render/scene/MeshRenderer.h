#pragma once
// Draws a mesh at its object's transform with a material. A composed model
// (a tractor) is a tree of child objects, each with its own MeshRenderer.
// Renderers that share a mesh and a material are drawn together in one
// instanced draw, whatever their colours: use "color" for per-part colours
// and share materials.
//
// Configured fields:
//   "mesh"           primitive name (see Mesh.h): "cube", "cylinder", ...
//   "color"          colour of this renderer, multiplied with the material's
//                    colour [white]
//   "material"       material: resource path ("Materials/Glass") or an inline
//                    material object [the shared default lit material]
//   "materials"      list of materials (slots); the first one draws
//   "castShadows"    bool [true]
//   "receiveShadows" bool [true]
//   "detail"         "crop": drawn out to the crops' distance of the quality
//                    tier only, in "lod" beyond the tier's detail distance
//                    ["normal": out to its layer's cull distance]
//   "lod"            the low-detail mesh of a crop's far band [none: "mesh"]
//   "cover"          [r, g, b, height in metres]: what the field's ground
//                    shows under it, where it is drawn and beyond [none]
//   "enabled"        bool [true]
// The object's layer chooses which cameras draw it and its cull distance.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include <memory>
#include <vector>

namespace furrow {

class Material;
class Mesh;

enum class RenderDetail { Normal, Crop };

class MeshRenderer final : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    void Configure(Config& cfg) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnObjectFlagsChanged() override;

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> m);
    // A primitive or a mesh resource by name (see Mesh::Find).
    bool SetMesh(std::string_view name);

    // The material all users share.
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].get(); }
    const std::shared_ptr<Material>& sharedMaterialPtr() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its material, made on first call; changes
    // to it touch no other renderer.
    Material* material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool on);
    bool receiveShadows = true;

    RenderDetail detail() const { return detail_; }
    void SetDetail(RenderDetail d);
    // A crop's far band mesh (null: the mesh itself).
    const std::shared_ptr<const Mesh>& lodMesh() const { return lodMesh_; }
    void SetLodMesh(std::shared_ptr<const Mesh> m) { lodMesh_ = std::move(m); }
    // The ground's look under it: colour and height (metres); height 0: none.
    const Color& cover() const { return cover_; }
    void SetCover(const Color& c);

    // The default material of renderers without one: lit, white.
    static const std::shared_ptr<Material>& DefaultMaterial();

    // For the renderer's registry, the cull grid and the ground cover.
    int registryIndex = -1;
    int cullIndex = -1;
    int coverIndex = -1;

private:
    void RefileGround();
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<const Mesh> lodMesh_;
    Color cover_{0, 0, 0, 0};
    RenderDetail detail_ = RenderDetail::Normal;
    bool castShadows_ = true;
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownMaterial_ = false;
    Color color_ = Color::white();
};

} // namespace furrow
