/*
 * Turns water and rain into the values of a screen pass. Awake builds the material and subscribes
 * to the point events, whose handlers set inWater_. Each Update moves the scroll position on and
 * eases wet_ towards the stronger of the two sources; wet_ is what PassWeight reports.
 * OnRenderImage then hands the current settings and scroll to the material.
 */
#include "vehicles/ShowerEffect.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/math/Color.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/render/scene/Screen.h"
#include "platform/render/scene/Texture.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "vehicles/Vehicle.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(ShowerEffect)

void ShowerEffect::Configure(Config& cfg) {
    cfg.Read("shader", shader);
    Texture::Read(cfg, "NormalMap", NormalMap);
    cfg.Read("alpha", alpha);
    cfg.Read("intensity", intensity);
    cfg.Read("scrollSpeed", scrollSpeed);
}

void ShowerEffect::Awake() {
    if (shader.empty()) shader = "ShowerEffectShader";
    if (!NormalMap) NormalMap = Texture::Load("NormShower");
    material_ = Material::Create(shader);
    material_->SetTexture("_NormalTex", NormalMap);
    Events<PointEntered>::Subscribe<&ShowerEffect::OnWaterEntered>(this);
    Events<PointLeft>::Subscribe<&ShowerEffect::OnWaterLeft>(this);
}

// Only the driven vehicle's water reaches the camera.
void ShowerEffect::OnWaterEntered(const PointEntered& e) {
    if (e.point == WorldPoint::Water && e.vehicle && e.vehicle->IsDriven()) inWater_ = true;
}

void ShowerEffect::OnWaterLeft(const PointLeft& e) {
    if (e.point == WorldPoint::Water && e.vehicle && e.vehicle->IsDriven()) inWater_ = false;
}

void ShowerEffect::Update() {
    const float dt = Time::deltaTime;
    scrollPos += dt * scrollSpeed;
    // Water runs down the view in the water and, lighter, in the rain.
    const float want = std::max(inWater_ ? 1.0f : 0.0f, kRain * std::clamp(RenderSettings::rain, 0.0f, 1.0f));
    // Linear steps that stop exactly at the target. With a frame of 0.03 s wet_ gains 0.1 or loses
    // 0.01, so leaving water in full rain takes 1.2 s to fall from 1 to 0.6.
    wet_ = wet_ < want ? std::min(want, wet_ + dt / kWetting) : std::max(want, wet_ - dt / kDrying);
}

void ShowerEffect::OnRenderImage() {
    if (!material_) return;
    material_->SetTexture("_NormalTex", NormalMap);
    material_->SetFloat("_Intensity", intensity);
    material_->SetFloat("_Alpha", alpha);
    // A missing map or a zero size counts as 1, which keeps the tiling below from dividing by
    // zero. A 512 wide map on a 1920 wide screen tiles 3.75 times.
    float w = NormalMap && NormalMap->width() > 0 ? static_cast<float>(NormalMap->width()) : 1.0f;
    float h = NormalMap && NormalMap->height() > 0 ? static_cast<float>(NormalMap->height()) : 1.0f;
    // (x offset, y offset, x tiling, y tiling) packed as a colour-sized vector.
    material_->SetColor("_OffsetScale", Color{0.0f, scrollPos, static_cast<float>(Screen::width()) / w,
                                              static_cast<float>(Screen::height()) / h});
}

} // namespace furrow
