/*
 * Adds one setting, grow_plants_time, to those that Plant reads from a configuration.
 */
#include "fieldwork/Corn.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Corn)

void Corn::Configure(Config& cfg) {
    Plant::Configure(cfg);
    cfg.Read("grow_plants_time", grow_plants_time);
}

} // namespace furrow
