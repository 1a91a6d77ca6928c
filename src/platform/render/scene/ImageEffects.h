#pragma once
// Effects a camera lays over its whole picture, on the component of the
// camera's object. The window build draws them after the scene (sun shafts
// first, then the colour grading); without a window they keep their state
// and nothing is drawn. Disabling the component switches the effect off; the
// quality tier and the renderer decide whether any is drawn at all
// (QualitySettings::pictureEffects).
//
// SunShafts: light streaks from the sun through whatever stands in front
// of it. The bright parts of the picture near the sun (the sky round it) are
// blurred outward from the sun's place on screen and added on top.
//   "intensity" [0.7], "threshold" (brightness that counts as sky) [0.8],
//   "length" (how far the streaks reach, 0..1 of the way to the sun) [0.85],
//   "tint" [warm white], "enabled" [true]
//
// ColorGrading: the picture's tone: "saturation" [1], "contrast" [1],
//   "exposure" (a multiplier) [1], "lift" (added to the shadows),
//   "gain" (multiplies the highlights) per channel [0,0,0] / [1,1,1],
//   "vignette" (darkening of the corners, 0..1) [0], "enabled" [true]
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace furrow {

class Camera;

class SunShafts final : public Component {
public:
    float intensity = 0.7f;
    float threshold = 0.8f;
    float length = 0.85f;
    Color tint{1.0f, 0.93f, 0.78f, 1};

    // The enabled effect on the main camera, or null (also while the quality
    // draws no picture effects).
    static SunShafts* OnMainCamera();
    void Configure(Config& cfg) override;
};

class ColorGrading final : public Component {
public:
    float saturation = 1;
    float contrast = 1;
    float exposure = 1;
    Vector3 lift{0, 0, 0};
    Vector3 gain{1, 1, 1};
    float vignette = 0;

    static ColorGrading* OnMainCamera();
    // The graded colour of one pixel (what the window build's pass computes).
    Color Grade(const Color& c, float u, float v) const;
    void Configure(Config& cfg) override;
};

} // namespace furrow
