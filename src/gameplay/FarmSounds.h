#pragma once
// The farm's sounds besides the engines: the machine at work (the plough
// tearing the soil, the seeder's rattle, the sprayer's hiss, the combine's
// header and reel), grain pouring from a combine's spout or a tipping
// trailer (heard where it pours), a sale, the tap of every HUD button, and
// the outdoors: birds and a breeze by day, crickets at night, the hiss of
// the rain, each as loud as the hour and the weather have it (blending over
// a couple of seconds). Its sources are children of its object in the
// gameplay scene.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class AudioSource;
class Vehicle;
struct LoadSold;

class FarmSounds : public Behaviour {
public:
    enum class Work { None, Plough, Seeder, Sprayer, Header };

    Ref<AudioSource> sound_plough, sound_seeder, sound_sprayer, sound_header;
    Ref<AudioSource> sound_grain, sound_sale, sound_tap;
    Ref<AudioSource> sound_day, sound_night, sound_rain;
    float bed_volume = 0.45f;   // the outdoors at its loudest
    float rain_volume = 0.7f;

    // Which work sound the vehicle makes now.
    static Work WorkOf(const Vehicle* v);
    Work work() const { return work_; }
    bool grainPouring() const { return pouring_; }
    int sales() const { return sales_; }
    int taps() const { return taps_; }
    float dayVolume() const { return day_; }
    float nightVolume() const { return night_; }
    float rainVolume() const { return rain_; }

    static FarmSounds* Find();

    void Configure(Config& cfg) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnLoadSold(const LoadSold& e);
    void OnButton(bool down);
    void PlayWork(Work w, float speedKmh);
    void Pour();
    void Outdoors();
    Work work_ = Work::None;
    bool pouring_ = false;
    int sales_ = 0, taps_ = 0;
    float day_ = 0, night_ = 0, rain_ = 0;
    int buttonListener_ = 0;
};

} // namespace furrow
