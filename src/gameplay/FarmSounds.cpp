/*
 * Runs the looping sounds from state polled in Update and the one-off sounds from listeners set up
 * in Awake. Each frame PlayWork runs at most one kind of work loop, Pour places and runs the grain
 * loop, and Outdoors fades the three beds. A missing source is skipped while the state and
 * counters still update, so those can be read without any audio in the scene.
 */
#include "gameplay/FarmSounds.h"
#include "fieldwork/Trailer.h"
#include "gameplay/MainGameplay.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/weather/WeatherController.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/RosterTable.h"
#include "vehicles/Implement.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(FarmSounds)

namespace {
FarmSounds*& Instance() {
    static FarmSounds* p = nullptr;
    return p;
}
FURROW_STATIC_RESET([] { Instance() = nullptr; })

void Loop(const Ref<AudioSource>& s, bool on, float volume = -1) {
    AudioSource* a = s.get();
    if (!a) return;
    if (volume >= 0) a->volume = volume;
    // Called each frame, so Play and Stop go out just when the source's state differs from the
    // wanted one.
    if (on && !a->isPlaying()) a->Play();
    else if (!on && a->isPlaying()) a->Stop();
}

bool Pours(const Ref<ParticleSystem>& p) {
    const ParticleSystem* s = p.get();
    return s && s->isPlaying();
}
} // namespace

FarmSounds* FarmSounds::Find() { return Instance(); }

void FarmSounds::Configure(Config& cfg) {
    cfg.Read("sound_plough", sound_plough);
    cfg.Read("sound_seeder", sound_seeder);
    cfg.Read("sound_sprayer", sound_sprayer);
    cfg.Read("sound_header", sound_header);
    cfg.Read("sound_grain", sound_grain);
    cfg.Read("sound_sale", sound_sale);
    cfg.Read("sound_tap", sound_tap);
    cfg.Read("sound_day", sound_day);
    cfg.Read("sound_night", sound_night);
    cfg.Read("sound_rain", sound_rain);
    cfg.Read("bed_volume", bed_volume);
    cfg.Read("rain_volume", rain_volume);
}

void FarmSounds::Awake() {
    Instance() = this;
    Events<LoadSold>::Subscribe<&FarmSounds::OnLoadSold>(this);
    buttonListener_ = UIButton::AddAnyPressListener([this](bool down) { OnButton(down); });
}

void FarmSounds::OnDestroy() {
    // The listener captures `this`, so it must be removed before the object is gone.
    UIButton::RemoveAnyPressListener(buttonListener_);
    buttonListener_ = 0;
    // A newer instance may have taken the slot in its Awake; that one stays registered.
    if (Instance() == this) Instance() = nullptr;
}

FarmSounds::Work FarmSounds::WorkOf(const Vehicle* v) {
    if (!v || !v->working || !v->engine_on) return Work::None;
    // A working combine counts as header work whatever it tows; other vehicles need a towed
    // implement with a roster entry.
    if (v->isCombine()) return Work::Header;
    const Implement* i = v->trailer.get();
    const RosterEntry* e = i ? RosterTable::Find(i->trailer_id) : nullptr;
    if (!e) return Work::None;
    switch (e->kind) {
    case MachineKind::Plough: return Work::Plough;
    case MachineKind::Seeder: return Work::Seeder;
    case MachineKind::Sprayer: return Work::Sprayer;
    case MachineKind::CornHeader:
    case MachineKind::WheatHeader: return Work::Header;
    default: return Work::None;
    }
}

void FarmSounds::OnLoadSold(const LoadSold&) {
    ++sales_;
    if (AudioSource* a = sound_sale.get()) a->Play();
}

// Every button of the HUD and the menus taps when pressed; buttons that come
// with a later scene are picked up as they appear (looked for each second).
// Every button's tap, heard through the buttons' shared listener (no search
// of the scene for buttons made since).
void FarmSounds::OnButton(bool down) {
    if (!down) return;
    ++taps_;
    if (AudioSource* a = sound_tap.get()) a->PlayOneShot(a->clip, a->volume);
}

void FarmSounds::PlayWork(Work w, float speedKmh) {
    work_ = w;
    // A machine pulled faster works louder and a touch higher.
    const float k = std::clamp(speedKmh / 12.0f, 0.0f, 1.0f);
    // At 6 km/h k is 0.5, giving volume 0.675 and pitch 1.0; from 12 km/h up they stay at 0.9 and
    // 1.1. Each work source is visited on every call, so a change of work stops the old loop as
    // the new one starts.
    auto one = [&](const Ref<AudioSource>& s, Work mine) {
        Loop(s, w == mine, 0.45f + 0.45f * k);
        if (AudioSource* a = s.get()) a->pitch = 0.9f + 0.2f * k;
    };
    one(sound_plough, Work::Plough);
    one(sound_seeder, Work::Seeder);
    one(sound_sprayer, Work::Sprayer);
    one(sound_header, Work::Header);
}

// Grain heard where it pours: the first combine unloading or trailer tipping.
void FarmSounds::Pour() {
    MainGameplay* m = MainGameplay::Find();
    const Transform* at = nullptr;
    if (m)
        for (const Ref<Vehicle>& r : m->vehicles) {
            const Vehicle* v = r.get();
            if (!v) continue;
            // For one vehicle the spout is asked before the trailer; the first vehicle found
            // pouring ends the search, as there is a single grain source to place.
            if (Pours(v->unload_particles)) at = v->unload_particles->transform();
            else if (const Trailer* t = Trailer::Of(v->trailer.get()); t && Pours(t->remorca_particles))
                at = t->remorca_particles->transform();
            if (at) break;
        }
    pouring_ = at != nullptr;
    if (AudioSource* a = sound_grain.get(); a && at) a->transform()->SetPosition(at->position());
    Loop(sound_grain, pouring_);
}

// The outdoors: day and night beds by the daylight, both giving way to the
// rain as it grows; each volume eases to where it is going.
void FarmSounds::Outdoors() {
    MainGameplay* m = MainGameplay::Find();
    const WeatherController* w = m ? m->weather_controller.get() : nullptr;
    // Without a weather controller it is a full, dry day.
    const float daylight = w ? w->Daylight() : 1.0f;
    const float rain = w ? w->rain() : 0.0f;
    const float dry = 1.0f - rain;
    // A 0.02 s frame closes 1% of the gap to the target; the clamp keeps a frame longer than 2 s
    // from overshooting. Unscaled time keeps the fades going when the time scale is 0.
    const float ease = std::clamp(Time::unscaledDeltaTime / 2.0f, 0.0f, 1.0f);
    // With daylight 0.5, rain 0.5 and bed_volume 0.45, day and night each head for 0.1125.
    day_ += (bed_volume * daylight * dry - day_) * ease;
    night_ += (bed_volume * (1.0f - daylight) * dry - night_) * ease;
    rain_ += (rain_volume * rain - rain_) * ease;
    // Easing nears zero step by step, so 0.01 is the cut-off that stops a faded loop.
    Loop(sound_day, day_ > 0.01f, day_);
    Loop(sound_night, night_ > 0.01f, night_);
    Loop(sound_rain, rain_ > 0.01f, rain_);
}

void FarmSounds::Update() {
    MainGameplay* m = MainGameplay::Find();
    const Vehicle* v = m ? m->CurrentVehicle() : nullptr;
    const VehicleController* a = m ? m->CurrentAdapter() : nullptr;
    PlayWork(WorkOf(v), a ? a->vehicleSpeed_Km : 0.0f);
    Pour();
    Outdoors();
}

} // namespace furrow
