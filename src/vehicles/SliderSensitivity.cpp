/*
 * Passes the slider's release and its value changes on to ChangeSlider, which stores the setting
 * through Level. Awake looks for a UISlider through GetComponent when none is configured, and
 * without one nothing is hooked up.
 */
#include "vehicles/SliderSensitivity.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/ui/UISlider.h"
#include "save/Level.h"

namespace furrow {

FURROW_COMPONENT(SliderSensitivity)

void SliderSensitivity::Configure(Config& cfg) { cfg.Read("slider", slider); }

void SliderSensitivity::Awake() {
    if (!slider) slider = GetComponent<UISlider>();
    // The slider reports its press and release, and every value change
    // while the finger drags its track or thumb.
    if (UISlider* s = slider.get()) {
        s->AddPressListener([this](bool down) { OnPress(down); });
        s->AddChangeListener([this](float) { OnDragForeground(); });
    }
}

void SliderSensitivity::OnPress(bool down) {
    if (!down) ChangeSlider();
}
void SliderSensitivity::OnPressBackground(bool) { ChangeSlider(); }
void SliderSensitivity::OnDragBackground() { ChangeSlider(); }
void SliderSensitivity::OnPressForeground(bool) { ChangeSlider(); }
void SliderSensitivity::OnDragForeground() { ChangeSlider(); }

// Reads the slider itself rather than relying on the handlers' arguments, so any of them may call
// it. A value of 0.3 is stored as 0.8.
void SliderSensitivity::ChangeSlider() {
    const UISlider* s = slider.get();
    if (!s) return;
    Level::SetSensitivity(s->value() + 0.5f);
    Log::Debug("sensitivity {}", s->value() + 0.5f);
}

} // namespace furrow
