#pragma once
// One switchable lamp of a vehicle or implement: a material swap (one or two
// slots), glow objects, or a cabin element whose colour changes.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include <memory>
#include <vector>

namespace furrow {

class Material;
class MeshRenderer;

class VehicleLight : public Component {
public:
    std::shared_ptr<Material> matOn, matOff;
    bool doubleMat = false;
    bool has_flares = false;
    std::vector<Ref<GameObject>> flares;
    bool halo = false;
    bool interior_light = false;
    Color interior_color_normal{0.1f, 0.1f, 0.1f, 1};
    Color interior_color_on{0.1f, 0.1f, 0.1f, 1};

    void TurnLight(bool on);
    // The state last asked for.
    bool isOn() const { return on_; }

    void Configure(Config& cfg) override;

private:
    bool on_ = false;
    bool applied_ = false;  // TurnLight has set the look at least once
};

} // namespace furrow
