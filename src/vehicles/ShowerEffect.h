#pragma once
// Water streaks running down the screen: a full-screen pass that offsets
// the picture by a normal map scrolled downwards. Sits on a camera. It shows
// while the driven vehicle is in water and for a few seconds after it comes
// out, fading away, and (at kRain of its strength) as hard as it rains.
#include "platform/render/scene/ScreenPass.h"
#include <memory>
#include <string>

namespace furrow {

class Material;
class Texture;
struct PointEntered;
struct PointLeft;

class ShowerEffect : public ScreenPass {
public:
    // Seconds the streaks take to come and to run dry after the water.
    static constexpr float kWetting = 0.3f, kDrying = 3.0f;
    static constexpr float kRain = 0.6f;  // how much of the streaks full rain shows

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
    void OnRenderImage() override;
    float PassWeight() const override { return wet_; }
    Material* PassMaterial() const override { return material_.get(); }
    // The driven vehicle splashes through water (or came out of it).
    bool inWater() const { return inWater_; }

    void OnWaterEntered(const PointEntered& e);
    void OnWaterLeft(const PointLeft& e);

    void Configure(Config& cfg) override;
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<Material> material_;
    bool inWater_ = false;
    float wet_ = 0;  // how much of the streaks shows, 0..1
};

} // namespace furrow
