#pragma once
// Water streaks running down the screen in the rain: a full-screen pass that
// offsets the picture by a normal map scrolled downwards. Sits on a camera.
#include "platform/core/Behaviour.h"
#include <memory>
#include <string>

namespace furrow {

class Material;
class Texture;

class ShowerEffect : public Behaviour {
public:
    std::string shader;                // empty: "ShowerEffectShader"
    std::shared_ptr<Texture> NormalMap;  // none: the texture "NormShower"
    float alpha = 0.03f;
    float intensity = 1;
    float scrollSpeed = 0.5f;
    float scrollPos = 0;

    // The material of the pass (built at creation).
    Material* material() const { return material_.get(); }
    // Called when the camera's picture is finished: sets the pass's values.
    // The renderer then draws the picture through material().
    void OnRenderImage();

    void Configure(Config& cfg) override;
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<Material> material_;
};

} // namespace furrow
