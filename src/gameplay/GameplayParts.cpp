/*
 * Thin static helpers between the gameplay code and the panels, wheel, sound, weather and walker,
 * with no state of their own. Nearly all follow one pattern: resolve the Ref, act if the object is
 * there, and otherwise do nothing or return a fallback. Callers such as the HUD can therefore pass
 * unset scene fields without checking them. The volume and pause calls differ, as they write
 * static AudioListener members and so apply to all sound at once.
 */
#include "gameplay/GameplayParts.h"
#include "gameplay/GlowNightMaterials.h"
#include "menus/FlyPanel.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/walker/Walker.h"
#include "platform/weather/WeatherController.h"
#include "vehicles/MachineAnimations.h"
#include "vehicles/UISteeringWheel.h"
#include "vehicles/Vehicle.h"
#include <algorithm>
#include <cmath>

namespace furrow {


// The Read overloads let callers load fields of these types while knowing them only by forward
// declaration, since the full headers are included here.
void GameplayParts::Read(Config& cfg, const char* key, Ref<FlyPanel>& out) {
    cfg.Read(key, out);
}
void GameplayParts::Read(Config& cfg, const char* key, std::vector<Ref<FlyPanel>>& out) {
    cfg.Read(key, out);
}
void GameplayParts::Read(Config& cfg, const char* key, Ref<AudioSource>& out) {
    cfg.Read(key, out);
}
void GameplayParts::Read(Config& cfg, const char* key, Ref<UISteeringWheel>& out) {
    cfg.Read(key, out);
}
void GameplayParts::Read(Config& cfg, const char* key, Ref<WeatherController>& out) {
    cfg.Read(key, out);
}
// The night glow of the scene's materials is not yet available: a scene
// that names its behaviour still loads, and the field stays empty.
void GameplayParts::Read(Config& cfg, const char* key, Ref<GlowNightMaterials>& out) { cfg.Read(key, out); }

void GameplayParts::SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
void GameplayParts::SetKinematic(Component& c, bool kinematic) {
    // The body is looked up from the component passed in; if none is found, nothing changes.
    if (Rigidbody* rb = c.GetComponent<Rigidbody>()) rb->SetIsKinematic(kinematic);
}

void GameplayParts::Show(const Ref<FlyPanel>& p, bool animated) {
    if (FlyPanel* f = p.get()) f->Show(animated);
}
void GameplayParts::Hide(const Ref<FlyPanel>& p, bool animated) {
    if (FlyPanel* f = p.get()) f->Hide(animated);
}
bool GameplayParts::IsOpen(const Ref<FlyPanel>& p) {
    FlyPanel* f = p.get();
    return f && f->active;
}
GameObject* GameplayParts::PanelObject(const Ref<FlyPanel>& p) {
    FlyPanel* f = p.get();
    return f ? f->gameObject() : nullptr;
}

void GameplayParts::ShowWheel(const Ref<UISteeringWheel>& w, bool on) {
    if (UISteeringWheel* s = w.get()) s->gameObject()->SetActive(on);
}
void GameplayParts::EnableWheel(const Ref<UISteeringWheel>& w, bool on) {
    if (UISteeringWheel* s = w.get()) s->SetEnabled(on);
}

// A stored volume outside 0..1 (or not a number) never reaches the mixer as it is.
void GameplayParts::SetMasterVolume(float v) {
    // The finite check has to come first, because clamp would pass a NaN through. A stored 1.3
    // becomes 1, -0.2 becomes 0, and NaN or either infinity becomes full volume.
    AudioListener::volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
void GameplayParts::PauseAll(bool on) {
    AudioListener::pause = on;
}
void GameplayParts::Play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}
void GameplayParts::PlayOnce(const Ref<AudioSource>& s) {
    // Safe to call on every frame, unlike Play, which calls the source again even while it is
    // sounding.
    if (AudioSource* a = s.get(); a && !a->isPlaying()) a->Play();
}
void GameplayParts::Stop(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Stop();
}
bool GameplayParts::IsPlaying(const Ref<AudioSource>& s) {
    AudioSource* a = s.get();
    return a && a->isPlaying();
}

bool GameplayParts::HasWeather(const Ref<WeatherController>& w) {
    return static_cast<bool>(w);
}
float GameplayParts::Hour(const Ref<WeatherController>& w, float fallback) {
    if (WeatherController* c = w.get()) return c->currentHour;
    return fallback;
}
void GameplayParts::StartDay(const Ref<WeatherController>& w, float hour) {
    if (WeatherController* c = w.get()) {
        // The hour is set both as the starting value and as the current one before the object is
        // activated, so the cycle is already at the right time when it comes on.
        c->initialHour = hour;
        c->SetHour(hour);
        c->gameObject()->SetActive(true);
    }
}
int GameplayParts::WeatherType(const Ref<WeatherController>& w) {
    if (WeatherController* c = w.get()) return c->weatherType;
    // A missing controller answers 4, which a caller can't tell from a controller whose type is 4;
    // HasWeather settles that.
    return 4;
}
void GameplayParts::SetWeatherType(const Ref<WeatherController>& w, int type) {
    if (WeatherController* c = w.get()) c->weatherType = type;
}
void GameplayParts::FixWeather(const Ref<WeatherController>& w, int setting) {
    WeatherController* c = w.get();
    // Only 1 and 2 fix the weather. Any other setting returns here and leaves `changes` as it was,
    // so it doesn't undo an earlier fix.
    if (!c || (setting != 1 && setting != 2)) return;
    c->changes = false;
    c->weatherType = setting == 1 ? c->dryType : c->rainType;
    // Comes last because the ground has to settle for the type just chosen.
    c->SettleGround();
}
void GameplayParts::SetFogEnd(const Ref<WeatherController>& w, int distance) {
    if (WeatherController* c = w.get()) c->fogEnd = distance;
}
void GameplayParts::SetShadows(const Ref<WeatherController>& w, bool day, bool lightning) {
    if (WeatherController* c = w.get()) {
        c->dayShadows = day;
        c->lightningShadows = lightning;
    }
}
void GameplayParts::NightMaterials(const Ref<GlowNightMaterials>& g, bool isNight) {
    if (GlowNightMaterials* glow = g.get()) glow->Init(isNight);
}

Walker* GameplayParts::WalkerOf(GameObject* driver) {
    return driver ? driver->GetComponent<Walker>() : nullptr;
}
void GameplayParts::SetWalk(const Ref<Walker>& w, float horizontal, float vertical) {
    if (Walker* k = w.get()) {
        // Both inputs are overwritten together and without a range check, so passing zeros is how
        // a caller clears them.
        k->horizontal = horizontal;
        k->vertical = vertical;
    }
}
Transform* GameplayParts::Eye(const Ref<Walker>& w) {
    Walker* k = w.get();
    // Null can mean that there is no walker or that the walker has no target, so callers must
    // check the result.
    return k ? k->target.get() : nullptr;
}
Transform* GameplayParts::WalkerTransform(const Ref<Walker>& w) {
    Walker* k = w.get();
    return k ? k->transform() : nullptr;
}

GameObject* GameplayParts::SeatedDriver(Vehicle& v) { return MachineAnimations::FigureOf(v.driver_anim); }

} // namespace furrow
