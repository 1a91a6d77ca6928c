#pragma once
// The weather and day-night cycle. The hour of the day (0..24, wrapping)
// advances with game time: a whole day lasts `dayLength` seconds of game
// time, so the clock stands still at time scale 0. When the controller first
// becomes active the current hour starts at `initialHour`.
//
// The renderer reads the sun (direction, colour, intensity), the ambient
// light and the fog from here; the game reads and sets the hour, the weather
// type code, the fog end distance and the two shadow flags. Weather type
// codes are the game's own; codes 2, 3 and 9 are rain, which dims the light.
//
// Scene file: { "type": "WeatherController", "initialHour": 7, "dayLength": 1440,
//   "weatherType": 4, "fogEnd": 400, "dayShadows": false, "lightningShadows": false,
//   "sunYaw": 30 }
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace furrow {

class WeatherController : public Behaviour {
public:
    float currentHour = 7;
    float initialHour = 7;
    float dayLength = 1440;   // game seconds per 24 hours; 0 or less stops the clock
    int weatherType = 4;
    int fogEnd = 400;         // metres
    bool dayShadows = false;
    bool lightningShadows = false;
    float sunYaw = 30;        // compass heading of the sun's path (degrees)

    // Sets the hour, wrapped into 0..24 (NaN and infinities give initialHour).
    void SetHour(float h);
    static float WrapHour(float h);
    bool isRaining() const { return weatherType == 2 || weatherType == 3 || weatherType == 9; }

    // Height of the sun above the horizon in degrees (negative at night).
    float SunElevation() const;
    // Direction the sunlight travels (from the sun toward the ground), unit length.
    Vector3 SunDirection() const;
    Color SunColor() const;
    float SunIntensity() const;   // 0 (dark) .. about 1 at noon
    Color AmbientColor() const;
    Color FogColor() const;

    // The controller the renderer should use (the last one that became active).
    static WeatherController* active();

    void Configure(Config& cfg) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    float Daylight() const;  // 0 night .. 1 full day
};

} // namespace furrow
