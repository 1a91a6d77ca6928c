/*
 * Reads the sunflower's growth time in addition to the models that Plant configures.
 */
#include "fieldwork/Sunflower.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Sunflower)

void Sunflower::Configure(Config& cfg) {
    Plant::Configure(cfg);
    cfg.Read("grow_plants_time", grow_plants_time);
}

} // namespace furrow
