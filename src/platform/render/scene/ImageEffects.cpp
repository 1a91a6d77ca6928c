#include "platform/render/scene/ImageEffects.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/math/Mathf.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/QualitySettings.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(SunShafts)
FURROW_COMPONENT(ColorGrading)

namespace {

template <typename T> T* OnMain() {
    if (!QualitySettings::pictureEffects()) return nullptr;
    Camera* cam = Camera::main();
    T* e = cam ? cam->GetComponent<T>() : nullptr;
    return e && e->isActiveAndEnabled() ? e : nullptr;
}

void ReadEnabled(Component& c, Config& cfg) {
    bool on = true;
    if (cfg.Read("enabled", on)) c.SetEnabled(on);
}

} // namespace

// effects.sunshafts / effects.colorgrading: 1 while the main camera shows it
// (switched on, and the quality tier and renderer draw picture effects);
// "effects on|off" switches both on the main camera, and "on" draws them
// whatever the tier and renderer (to compare pictures).
FURROW_PROBE("effects.sunshafts", [] { return std::optional<ProbeValue>(SunShafts::OnMainCamera() ? 1.0 : 0.0); })
FURROW_PROBE("effects.colorgrading", [] { return std::optional<ProbeValue>(ColorGrading::OnMainCamera() ? 1.0 : 0.0); })

namespace {
std::string EffectsWords(const ScenarioArgs& a) {
    return a.size() == 1 && (a[0] == "on" || a[0] == "off") ? std::string() : "effects takes on or off";
}
CommandResult Effects(const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = EffectsWords(a); !why.empty()) return CommandResult::Bad(why);
    Camera* cam = Camera::main();
    if (!cam) return CommandResult::Fail("effects: no main camera");
    for (Component* c : {static_cast<Component*>(cam->GetComponent<SunShafts>()),
                         static_cast<Component*>(cam->GetComponent<ColorGrading>())})
        if (c) c->SetEnabled(a[0] == "on");
    QualitySettings::ForcePictureEffects(a[0] == "on");
    return CommandResult::Success();
}
} // namespace

FURROW_SCENARIO_COMMAND("effects", Effects)
FURROW_SCENARIO_CHECK("effects", EffectsWords)

SunShafts* SunShafts::OnMainCamera() { return OnMain<SunShafts>(); }
ColorGrading* ColorGrading::OnMainCamera() { return OnMain<ColorGrading>(); }

void SunShafts::Configure(Config& cfg) {
    cfg.Read("intensity", intensity);
    cfg.Read("threshold", threshold);
    cfg.Read("length", length);
    cfg.Read("tint", tint);
    ReadEnabled(*this, cfg);
    intensity = std::clamp(intensity, 0.0f, 4.0f);
    threshold = std::clamp(threshold, 0.0f, 1.0f);
    length = std::clamp(length, 0.0f, 1.0f);
}

void ColorGrading::Configure(Config& cfg) {
    cfg.Read("saturation", saturation);
    cfg.Read("contrast", contrast);
    cfg.Read("exposure", exposure);
    cfg.Read("lift", lift);
    cfg.Read("gain", gain);
    cfg.Read("vignette", vignette);
    ReadEnabled(*this, cfg);
    saturation = std::clamp(saturation, 0.0f, 3.0f);
    contrast = std::clamp(contrast, 0.0f, 3.0f);
    exposure = std::clamp(exposure, 0.0f, 4.0f);
    vignette = std::clamp(vignette, 0.0f, 1.0f);
}

// The same steps as the window build's shader: exposure, lift and gain,
// contrast about mid grey, saturation about the luminance, then the
// vignette by the distance from the middle of the picture.
Color ColorGrading::Grade(const Color& in, float u, float v) const {
    float ch[3] = {in.r, in.g, in.b};
    const float liftv[3] = {lift.x, lift.y, lift.z}, gainv[3] = {gain.x, gain.y, gain.z};
    for (int i = 0; i < 3; ++i) {
        float x = ch[i] * exposure;
        x = x * gainv[i] + liftv[i] * (1 - x);
        ch[i] = (x - 0.5f) * contrast + 0.5f;
    }
    float luma = 0.2126f * ch[0] + 0.7152f * ch[1] + 0.0722f * ch[2];
    float du = u - 0.5f, dv = v - 0.5f;
    float shade = 1 - vignette * std::clamp((std::sqrt(du * du + dv * dv) - 0.3f) / 0.45f, 0.0f, 1.0f);
    for (float& x : ch) x = Mathf::Clamp01((luma + (x - luma) * saturation) * shade);
    return {ch[0], ch[1], ch[2], in.a};
}

} // namespace furrow
