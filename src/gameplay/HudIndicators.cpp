/*
 * Update turns the state of the driven vehicle and its drivetrain into texts, icons and tints. The
 * gear, the measure and the button names are written when they change, while the tints are written
 * on every call. With no vehicle the lamps and handbrake go dark, but the gear, the measure and
 * the button names keep what they last showed. The context buttons are packed at the end, with or
 * without a vehicle.
 */
#include "gameplay/HudIndicators.h"
#include "fieldwork/Trailer.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/render/scene/Texture.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "vehicles/Implement.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleLight.h"
#include <cstdio>

namespace furrow {

namespace {

// Empty references are skipped, and a vehicle without lamps on that side counts as dark.
bool AnyLit(const std::vector<Ref<VehicleLight>>& lamps) {
    for (const Ref<VehicleLight>& l : lamps)
        if (const VehicleLight* p = l.get(); p && p->isOn()) return true;
    return false;
}

} // namespace

void HudIndicators::Configure(Config& cfg) {
    cfg.Read("val_gear_dash", val_gear_dash);
    cfg.Read("work_icon", work_icon);
    cfg.Read("work_word", work_word);
    Texture::Read(cfg, "icon_work", icon_work);
    Texture::Read(cfg, "icon_tank", icon_tank);
    Texture::Read(cfg, "icon_load", icon_load);
    cfg.Read("blink_left_icon", blink_left_icon);
    cfg.Read("blink_right_icon", blink_right_icon);
    cfg.Read("handbrake_icon", handbrake_icon);
    cfg.Read("engine_text", engine_text);
    cfg.Read("gear_text", gear_text);
    cfg.Read("work_text", work_text);
    cfg.Read("blink_left_button", blink_left_button);
    cfg.Read("blink_right_button", blink_right_button);
    cfg.Read("context_buttons", context_buttons);
    cfg.Read("context_slots", context_slots);
    if (context_slots.size() < context_buttons.size())
        cfg.Error("context_slots: fewer places than context_buttons");
}

void HudIndicators::Update(const Vehicle* v, const VehicleController* a) {
    if (const Drivetrain* d = a ? a->drivetrain() : nullptr) {
        const int g = d->gear();
        // The starting value of -100 matches no real gear, so the first one read is written too.
        if (g != shown_gear_) {
            shown_gear_ = g;
            char buf[8];
            if (UILabel* l = val_gear_dash.get()) l->SetText(GearText(g, buf));
        }
    }
    WriteMeasure(MeasureOf(v));
    WriteIndicators(v);
    NameButtons(v, a);
    PackContextButtons();
}

// The drivetrain counts reverse as 0 and neutral as 1, so gear 4 is written as "3". For numbers
// the returned view points into buf, which must outlive its use.
std::string_view HudIndicators::GearText(int gear, char (&buf)[8]) {
    if (gear == 0) return "R";
    if (gear == 1) return "N";
    int n = std::snprintf(buf, sizeof buf, "%d", gear - 1);
    return std::string_view(buf, static_cast<size_t>(n > 0 ? n : 0));
}

// The same choice the work bar's value makes (GameplayHud::WriteWorkProgress).
HudIndicators::Measure HudIndicators::MeasureOf(const Vehicle* v) {
    if (!v) return Measure::None;
    // The order decides: a combine shows its tank even while it works, and a working vehicle shows
    // its work even with a grain trailer attached.
    if (v->isCombine()) return Measure::Tank;
    if (v->working) return Measure::Work;
    const Trailer* t = Trailer::Of(v->trailer.get());
    if (t && Trailer::IsGrainTrailer(t->trailer_id)) return Measure::Load;
    return Measure::None;
}

void HudIndicators::WriteMeasure(Measure m) {
    // None leaves the last icon and word in place, so a vehicle with nothing to measure does not
    // blank them.
    if (m == Measure::None || (measure_set_ && m == shown_measure_)) return;
    shown_measure_ = m;
    measure_set_ = true;
    const std::shared_ptr<Texture>& icon = m == Measure::Tank ? icon_tank : m == Measure::Load ? icon_load : icon_work;
    if (UITexture* t = work_icon.get(); t && icon) t->SetTexture(icon);
    Key(work_word, m == Measure::Tank ? "hud_bar_tank" : m == Measure::Load ? "hud_bar_load" : "hud_bar_work");
}

// The indicator icons and buttons light with the lamps themselves (so they
// blink with them, hazards too); the handbrake's icon lights while it holds.
void HudIndicators::WriteIndicators(const Vehicle* v) {
    const bool leftOn = v && (v->leftBlinkers || v->hazards);
    const bool rightOn = v && (v->rightBlinkers || v->hazards);
    const bool leftLit = v && AnyLit(v->blinkers_left);
    const bool rightLit = v && AnyLit(v->blinkers_right);
    Tint(blink_left_icon, leftLit ? color_lamp : color_dark);
    Tint(blink_right_icon, rightLit ? color_lamp : color_dark);
    // A button has three looks: bright while a lamp is lit, dim while the signal is on but the
    // lamp is in its dark phase, plain otherwise. The lit test comes first because a flashing
    // signal is also on.
    Tint(blink_left_button, leftLit ? color_blink_lit : leftOn ? color_blink_on : color_button);
    Tint(blink_right_button, rightLit ? color_blink_lit : rightOn ? color_blink_on : color_button);
    Tint(handbrake_icon, v && v->handbrake ? color_handbrake : color_dark);
}

void HudIndicators::NameButtons(const Vehicle* v, const VehicleController* a) {
    if (!v) return;
    Key(engine_text, v->engine_on ? "hud_engine_stop" : "hud_engine_start");
    const Drivetrain* d = a ? a->drivetrain() : nullptr;
    // Without a drivetrain the button offers reverse, as it does in neutral and the forward gears.
    Key(gear_text, d && d->gear() == 0 ? "hud_gear_forward" : "hud_gear_reverse");
    Key(work_text, v->working ? "hud_work_stop" : "hud_work");
}

void HudIndicators::PackContextButtons() {
    size_t slot = 0;
    for (const Ref<GameObject>& b : context_buttons) {
        GameObject* go = b.get();
        // A hidden button is passed over without using up a slot, so the next shown one moves into
        // its place. The test is on the button's own active flag, so hiding a parent does not
        // change the packing. Shown buttons beyond the last slot stay where they are.
        if (!go || !go->activeSelf() || slot >= context_slots.size()) continue;
        if (UIRect* r = go->GetComponent<UIRect>()) {
            // Moving both offsets around the slot's centre keeps the size: a button of 100 by 60
            // at (200, 50) gets offsets (150, 20) and (250, 80).
            const Vector2 half = r->size() * 0.5f;
            const Vector2 c = context_slots[slot];
            r->offsetMin = c - half;
            r->offsetMax = c + half;
        }
        ++slot;
    }
}

void HudIndicators::Key(const Ref<UILabel>& l, std::string_view key) {
    // This runs on each Update with a vehicle, so the key is compared first and the label is set
    // again just when it differs.
    if (UILabel* p = l.get(); p && p->key() != key) p->SetKey(key);
}

void HudIndicators::Tint(const Ref<UITexture>& t, const Color& c) {
    if (UITexture* p = t.get()) p->color = c;
}

void HudIndicators::Tint(const Ref<UISprite>& s, const Color& c) {
    if (UISprite* p = s.get()) p->SetColor(c);
}

} // namespace furrow
