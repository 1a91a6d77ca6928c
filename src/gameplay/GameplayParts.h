#pragma once
// The gameplay controller's reach into the panels, the wheel widget, sound,
// the day-night cycle, the walker and the seated driver figure, in one place.
// Each call does nothing (or answers a neutral value) for a part that is not
// there: a scene without a weather controller still has a clock, one without
// panels still plays.
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include <vector>

namespace furrow {

class AudioSource;
class Component;
class Config;
class FlyPanel;
class GameObject;
class GlowNightMaterials;
class Transform;
class UISteeringWheel;
class Vehicle;
class Walker;
class WeatherController;

class GameplayParts {
public:
    // Scene fields of these kinds.
    static void Read(Config& cfg, const char* key, Ref<FlyPanel>& out);
    static void Read(Config& cfg, const char* key, std::vector<Ref<FlyPanel>>& out);
    static void Read(Config& cfg, const char* key, Ref<AudioSource>& out);
    static void Read(Config& cfg, const char* key, Ref<UISteeringWheel>& out);
    static void Read(Config& cfg, const char* key, Ref<WeatherController>& out);
    static void Read(Config& cfg, const char* key, Ref<GlowNightMaterials>& out);

    // Objects shown and hidden, bodies held still.
    static void SetActive(const Ref<GameObject>& go, bool on);
    static void SetKinematic(Component& c, bool kinematic);

    // Sliding panels.
    static void Show(const Ref<FlyPanel>& p, bool animated);
    static void Hide(const Ref<FlyPanel>& p, bool animated);
    static bool IsOpen(const Ref<FlyPanel>& p);
    static GameObject* PanelObject(const Ref<FlyPanel>& p);

    // The on-screen steering wheel: its object and its behaviour.
    static void ShowWheel(const Ref<UISteeringWheel>& w, bool on);
    static void EnableWheel(const Ref<UISteeringWheel>& w, bool on);

    // Sound.
    static void SetMasterVolume(float v);
    static void PauseAll(bool on);
    static void Play(const Ref<AudioSource>& s);
    // Plays unless it is playing already.
    static void PlayOnce(const Ref<AudioSource>& s);
    static void Stop(const Ref<AudioSource>& s);
    static bool IsPlaying(const Ref<AudioSource>& s);

    // Day and night, weather.
    static bool HasWeather(const Ref<WeatherController>& w);
    static float Hour(const Ref<WeatherController>& w, float fallback);
    static void StartDay(const Ref<WeatherController>& w, float hour);
    static int WeatherType(const Ref<WeatherController>& w);
    static void SetWeatherType(const Ref<WeatherController>& w, int type);
    // The weather setting: 0 leaves the weather turning as the scene has it,
    // 1 keeps it dry, 2 keeps it raining (other values count as 0).
    static void FixWeather(const Ref<WeatherController>& w, int setting);
    static void SetFogEnd(const Ref<WeatherController>& w, int distance);
    static void SetShadows(const Ref<WeatherController>& w, bool day, bool lightning);
    static void NightMaterials(const Ref<GlowNightMaterials>& g, bool isNight);

    // The walker of a driver object: its component, its two inputs, its eye.
    static Walker* WalkerOf(GameObject* driver);
    static void SetWalk(const Ref<Walker>& w, float horizontal, float vertical);
    static Transform* Eye(const Ref<Walker>& w);
    static Transform* WalkerTransform(const Ref<Walker>& w);

    // The figure seated in a vehicle, or null.
    static GameObject* SeatedDriver(Vehicle& v);
};

} // namespace furrow
