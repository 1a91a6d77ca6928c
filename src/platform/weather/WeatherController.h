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
// With `changes` on, the weather turns by itself: dry spells and showers in
// turn, each as long as the seed draws it within its range (in game hours),
// the rain building up and dying away over `turnHours` at either end. The
// first spell is dry. The weather type code follows (`rainType` while it
// rains, `dryType` else). With it off the code stays as the game sets it.
// Either way the rain's strength (0..1), and how wet the ground is (it gets
// wet within a quarter hour of rain and dries over `dryingHours`), go to
// the renderer with the frame.
//
// Scene file: { "type": "WeatherController", "initialHour": 7, "dayLength": 1440,
//   "weatherType": 4, "fogEnd": 400, "dayShadows": false, "lightningShadows": false,
//   "changes": true, "seed": 1, "drySpell": [2, 6], "rainSpell": [0.75, 2], "turnHours": 0.25,
//   "dryingHours": 1.5, "rainType": 2, "dryType": 4 }
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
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

    // ---- The weather that turns ----
    bool changes = false;
    int seed = 1;
    Vector2 drySpell{2, 6};       // game hours, shortest and longest
    Vector2 rainSpell{0.75f, 2};
    float turnHours = 0.25f;      // the rain builds up (and dies away) over this
    float dryingHours = 1.5f;     // wet ground dries over this once the rain stops
    int rainType = 2;
    int dryType = 4;

    // The plan's spell k (0 dry, 1 rain, 2 dry, ...): its length in hours.
    float SpellHours(int k) const;
    // How hard the plan has it raining `hours` into the weather (0..1).
    float PlannedRain(double hours) const;
    // Game hours of weather so far (the plan's clock).
    double weatherHours() const { return clock_; }
    // How hard it rains now (0..1) and how wet the ground is (0..1).
    float rain() const;
    float wetness() const { return wet_; }
    // The ground as wet as the rain has it now (for a game that opens in the
    // rain; otherwise it wets and dries with the weather).
    void SettleGround() { wet_ = rain(); }

    // Sets the hour, wrapped into 0..24 (NaN and infinities give initialHour).
    void SetHour(float h);
    static float WrapHour(float h);
    bool isRaining() const { return weatherType == 2 || weatherType == 3 || weatherType == 9; }

    // How much the weather darkens the day: 0 clear, 1 in full rain.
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

private:
    double clock_ = 0;
    float planned_ = 0;
    float wet_ = 0;
    int spell_ = 0;          // the plan's current spell
    double spellStart_ = 0;  // and when it began
    bool settled_ = false;   // the ground's wetness set at the first frame
};

} // namespace furrow
