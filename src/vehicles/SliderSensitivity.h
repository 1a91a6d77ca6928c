#pragma once
// The steering-sensitivity slider of the settings: its value 0..1 is stored
// as "sensitivity" 0.5..1.5 when released and while it is dragged.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace furrow {

class UISlider;

class SliderSensitivity : public Component {
public:
    Ref<UISlider> slider;

    void OnPress(bool down);
    void OnPressBackground(bool down);
    void OnDragBackground();
    void OnPressForeground(bool down);
    void OnDragForeground();
    void ChangeSlider();

    void Configure(Config& cfg) override;
    void Awake() override;
};

} // namespace furrow
