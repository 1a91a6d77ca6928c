#include "vehicles/VehicleLight.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(VehicleLight)

void VehicleLight::Configure(Config& cfg) {
    cfg.Read("doubleMat", doubleMat);
    cfg.Read("has_flares", has_flares);
    cfg.Read("flares", flares);
    cfg.Read("halo", halo);
    cfg.Read("interior_light", interior_light);
    cfg.Read("interior_color_normal", interior_color_normal);
    cfg.Read("interior_color_on", interior_color_on);
}
void VehicleLight::TurnLight(bool on) { on_ = on; }

} // namespace furrow
