#pragma once
// Graphics quality chosen by the game (the quality tier and the settings
// keys "shadowshigh", "antialiasing", "gameplayresolution"). The renderer
// reads these each frame; a new engine resets them.
#include "platform/render/scene/RenderDevice.h"
#include <string>
#include <vector>

namespace furrow {

class QualitySettings {
public:
    // Quality preset index 0 (low) .. 2 (high), as the tier table sets it.
    static int GetQualityLevel() { return level_; }
    // applyExpensiveChanges is accepted for the game's calls; every change
    // takes effect at the next frame here.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();

    // The game's quality tier ("devicerange": -1 very low .. 3 ultra); the
    // renderer sizes its shadow map and particle counts by it.
    static int tier() { return tier_; }
    static void SetTier(int t) { tier_ = t < -1 ? -1 : (t > 3 ? 3 : t); }

    // How the sun's shadows are drawn at a tier: the shadow map's size, the
    // filter's taps per pixel (1: the map's own 2 x 2 comparison, 4: four of
    // those), how far from the camera objects still cast shadows, and the
    // distance shadows are drawn out to. The lower tiers draw less; at the
    // top tier a software renderer keeps the smaller map (the larger one
    // costs it a tenth of the frame), a graphics processor draws the larger.
    struct Shadows {
        int mapSize;
        int taps;
        float casterDistance;
        float distance;
    };
    static Shadows ShadowsOfTier(int tier, RenderDevice::Class renderer = RenderDevice::kNone);
    static Shadows shadowQuality() {
        Shadows s = ShadowsOfTier(tier_, RenderDevice::GetClass());
        if (shadowMapSize_ > 0) s.mapSize = shadowMapSize_;
        return s;
    }
    // Draws the shadow map at this size whatever the tier and renderer (0:
    // as they choose), to compare what a size costs.
    static void SetShadowMapSize(int size) { shadowMapSize_ = size > 0 ? size : 0; }

    // How far crops are drawn at a tier: in full detail out to `detail`, as
    // low-detail shapes out to `draw`; beyond, the field's ground shows the
    // crop's colour and height.
    struct Crops {
        float detail;
        float draw;
    };
    static Crops CropsOfTier(int tier);
    static Crops crops() { return CropsOfTier(tier_); }

    // Whether the main camera's picture effects (sun shafts, colour grading)
    // are drawn: at the two upper tiers, unless a software renderer draws the
    // game (there every full-screen pass costs as much as the scene's ground;
    // headless, where no renderer is known yet, the tier decides alone).
    // The effects' own switches (under water, the player's settings) come on
    // top of this.
    static bool PictureEffectsAt(int tier, RenderDevice::Class renderer);
    static bool pictureEffects() { return effectsForced_ || PictureEffectsAt(tier_, RenderDevice::GetClass()); }
    // Draws them whatever the tier and renderer (to compare pictures).
    static void ForcePictureEffects(bool on) { effectsForced_ = on; }

    // Sun shadows on or off.
    static bool shadows() { return shadows_; }
    static void SetShadows(bool on) { shadows_ = on; }
    // Shadows are drawn out to this distance from the camera (metres).
    static float shadowDistance() { return shadowDistance_; }
    static void SetShadowDistance(float d) { shadowDistance_ = d > 1 ? d : 1; }

    // Multisample anti-aliasing samples: 0 (off), 2, 4 or 8; other values
    // round down to the nearest of these.
    static int antiAliasing() { return antiAliasing_; }
    static void SetAntiAliasing(int samples);

    static void Reset();

private:
    static inline int level_ = 2;
    static inline int tier_ = 2;
    static inline bool shadows_ = false;
    static inline float shadowDistance_ = 120.0f;
    static inline int antiAliasing_ = 0;
    static inline bool effectsForced_ = false;
    static inline int shadowMapSize_ = 0;
};

} // namespace furrow
