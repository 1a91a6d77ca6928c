#include "fieldwork/Plant.h"

#include "fieldwork/Farm.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Plant)

void Plant::Configure(Config& cfg) {
    cfg.Read("planta_mica", planta_mica);
    cfg.Read("planta_medie", planta_medie);
    cfg.Read("planta_mare", planta_mare);
    cfg.Read("planta_taiata", planta_taiata);
}

void Plant::SetActivePlant(int) {}
void Plant::StaticPlants(bool) {}
bool Plant::GetActivePlant() const { return false; }
void Plant::RotateRandom() {}
void Plant::TakeFieldStage() {}
void Plant::EndGrowthStep() {}

} // namespace furrow
