/*
 * Reads the lights setting in Start and switches the referenced effect to match, so a later change
 * of the setting is not picked up here.
 */
#include "traffic/CheckLights.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/render/scene/ImageEffects.h"
#include "save/Level.h"

namespace furrow {

FURROW_COMPONENT(CheckLights)

void CheckLights::Configure(Config& c) { c.Read("nextGenLights", nextGenLights); }

void CheckLights::Start() {
    ColorGrading* g = nextGenLights.get();
    if (!g) return;
    const int v = Level::GetLightsRange();
    if (v == 1) g->SetEnabled(true);
    else if (v == 0) g->SetEnabled(false);
}

} // namespace furrow
