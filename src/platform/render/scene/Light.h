#pragma once
// A light. The sun is a directional light; street lights are point lights;
// headlights are spot lights pointing along the object's forward (+z) whose
// range is how far they reach (a headlight projector's far distance).
//
// Configured fields:
//   "lightType"  "directional", "point" or "spot" ["point"]
//   "color"      [white]
//   "intensity"  [1]
//   "range"      metres, point and spot [10]
//   "spotAngle"  full cone angle in degrees, spot [30]
//   "shadows"    bool: the sun casts shadows when the quality asks for them [true]
//   "enabled"    bool [true]
// The first enabled directional light is the sun unless RenderSettings names
// one. While the day-night hour is set (RenderSettings::hour), the sun's
// direction and colour follow the hour and its own values scale them.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include <vector>

namespace furrow {

enum class LightType { Directional, Point, Spot };

class Light final : public Component {
public:
    Light();
    ~Light() override;

    void Configure(Config& cfg) override;
    void OnEnable() override;
    void OnDisable() override;

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    bool shadows = true;

    // Enabled lights.
    static void GetAllLights(std::vector<Light*>& out);
    int registryIndex = -1;
};

} // namespace furrow
