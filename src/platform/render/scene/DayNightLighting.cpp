/*
 * Works out the sun, ambient, sky and fog colours of a frame. With an hour of 0 or more in the
 * settings, everything follows from the height of a computed sun, and the scene's sun only tints
 * and scales the direct light. With a negative hour the scene's sun gives direction and colour,
 * and the remaining colours come straight from the settings. Nothing is kept between calls.
 */
#include "platform/render/scene/DayNightLighting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/RenderRegistry.h"
#include "platform/render/scene/RenderSettings.h"
#include <algorithm>
#include <cmath>

namespace furrow {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kSunrise = 6.0f, kSunset = 19.5f;

// Eased step from 0 at e0 to 1 at e1, flat at both ends; e0 and e1 must differ. A quarter of the
// way gives 0.16, halfway 0.5.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
Color Scale(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

// The sun named in the settings wins while it is active; otherwise the first directional light
// registered is used, or null if there is none.
Light* SceneSun() {
    if (Light* s = RenderSettings::sun.get(); s && s->isActiveAndEnabled()) return s;
    for (Light* l : RenderRegistry::lights())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}
} // namespace

FrameLighting DayNightLighting::AtHour(float hour, float overcast) {
    hour = std::fmod(hour, 24.0f);
    // fmod keeps the sign, so hour -1 has to be lifted to 23.
    if (hour < 0) hour += 24.0f;
    overcast = std::clamp(overcast, 0.0f, 1.0f);
    FrameLighting f;
    // Position of the sun along its arc: 0 at sunrise, 1 at sunset; outside
    // the day it continues below the horizon.
    float arc = (hour - kSunrise) / (kSunset - kSunrise);
    // At midnight arc jumps from 1.33 to -0.44, but the sun is far below the horizon on both sides
    // (e about -0.79 and -0.86), so day and dusk are 0 and the colours do not jump.
    float angle = arc * kPi;              // 0 east .. pi west
    float elevation = std::sin(angle) * 1.05f;  // radians above the horizon, about 60 degrees at noon
    float e = std::sin(elevation);        // height of the sun over the horizon, -1..1
    Vector3 toSun{std::cos(angle) * std::cos(elevation), std::sin(elevation), -std::sin(angle) * 0.45f * std::cos(elevation)};
    toSun = toSun.normalized();

    float day = Smooth(-0.10f, 0.22f, e);   // 0 at night, 1 once the sun is well up
    float low = 1.0f - Smooth(0.05f, 0.45f, e);  // warmth of a low sun
    f.daylight = day;

    Color noonSun{1.0f, 0.96f, 0.88f, 1}, lowSun{1.0f, 0.62f, 0.36f, 1};
    // Sun and sky light together stay near 1 at noon: strong colours, nothing burnt out.
    Color sun = Scale(Mix(noonSun, lowSun, low), day * (1.0f - 0.65f * overcast) * 0.72f);
    Color moon{0.30f, 0.36f, 0.52f, 1};
    float night = 1.0f - day;
    // A frame has a single direct light, so moon and sun take turns. The change comes at day =
    // 0.5, where e is 0.06, and the moon's strength has faded to 0 by then.
    if (night > 0.5f) {
        // Moonlight from high in the south-west keeps the land faintly visible.
        f.sunDirection = -Vector3{-0.35f, 0.85f, -0.4f}.normalized();
        f.sunColor = Scale(moon, 0.35f * (night - 0.5f) * 2.0f);
    } else {
        f.sunDirection = -toSun;
        f.sunColor = sun;
    }

    Color daySky{0.36f, 0.62f, 0.93f, 1}, dayHorizon{0.76f, 0.86f, 0.95f, 1};
    Color duskSky{0.28f, 0.32f, 0.55f, 1}, duskHorizon{0.98f, 0.62f, 0.38f, 1};
    Color nightSky{0.015f, 0.02f, 0.06f, 1}, nightHorizon{0.04f, 0.05f, 0.11f, 1};
    Color greySky{0.52f, 0.56f, 0.60f, 1};
    float dusk = std::clamp(1.0f - std::fabs(e) / 0.25f, 0.0f, 1.0f);  // near the horizon, either side
    Color top = Mix(Mix(nightSky, daySky, day), duskSky, dusk * 0.5f);
    Color horizon = Mix(Mix(nightHorizon, dayHorizon, day), duskHorizon, dusk * 0.7f);
    // The grey is dimmed with daylight, so an overcast night stays dark: its factor is 0.25 at
    // night and 1 by day.
    f.skyTop = Mix(top, Scale(greySky, 0.25f + 0.75f * day), overcast * 0.8f);
    f.skyHorizon = Mix(horizon, Scale(greySky, 0.3f + 0.7f * day), overcast * 0.8f);
    // Fog takes the horizon's colour so that distant ground fades into the sky behind it.
    f.fogColor = f.skyHorizon;

    Color dayAmbient{0.40f, 0.43f, 0.50f, 1}, nightAmbient{0.045f, 0.055f, 0.09f, 1};
    f.ambientSky = Mix(nightAmbient, dayAmbient, day);
    f.ambientSky = Mix(f.ambientSky, Scale(Color{0.55f, 0.56f, 0.58f, 1}, 0.1f + 0.9f * day), overcast * 0.5f);
    // Taken from the finished sky ambient, so it follows both hour and overcast. A clear noon
    // averages 0.443, times 0.55 gives 0.244 before the earthy tint.
    f.ambientGround = Scale(Color{0.62f, 0.56f, 0.45f, 1}, 0.55f * (f.ambientSky.r + f.ambientSky.g + f.ambientSky.b) / 3.0f);
    return f;
}

FrameLighting DayNightLighting::Current() {
    Light* sun = SceneSun();
    FrameLighting f;
    if (RenderSettings::hour >= 0) {
        f = AtHour(RenderSettings::hour, RenderSettings::overcast);
        if (sun) {
            // Scales whichever light AtHour chose, moonlight included; the direction of the
            // scene's sun is not used here.
            Color c = sun->color;
            float k = sun->intensity;
            f.sunColor = {f.sunColor.r * c.r * k, f.sunColor.g * c.g * k, f.sunColor.b * c.b * k, 1};
        }
        return f;
    }
    if (sun) {
        f.sunDirection = sun->transform()->forward().normalized();
        f.sunColor = Scale(sun->color, sun->intensity);
    } else {
        // Black light, while sunDirection keeps its non-zero default and stays usable as a
        // direction.
        f.sunColor = {0, 0, 0, 1};
    }
    f.ambientSky = RenderSettings::ambientLight;
    f.ambientGround = Scale(RenderSettings::ambientLight, 0.6f);
    f.skyTop = RenderSettings::skyColor;
    f.skyHorizon = RenderSettings::horizonColor;
    f.fogColor = RenderSettings::fogColor;
    // Daylight is estimated from the sun's mean brightness: white at intensity 2 is capped at 1,
    // and no sun gives 0, which puts lampScale at 1.
    float lum = (f.sunColor.r + f.sunColor.g + f.sunColor.b) / 3.0f;
    f.daylight = std::clamp(lum, 0.0f, 1.0f);
    return f;
}

} // namespace furrow
