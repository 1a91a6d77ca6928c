/*
 * Reads a map scene's spawn points, fields, sell points and yard objects from its configuration
 * and looks fields up by id.
 */
#include "fieldwork/Map.h"
#include "fieldwork/Farm.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Map)

Farm* Map::GetFarm(int farm_id) const {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. With 5
    // farms, ids 0 to 4 pass.
    if (farm_id < 0 || static_cast<size_t>(farm_id) >= farms.size()) return nullptr;
    return farms[static_cast<size_t>(farm_id)].get();
}

void Map::Configure(Config& cfg) {
    cfg.Read("spawnpoints_start", spawnpoints_start);
    cfg.Read("spawnpoints_new_purchased", spawnpoints_new_purchased);
    cfg.Read("rescue_points", rescue_points);
    cfg.Read("farms", farms);
    cfg.Read("sellpoints", sellpoints);
    cfg.Read("farm_levels", farm_levels);
    cfg.Read("animalspawn_chicken", animalspawn_chicken);
    cfg.Read("animalspawn_cow", animalspawn_cow);
    cfg.Read("animalspawn_pig", animalspawn_pig);
    cfg.Read("animalspawn_sheep", animalspawn_sheep);
    cfg.Read("animalspawn_turkey", animalspawn_turkey);
}

} // namespace furrow
