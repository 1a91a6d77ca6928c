#pragma once
// What the quality tier ("devicerange", -1 to 3) sets when a game opens: the
// main camera's view distances by layer, the mirrors' reach, fog, shadows,
// the quality preset, antialiasing, the physics step, and the render
// resolution ("gameplayresolution").
#include "platform/core/Ref.h"

namespace furrow {

class Camera;
class Vehicle;
class WeatherController;

class GraphicsQuality {
public:
    struct Distances {
        float main, buildings, traffic, vegetation, streetobjects, roads;
    };
    // The view distances of a tier (tiers below -1 and above 3: none).
    static const Distances* DistancesOf(int tier);

    static void Apply(Camera* mainCamera, Vehicle* driven, const Ref<WeatherController>& weather);
    static void CameraCullDistances(Camera* mainCamera, Vehicle* driven, const Distances& d);
};

} // namespace furrow
