#pragma once
// The weather and day-night cycle. The hour of the day (0..24, wrapping)
// advances with game time: a whole day lasts `dayLength` seconds of game
// time, so the clock stands still at time scale 0. When the controller first
// becomes active the current hour starts at `initialHour`.
//
// Every frame the active controller hands the renderer the hour, the rain's
// darkening, the fog end distance and the sun's shadows (day shadows while
// there is daylight; no lightning is simulated, so the lightning-shadow flag
// is only kept). The game reads and sets the hour, the weather type code,
// the fog end distance and the two shadow flags. Weather type codes are the
// game's own; codes 2, 3 and 9 are rain, which dims the light.
//
// Scene file: { "type": "WeatherController", "initialHour": 7, "dayLength": 1440,
//   "weatherType": 4, "fogEnd": 400, "dayShadows": false, "lightningShadows": false }
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/scene/DayNightLighting.h"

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

    // Sets the hour, wrapped into 0..24 (NaN and infinities give initialHour).
    void SetHour(float h);
    static float WrapHour(float h);
    bool isRaining() const { return weatherType == 2 || weatherType == 3 || weatherType == 9; }

    // How much the weather darkens the day: 0 clear, 0.8 in rain.
    float overcast() const;
    // The light of the current hour and weather, as the renderer draws it
    // (the same day-night model): the light's direction (the sun by day,
    // the moon at night; the way the light travels), its colour at full
    // strength and its strength (faint at night), the ambient and fog colours.
    FrameLighting Lighting() const;
    Vector3 SunDirection() const;
    Color SunColor() const;
    float SunIntensity() const;   // strongest about midday, a faint moonlight at night
    Color AmbientColor() const;
    Color FogColor() const;
    float Daylight() const;       // 0 night .. 1 full day

    // The controller the renderer should use (the last one that became active).
    static WeatherController* active();

    void Configure(Config& cfg) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
};

} // namespace furrow
