/*
 * Puts every scene-wide setting back to the value its declaration starts with, so a default
 * changed here must be changed there too.
 */
#include "platform/render/scene/RenderSettings.h"
#include "platform/render/scene/Light.h"

namespace furrow {

void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.72f, 0.80f, 0.88f, 1.0f};
    fogStartDistance = 80.0f;
    fogEndDistance = 500.0f;
    ambientLight = {0.42f, 0.45f, 0.50f, 1.0f};
    skyColor = {0.45f, 0.68f, 0.92f, 1.0f};
    horizonColor = {0.78f, 0.86f, 0.92f, 1.0f};
    hour = -1.0f;
    overcast = 0.0f;
    rain = 0.0f;
    wetness = 0.0f;
    sun.reset();
}

} // namespace furrow
