/*
 * Awake hooks OnPress to the configured slider, or failing that to the UISlider found through
 * GetComponent; a release writes the rest value and a press changes nothing.
 */
#include "vehicles/SliderPedal.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/ui/UISlider.h"

namespace furrow {

FURROW_COMPONENT(SliderPedal)

void SliderPedal::Configure(Config& cfg) { cfg.Read("slider", slider); }

void SliderPedal::Awake() {
    if (!slider) slider = GetComponent<UISlider>();
    if (UISlider* s = slider.get()) s->AddPressListener([this](bool down) { OnPress(down); });
}

void SliderPedal::OnPress(bool down) {
    if (down) return;
    if (UISlider* s = slider.get()) s->SetValue(1);
}

} // namespace furrow
