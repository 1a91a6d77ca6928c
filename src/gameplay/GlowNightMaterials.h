#pragma once
// Materials that glow at night (street lamps, lit windows): Init(false)
// puts their "_EmissionColor" to black, switching the glow off; Init(true)
// gives each back the glow it was made with.
//
// Scene file: { "type": "GlowNightMaterials", "mats_to_change": ["Materials/StreetLamp", ...] }
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include <memory>
#include <vector>

namespace furrow {

class Material;

class GlowNightMaterials : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>> mats_to_change;

    void Init(bool isNight);

    void Configure(Config& cfg) override;
    void Awake() override;

private:
    std::vector<Color> glow_;  // each material's own emission
};

} // namespace furrow
