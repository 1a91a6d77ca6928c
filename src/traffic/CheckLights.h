#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class ColorGrading;

// A colour grading effect switched by the "lightsnextgen" setting once
// before the first frame: 1 on, 0 off, anything else leaves it as it is.
class CheckLights : public Behaviour {
public:
    Ref<ColorGrading> nextGenLights;  // nothing is switched without one

    void Configure(Config& c) override;
    void Start() override;
};

} // namespace furrow
