// The probes of the farm's sounds, as FarmSounds plays them (the headless
// game has no sound files, so these read what it asks its sources for):
//   sounds.work     the work sound: 0 none, 1 plough, 2 seeder, 3 sprayer, 4 header
//   sounds.grain    1 while pouring grain is heard
//   sounds.sales    sales heard since the game opened
//   sounds.taps     button taps heard since the game opened
//   sounds.day, sounds.night, sounds.rain   the outdoors beds' volumes now
#include "gameplay/FarmSounds.h"
#include "platform/core/ScenarioProbes.h"

namespace furrow {

namespace {
template <typename F> std::optional<ProbeValue> Read(F f) {
    FarmSounds* s = FarmSounds::Find();
    if (!s) return std::nullopt;
    return ProbeValue{static_cast<double>(f(*s))};
}
} // namespace

FURROW_PROBE("sounds.work", [] { return Read([](const FarmSounds& s) { return static_cast<int>(s.work()); }); })
FURROW_PROBE("sounds.grain", [] { return Read([](const FarmSounds& s) { return s.grainPouring() ? 1 : 0; }); })
FURROW_PROBE("sounds.sales", [] { return Read([](const FarmSounds& s) { return s.sales(); }); })
FURROW_PROBE("sounds.taps", [] { return Read([](const FarmSounds& s) { return s.taps(); }); })
FURROW_PROBE("sounds.day", [] { return Read([](const FarmSounds& s) { return s.dayVolume(); }); })
FURROW_PROBE("sounds.night", [] { return Read([](const FarmSounds& s) { return s.nightVolume(); }); })
FURROW_PROBE("sounds.rain", [] { return Read([](const FarmSounds& s) { return s.rainVolume(); }); })

} // namespace furrow
