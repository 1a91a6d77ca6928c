#pragma once
// The light of one frame: sun, ambient, sky and fog colours, from the hour of
// the day-night cycle (RenderSettings::hour) or, with the cycle off, from the
// scene's sun and the configured settings.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace furrow {

struct FrameLighting {
    Vector3 sunDirection{0.3f, -0.8f, 0.5f};  // the way sunlight travels (towards the ground)
    Color sunColor{1, 1, 1, 1};               // colour times intensity
    Color ambientSky{0.4f, 0.45f, 0.5f, 1};   // light from above
    Color ambientGround{0.25f, 0.24f, 0.2f, 1};  // light bounced from below
    Color skyTop{0.45f, 0.68f, 0.92f, 1};
    Color skyHorizon{0.78f, 0.86f, 0.92f, 1};
    Color fogColor{0.72f, 0.8f, 0.88f, 1};
    float daylight = 1;  // 0 night .. 1 full day
    // Lamps and headlights count for little in daylight and fully at night.
    float lampScale() const { return 1.0f - 0.8f * daylight; }
};

class DayNightLighting {
public:
    // Sunrise about 6:00, sunset about 19:30; the sun rises in the east (+x),
    // stands in the south (-z) at midday and sets in the west. At night a faint
    // moonlight keeps silhouettes readable; lamps do the rest.
    static FrameLighting AtHour(float hour, float overcast);
    // The frame's lighting from RenderSettings and the scene's sun light.
    static FrameLighting Current();
};

} // namespace furrow
