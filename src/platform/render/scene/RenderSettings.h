#pragma once
// Scene-wide look: fog, ambient light, sky colour and the hour of the
// day-night cycle. Game code (the quality tier, the weather) writes these; the
// renderer reads them every frame. A new engine resets them.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace furrow {

class Light;

struct RenderSettings {
    static inline bool fog = false;
    static inline Color fogColor{0.72f, 0.80f, 0.88f, 1.0f};
    // Linear fog from start to end distance (metres from the camera).
    static inline float fogStartDistance = 80.0f;
    static inline float fogEndDistance = 500.0f;

    static inline Color ambientLight{0.42f, 0.45f, 0.50f, 1.0f};
    static inline Color skyColor{0.45f, 0.68f, 0.92f, 1.0f};      // overhead
    static inline Color horizonColor{0.78f, 0.86f, 0.92f, 1.0f};  // at the horizon

    // Hour of the day, 0..24; below 0 the day-night cycle is off and the
    // sun, sky and ambient are as configured. While set, the renderer takes
    // the sun direction, sun colour, sky, ambient and fog colour from the hour.
    static inline float hour = -1.0f;
    // Overcast weather darkens the day (0 clear .. 1 heavy rain).
    static inline float overcast = 0.0f;
    // How hard it rains (0..1: the streaks falling past the view) and how wet
    // the ground is (0..1: the wet look of the roads).
    static inline float rain = 0.0f;
    static inline float wetness = 0.0f;

    // The sun; empty: the first enabled directional light.
    static inline Ref<Light> sun;

    static void Reset();
};

} // namespace furrow
