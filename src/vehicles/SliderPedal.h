#pragma once
// A slider pedal springs back to rest (value 1, pedal released) when the
// finger lets go. The gameplay controller reads the pedal as 1 - value.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace furrow {

class UISlider;

class SliderPedal : public Component {
public:
    Ref<UISlider> slider;

    void OnPress(bool down);

    void Configure(Config& cfg) override;
    void Awake() override;
};

} // namespace furrow
