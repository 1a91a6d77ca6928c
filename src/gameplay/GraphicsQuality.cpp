/*
 * Apply reads the device tier and the display settings from Level and pushes them into the cameras
 * and the global render, quality, time and screen settings. A table row picked by tier gives the
 * camera distances, and a switch on the same tier sets fog, shadows, quality level and physics
 * step. A tier outside the table skips both, leaving just the resolution to be applied. The main
 * camera and the driven vehicle may each be null.
 */
#include "gameplay/GraphicsQuality.h"
#include "gameplay/GameplayParts.h"
#include "platform/core/Time.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/render/scene/Screen.h"
#include "save/Level.h"
#include "vehicles/RearCameraDelayer.h"
#include "vehicles/Vehicle.h"
#include <array>

namespace furrow {

namespace {

using Parts = GameplayParts;

// Tiers -1 to 3.
constexpr GraphicsQuality::Distances kDistances[] = {
    {4000, 80, 80, 0, 50, 100},
    {4000, 120, 110, 80, 80, 120},
    {4000, 150, 135, 80, 70, 150},
    {4000, 150, 150, 120, 100, 420},
    {4000, 220, 180, 100, 120, 600},
};

// Setting 1 on a 1920 by 1080 device gives 1440 by 810. A device size that is zero or negative, or
// a setting other than 0 to 2, leaves the screen as it is.
void ApplyResolution() {
    int res = Level::GetResolution();
    int dx = Level::GetDeviceResolutionX(), dy = Level::GetDeviceResolutionY();
    if (dx <= 0 || dy <= 0) return;
    if (res == 0) Screen::SetResolution(static_cast<int>(dx * 0.65f), static_cast<int>(dy * 0.65f), true);
    else if (res == 1) Screen::SetResolution(static_cast<int>(dx * 0.75f), static_cast<int>(dy * 0.75f), true);
    else if (res == 2) Screen::SetResolution(dx, dy, true);
}

} // namespace

const GraphicsQuality::Distances* GraphicsQuality::DistancesOf(int tier) {
    if (tier < -1 || tier > 3) return nullptr;
    // Tiers start at -1 but rows at 0, so tier 3 reads row 4. The table is static, so the pointer
    // stays valid.
    return &kDistances[tier + 1];
}

void GraphicsQuality::Apply(Camera* mainCamera, Vehicle* driven, const Ref<WeatherController>& weather) {
    const int tier = Level::GetDeviceRange();
    const bool highShadows = Level::GetShadowsHigh() == 1;
    if (const Distances* d = DistancesOf(tier)) CameraCullDistances(mainCamera, driven, *d);
    // The renderer sizes shadows and the crops' reach by the tier.
    if (tier >= -1 && tier <= 3) QualitySettings::SetTier(tier);
    switch (tier) {
    case -1:
    case 0:
        RenderSettings::fog = false;
        Parts::SetShadows(weather, false, false);
        QualitySettings::SetQualityLevel(0, true);
        Time::fixedDeltaTime = 0.03f;
        break;
    case 1:
        RenderSettings::fog = true;
        Parts::SetFogEnd(weather, 400);
        Parts::SetShadows(weather, false, false);
        QualitySettings::SetQualityLevel(1, true);
        Time::fixedDeltaTime = 0.027f;
        break;
    case 2:
    // These tiers share all but the fog's end, and here alone the player's shadow and antialiasing
    // settings count; the lower tiers turn shadows off regardless.
    case 3:
        RenderSettings::fog = true;
        Parts::SetFogEnd(weather, tier == 2 ? 500 : 700);
        Parts::SetShadows(weather, highShadows, highShadows);
        QualitySettings::SetAntiAliasing(Level::GetAntialiasing() == 1 ? 2 : 0);
        QualitySettings::SetQualityLevel(2, true);
        Time::fixedDeltaTime = 0.025f;
        break;
    default:
        break;
    }
    ApplyResolution();
}

void GraphicsQuality::CameraCullDistances(Camera* cam, Vehicle* driven, const Distances& dist) {
    if (cam) {
        cam->farClipPlane = dist.main;
        std::array<float, 32> d{};
        d[4] = dist.buildings;
        d[8] = dist.streetobjects;
        d[9] = dist.vegetation;
        d[10] = dist.streetobjects;
        d[11] = dist.roads;
        // Layer 12 holds, 1000 m up, the minimap's marker plane: the main
        // camera draws what is near, never the minimap. Vehicle bodies and
        // their wheel models share layer 8.
        d[12] = 500;
        d[14] = dist.buildings;
        d[15] = dist.streetobjects;
        d[16] = dist.vegetation;
        d[20] = dist.traffic;
        d[23] = 200;
        // This layer stops 50 short of the traffic: 30 at tier -1, 130 at tier 3. A traffic
        // distance below 50 in the table would make it negative.
        d[24] = dist.traffic - 50;
        d[26] = 100;
        d[27] = dist.streetobjects;
        cam->SetLayerCullDistances(d);
    }
    if (driven) {
        // The mirrors follow the tier stored in Level, not the distances passed in, so a caller
        // giving another tier's row does not change their reach.
        float far = RearCameraDelayer::Reach(Level::GetDeviceRange());
        if (Camera* l = driven->RearCamL.get()) l->farClipPlane = far;
        if (Camera* r = driven->RearCamR.get()) r->farClipPlane = far;
    }
    RenderSettings::fogStartDistance = 80;
}

} // namespace furrow
