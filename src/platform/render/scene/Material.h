#pragma once
// How a surface looks: a shader by name, a colour, an optional texture,
// emission (lamps that glow at night) and named properties that game code
// sets at run time. Materials are shared by pointer: every renderer that uses
// one changes with it; MeshRenderer::material() makes a renderer's own copy.
//
// Shaders by name (unknown names draw as "Standard"):
//   "Standard", "Mobile/Diffuse", "Diffuse"   lit, flat-shaded, fogged
//   "Unlit", "Unlit/Color", "Unlit/Texture"   no lighting (markers, sky props)
//   "Transparent", "Legacy Shaders/Transparent/Diffuse", any name with
//   "Transparent" in it                       lit, alpha-blended (glass)
//   "FieldGround"                             four ground looks blended by the
//                                             channels of the "_Control" texture
//
// Property names the renderer knows:
//   "_Color"          base colour (multiplied with the texture and the renderer's colour)
//   "_MainTex"        base texture
//   "_EmissionColor"  added light, unaffected by night (lamps, lit windows)
//   "_Control"        FieldGround: control texture, channel r, g, b, a selects look 0..3
//   "_Look0".."_Look3"  FieldGround: colours of the four looks
//   "_Splat0".."_Splat3" FieldGround: optional textures of the four looks
//   "_LookScale"      FieldGround: world metres per repeat of a look's pattern
// Any other name is stored and read back but not drawn.
//
// A material file (assets/Materials/NAME.json) or an inline object in a
// component entry holds the same fields as JSON:
//   {"shader": "Standard", "color": [0.8, 0.1, 0.1], "texture": "Textures/x",
//    "tiling": [4, 4], "offset": [0, 0], "emission": [1, 0.9, 0.6],
//    "control": "Textures/field_control", "look0": "#8fa05a", "look1": "#6b4a2b",
//    "look2": "#4f3a22", "look3": "#9bbf4a", "splat0": "Textures/..", "lookScale": 4,
//    "renderQueue": 2000, "doubleSided": false}
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/core/Object.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Config;
class Texture;

enum class ShaderKind { Lit, Unlit, Transparent, FieldGround };

class Material final : public Object {
public:
    explicit Material(std::string shader = "Standard");
    static std::shared_ptr<Material> Create(std::string shader = "Standard") { return std::make_shared<Material>(std::move(shader)); }
    // A material file by resource path ("Materials/Glass"), loaded once and
    // shared; null with a log line when absent or malformed.
    static std::shared_ptr<Material> Load(std::string_view path);
    static void ClearCache();
    // Drops the cached materials nobody else holds; returns how many went.
    static std::size_t UnloadUnused();
    // Reads a configured material field: a resource path, or an inline object
    // (a material of its own). Errors go to the config.
    static bool Read(Config& cfg, const char* key, std::shared_ptr<Material>& out);
    static bool Read(Config& cfg, const char* key, std::vector<std::shared_ptr<Material>>& out);

    std::shared_ptr<Material> Clone() const;
    // Takes the shader and every property of another material.
    void CopyPropertiesFromMaterial(const Material& other);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    const std::string& shaderName() const { return shader_; }
    void SetShader(std::string name);
    ShaderKind kind() const { return kind_; }
    static ShaderKind KindOfShader(std::string_view name);

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; ++revision_; }
    const Color& emission() const { return emission_; }
    void SetEmission(const Color& c) { emission_ = c; ++revision_; }
    Texture* mainTexture() const { return mainTex_.get(); }
    const std::shared_ptr<Texture>& mainTextureShared() const { return mainTex_; }
    void SetMainTexture(std::shared_ptr<Texture> t) { mainTex_ = std::move(t); ++revision_; }
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};

    // Named properties (see the list above).
    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
    Texture* GetTexture(std::string_view name) const;
    std::shared_ptr<Texture> GetTextureShared(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // FieldGround.
    Texture* controlTexture() const { return control_.get(); }
    const std::array<Color, 4>& looks() const { return looks_; }
    Texture* lookTexture(int i) const { return splats_[static_cast<size_t>(i)].get(); }
    float lookScale() const { return lookScale_; }

    // Draw order: below 2500 opaque, from 2500 transparent (drawn after, far to near).
    int renderQueue() const;
    void SetRenderQueue(int q) { renderQueue_ = q; }
    bool doubleSided = false;

    // Grows with every change (the renderer refreshes what it caches).
    uint32_t revision() const { return revision_; }

    // Fills the fields from a material entry (file or inline object).
    void Configure(Config& cfg);

private:
    std::string name_;
    std::string shader_;
    ShaderKind kind_ = ShaderKind::Lit;
    Color color_ = Color::white();
    Color emission_ = Color::black();
    std::shared_ptr<Texture> mainTex_;
    std::shared_ptr<Texture> control_;
    std::array<std::shared_ptr<Texture>, 4> splats_;
    std::array<Color, 4> looks_;
    float lookScale_ = 4.0f;
    int renderQueue_ = -1;
    struct NamedColor { std::string name; Color value; };
    struct NamedTexture { std::string name; std::shared_ptr<Texture> value; };
    struct NamedFloat { std::string name; float value; };
    std::vector<NamedColor> colors_;
    std::vector<NamedTexture> textures_;
    std::vector<NamedFloat> floats_;
    uint32_t revision_ = 1;
};

} // namespace furrow
