#pragma once
// The game's basic sounds made at start-up where no recorded sound file
// exists: the engine note (a seamless loop whose pitch the engine speed
// sets), horns, the indicator tick, engine start and stop, refuelling and a
// water splash; the farm's sounds: the plough, seeder, sprayer and header at
// work, grain pouring, a sale, a button's tap and the outdoors by day, by
// night and in the rain. Known by the last part of their resource path:
//   engine, horn (horn_low, horn_high, horn_car, horn_truck), blink,
//   start_engine, stop_engine, refuel, splash (watersplash), plough_work,
//   seeder_work, sprayer_work, header_work, grain_flow, sale, ui_tap,
//   outdoor_day, outdoor_night, rain
// so "Vehicles/Sounds/horn_low" and "Sounds/horn" both find one.
#include "platform/audio/AudioClip.h"
#include <memory>
#include <string_view>

namespace furrow {

class SoundSynth {
public:
    static constexpr int kRate = 44100;
    // The clip for a resource path, or null for a sound it does not make.
    static std::shared_ptr<AudioClip> Make(std::string_view path);
    // Lets AudioClip::Load fall back to these.
    static void Install();
};

} // namespace furrow
