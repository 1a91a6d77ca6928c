#include "platform/weather/WeatherController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/scene/DayNightLighting.h"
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

float WeatherController::overcast() const { return isRaining() ? 0.8f : 0.0f; }

FrameLighting WeatherController::Lighting() const {
    float h = std::isfinite(currentHour) ? currentHour : initialHour;
    return DayNightLighting::AtHour(std::isfinite(h) ? h : 0.0f, overcast());
}

Vector3 WeatherController::SunDirection() const { return Lighting().sunDirection; }

float WeatherController::SunIntensity() const {
    Color c = Lighting().sunColor;
    return std::max({c.r, c.g, c.b});
}

Color WeatherController::SunColor() const {
    Color c = Lighting().sunColor;
    float k = std::max({c.r, c.g, c.b});
    return k > 0 ? Color{c.r / k, c.g / k, c.b / k, 1} : Color{0, 0, 0, 1};
}

Color WeatherController::AmbientColor() const { return Lighting().ambientSky; }
Color WeatherController::FogColor() const { return Lighting().fogColor; }
float WeatherController::Daylight() const { return Lighting().daylight; }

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
    RenderSettings::overcast = overcast();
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
}

} // namespace furrow
