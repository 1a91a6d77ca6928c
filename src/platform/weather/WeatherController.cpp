#include "platform/weather/WeatherController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderSettings.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace furrow {

FURROW_COMPONENT(WeatherController)

namespace {
std::vector<WeatherController*>& Live() {
    static std::vector<WeatherController*> live;
    return live;
}
FURROW_STATIC_RESET([] { Live().clear(); })

constexpr float kSunrise = 6.0f;
constexpr float kSunset = 19.5f;
constexpr float kNoonElevation = 62.0f;  // degrees above the horizon at midday
} // namespace

float WeatherController::WrapHour(float h) {
    if (!std::isfinite(h)) return h;
    h = std::fmod(h, 24.0f);
    if (h < 0) h += 24.0f;
    return h >= 24.0f ? 0.0f : h;
}

void WeatherController::SetHour(float h) {
    if (!std::isfinite(h)) h = std::isfinite(initialHour) ? initialHour : 0.0f;
    currentHour = WrapHour(h);
}

float WeatherController::SunElevation() const {
    float h = WrapHour(std::isfinite(currentHour) ? currentHour : 0.0f);
    // Above the horizon from sunrise to sunset, a sine arc peaking halfway;
    // below it at night, lowest halfway through the night.
    if (h >= kSunrise && h <= kSunset)
        return kNoonElevation * std::sin(3.14159265f * (h - kSunrise) / (kSunset - kSunrise));
    float night = 24.0f - (kSunset - kSunrise);
    float since = h > kSunset ? h - kSunset : h + 24.0f - kSunset;
    return -kNoonElevation * std::sin(3.14159265f * since / night);
}

Vector3 WeatherController::SunDirection() const {
    float elev = SunElevation() * 3.14159265f / 180.0f;
    // Across the sky from east (morning) to west (evening), turned by sunYaw.
    float h = WrapHour(std::isfinite(currentHour) ? currentHour : 0.0f);
    float dayPart = std::clamp((h - kSunrise) / (kSunset - kSunrise), 0.0f, 1.0f);
    float azimuth = (90.0f - 180.0f * dayPart + sunYaw) * 3.14159265f / 180.0f;
    Vector3 toSun{std::cos(elev) * std::sin(azimuth), std::sin(elev), std::cos(elev) * std::cos(azimuth)};
    return (-toSun).normalized();
}

float WeatherController::Daylight() const {
    // Full day from 6 degrees above the horizon, dark from 4 below.
    float e = SunElevation();
    float t = std::clamp((e + 4.0f) / 10.0f, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float WeatherController::SunIntensity() const {
    float day = Daylight() * std::clamp(SunElevation() / 30.0f + 0.35f, 0.0f, 1.0f);
    if (isRaining()) day *= 0.55f;
    return 0.04f + 0.96f * day;  // a faint moonlight at night
}

Color WeatherController::SunColor() const {
    // Warm near the horizon, near white high up, pale blue moonlight at night.
    float e = std::clamp(SunElevation() / 35.0f, 0.0f, 1.0f);
    Color low{1.0f, 0.62f, 0.36f, 1}, high{1.0f, 0.97f, 0.9f, 1}, moon{0.55f, 0.62f, 0.85f, 1};
    Color c = Color::Lerp(moon, Color::Lerp(low, high, e), Daylight());
    if (isRaining()) c = Color::Lerp(c, Color{0.75f, 0.78f, 0.82f, 1}, 0.6f);
    return c;
}

Color WeatherController::AmbientColor() const {
    Color night{0.05f, 0.06f, 0.1f, 1}, day{0.42f, 0.45f, 0.5f, 1};
    Color c = Color::Lerp(night, day, Daylight());
    if (isRaining()) c = c * 0.75f;
    c.a = 1;
    return c;
}

Color WeatherController::FogColor() const {
    Color night{0.04f, 0.05f, 0.08f, 1}, day{0.72f, 0.8f, 0.88f, 1}, rain{0.55f, 0.58f, 0.62f, 1};
    Color d = isRaining() ? rain : day;
    return Color::Lerp(night, d, Daylight());
}

WeatherController* WeatherController::active() { return Live().empty() ? nullptr : Live().back(); }

void WeatherController::Start() { SetHour(initialHour); }

void WeatherController::OnEnable() {
    std::erase(Live(), this);
    Live().push_back(this);
}

void WeatherController::OnDisable() {
    std::erase(Live(), this);
    if (Live().empty()) RenderSettings::hour = -1.0f;  // the scene's own sun again
}

void WeatherController::Update() {
    if (!std::isfinite(currentHour)) SetHour(initialHour);
    if (dayLength > 0 && Time::deltaTime > 0) currentHour = WrapHour(currentHour + Time::deltaTime * 24.0f / dayLength);
}

void WeatherController::LateUpdate() {
    if (active() != this) return;
    // What the renderer draws this frame: the hour (sun, sky, ambient), the
    // weather's darkening, the fog's reach and the sun's shadows.
    if (!std::isfinite(currentHour)) SetHour(initialHour);
    RenderSettings::hour = WrapHour(currentHour);
    RenderSettings::overcast = isRaining() ? 0.8f : 0.0f;
    RenderSettings::fogEndDistance = static_cast<float>(fogEnd);
    QualitySettings::SetShadows(dayShadows && Daylight() > 0.5f);
}

void WeatherController::Configure(Config& cfg) {
    cfg.Read("currentHour", currentHour);
    cfg.Read("initialHour", initialHour);
    cfg.Read("dayLength", dayLength);
    cfg.Read("weatherType", weatherType);
    cfg.Read("fogEnd", fogEnd);
    cfg.Read("dayShadows", dayShadows);
    cfg.Read("lightningShadows", lightningShadows);
    cfg.Read("sunYaw", sunYaw);
}

} // namespace furrow
