/*
 * Runs the game clock, a repeatable plan of dry and rainy spells, and the wetness of the ground,
 * then passes the outcome to the renderer's global settings. Update advances the clock first, then
 * the plan, then the wetness, since each uses the result before it; LateUpdate publishes. Several
 * controllers may be enabled and each keeps its own time, but only the one enabled last publishes.
 * The light getters compute from the current hour and rain on each call, so they follow a changed
 * hour at once.
 */
#include "platform/weather/WeatherController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/scene/DayNightLighting.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderSettings.h"
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <vector>

namespace furrow {

FURROW_COMPONENT(WeatherController)

namespace {
// Enabled controllers in the order they were enabled; the last is the active one, and disabling it
// hands over to the one before.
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
    // Adding 24 to a tiny negative remainder can round to exactly 24, which has to become 0. An
    // hour of -1 gives 23.
    return h >= 24.0f ? 0.0f : h;
}

void WeatherController::SetHour(float h) {
    if (!std::isfinite(h)) h = std::isfinite(initialHour) ? initialHour : 0.0f;
    currentHour = WrapHour(h);
}

float WeatherController::overcast() const { return rain(); }

float WeatherController::rain() const {
    // The type code decides whether it rains at all; the plan only sets the strength. The floor of
    // 0.05 keeps a rain code from showing no rain while planned_ is still near 0.
    if (!isRaining()) return 0;
    // A rain the game sets (or a plan between its spells) falls in full.
    return changes ? std::max(planned_, 0.05f) : 1.0f;
}

namespace {
// A number in 0..1 from the seed and the spell (the same on every run).
float Draw01(uint32_t seed, uint32_t k) { return Mathf::Hash01(seed * 0x9E3779B1u ^ (k + 0x7F4A7C15u) * 0x85EBCA77u); }
float Within(const Vector2& range, float u) {
    // The range may be given in either order. The minimum of 0.01 hours makes every spell move
    // time forward, which the loops over spells need in order to end.
    const float lo = std::max(0.01f, std::min(range.x, range.y)), hi = std::max(lo, std::max(range.x, range.y));
    return lo + (hi - lo) * u;
}
} // namespace

// Depends only on the seed, k and the ranges, so asking again gives the same length, and Update
// and PlannedRain agree without storing the plan.
float WeatherController::SpellHours(int k) const {
    const float u = Draw01(static_cast<uint32_t>(seed), static_cast<uint32_t>(k));
    return Within(k % 2 ? rainSpell : drySpell, u);
}

// Walks the spells from the beginning, so any time can be asked about without touching the running
// state, at a cost that grows with hours. Negative and NaN times give 0.
float WeatherController::PlannedRain(double hours) const {
    if (!(hours >= 0)) return 0;
    double start = 0;
    for (int k = 0;; ++k) {
        const double len = SpellHours(k);
        if (hours < start + len) {
            if (k % 2 == 0) return 0;
            const double turn = std::max(1e-3, static_cast<double>(turnHours));
            // The nearer end of the shower sets the strength: 0.1 hours from either end with
            // turnHours 0.25 gives 0.4.
            const double in = std::min(hours - start, start + len - hours);
            return static_cast<float>(std::clamp(in / turn, 0.0, 1.0));
        }
        start += len;
    }
}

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
    // Scaled so the strongest channel is 1; SunIntensity carries the strength taken out here.
    return k > 0 ? Color{c.r / k, c.g / k, c.b / k, 1} : Color{0, 0, 0, 1};
}

Color WeatherController::AmbientColor() const { return Lighting().ambientSky; }
Color WeatherController::FogColor() const { return Lighting().fogColor; }
float WeatherController::Daylight() const { return Lighting().daylight; }

WeatherController* WeatherController::active() { return Live().empty() ? nullptr : Live().back(); }

void WeatherController::Start() { SetHour(initialHour); }

void WeatherController::OnEnable() {
    // Removing first avoids a double entry and moves this controller to the back, making it
    // active.
    std::erase(Live(), this);
    Live().push_back(this);
}

void WeatherController::OnDisable() {
    std::erase(Live(), this);
    if (Live().empty()) {
        RenderSettings::hour = -1.0f;  // the scene's own sun again
        RenderSettings::rain = RenderSettings::wetness = 0;
    }
}

void WeatherController::Update() {
    if (!std::isfinite(currentHour)) SetHour(initialHour);
    // With a dayLength of 1440, one second of game time is 1/60 hour, a minute on the clock.
    const float hours = dayLength > 0 && Time::deltaTime > 0 ? Time::deltaTime * 24.0f / dayLength : 0.0f;
    if (hours > 0) currentHour = WrapHour(currentHour + hours);
    if (changes) {
        // The plan counts elapsed hours apart from currentHour, so SetHour moves the sun without
        // skipping weather.
        clock_ += hours;
        // The plan's spells are walked as the clock passes them.
        while (clock_ >= spellStart_ + SpellHours(spell_)) {
            spellStart_ += SpellHours(spell_);
            ++spell_;
        }
        if (spell_ % 2 == 0) {
            planned_ = 0;
        } else {
            const double turn = std::max(1e-3, static_cast<double>(turnHours));
            const double in = std::min(clock_ - spellStart_, spellStart_ + SpellHours(spell_) - clock_);
            planned_ = static_cast<float>(std::clamp(in / turn, 0.0, 1.0));
        }
        const int type = spell_ % 2 ? rainType : dryType;
        // The code is replaced only when it disagrees with the plan about rain, so another rain
        // code set during a shower stays.
        if (isRaining() != (spell_ % 2 == 1)) weatherType = type;
    }
    // The ground gets wet with the rain and dries after it (a game that
    // opens in the rain opens on wet ground).
    const float r = rain();
    if (!settled_) {
        settled_ = true;
        wet_ = r;
    }
    // Wetness moves toward the rain's strength and stops there, so light rain never soaks the
    // ground fully.
    if (r > wet_) wet_ = std::min(r, wet_ + hours / std::max(1e-3f, turnHours));
    else wet_ = std::max(r, wet_ - hours / std::max(1e-3f, dryingHours));
}

void WeatherController::LateUpdate() {
    if (active() != this) return;
    // What the renderer draws this frame: the hour (sun, sky, ambient), the
    // weather's darkening, the fog's reach and the sun's shadows.
    if (!std::isfinite(currentHour)) SetHour(initialHour);
    RenderSettings::hour = WrapHour(currentHour);
    RenderSettings::overcast = overcast();
    RenderSettings::rain = rain();
    RenderSettings::wetness = wet_;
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
    cfg.Read("changes", changes);
    cfg.Read("seed", seed);
    cfg.Read("drySpell", drySpell);
    cfg.Read("rainSpell", rainSpell);
    cfg.Read("turnHours", turnHours);
    cfg.Read("dryingHours", dryingHours);
    cfg.Read("rainType", rainType);
    cfg.Read("dryType", dryType);
}

} // namespace furrow
