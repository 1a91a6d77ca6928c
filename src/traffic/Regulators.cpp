/*
 * Reads the starting values of the flags that drivers poll, and registers cars at a give-way
 * junction.
 */
#include "traffic/Regulators.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "traffic/AI_Car.h"

namespace furrow {

FURROW_COMPONENT(SemaforPart)
FURROW_COMPONENT(CaleFerata)
FURROW_COMPONENT(CedeazaTrecerea)

void SemaforPart::Configure(Config& c) { c.Read("isOn", isOn); }
void CaleFerata::Configure(Config& c) { c.Read("traffic_go", traffic_go); }
void CedeazaTrecerea::Configure(Config& c) { c.Read("isBusy", isBusy); }

// Entering only raises isBusy; Busy(false) lowers it, and the list keeps its entries.
void CedeazaTrecerea::CarEntered(AI_Car* car) {
    traffic_cars.emplace_back(car);
    isBusy = true;
}

} // namespace furrow
