// The probes of the weather:
//   weather.raining   1 while it rains (the game's IsRaining)
//   weather.rain      how hard it rains, 0..1
//   weather.wet       how wet the ground is, 0..1
//   weather.changes   1 while the weather turns by itself
//   weather.hours     game hours of weather so far
//   weather.wet_roads how wet the roads look, 0..1 (-1 no road found yet)
#include "gameplay/MainGameplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/weather/WeatherController.h"
#include "platform/weather/WetSurfaces.h"

namespace furrow {

namespace {

WeatherController* Weather() {
    MainGameplay* m = MainGameplay::Find();
    return m ? m->weather_controller.get() : nullptr;
}

std::optional<ProbeValue> Number(double v) { return ProbeValue{v}; }

} // namespace

FURROW_PROBE("weather.raining", []() -> std::optional<ProbeValue> {
    MainGameplay* m = MainGameplay::Find();
    if (!m) return std::nullopt;
    return Number(m->IsRaining() ? 1 : 0);
})
FURROW_PROBE("weather.rain", []() -> std::optional<ProbeValue> {
    WeatherController* w = Weather();
    if (!w) return std::nullopt;
    return Number(w->rain());
})
FURROW_PROBE("weather.wet", []() -> std::optional<ProbeValue> {
    WeatherController* w = Weather();
    if (!w) return std::nullopt;
    return Number(w->wetness());
})
FURROW_PROBE("weather.changes", []() -> std::optional<ProbeValue> {
    WeatherController* w = Weather();
    if (!w) return std::nullopt;
    return Number(w->changes ? 1 : 0);
})
FURROW_PROBE("weather.hours", []() -> std::optional<ProbeValue> {
    WeatherController* w = Weather();
    if (!w) return std::nullopt;
    return Number(w->weatherHours());
})
FURROW_PROBE("weather.wet_roads", []() -> std::optional<ProbeValue> {
    WeatherController* w = Weather();
    WetSurfaces* s = w ? w->gameObject()->GetComponent<WetSurfaces>() : nullptr;
    if (!s) return std::nullopt;
    return Number(s->surfaceCount() ? s->shownWetness() : -1.0);
})

} // namespace furrow
