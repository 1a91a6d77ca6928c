#include "fieldwork/Farm.h"

#include "fieldwork/Plant.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "save/Level.h"

namespace furrow {

FURROW_COMPONENT(Farm)

void Farm::Configure(Config& cfg) {
    cfg.Read("farm_id", farm_id);
    cfg.Read("field", field);
    cfg.Read("farm_price", farm_price);
    cfg.Read("big_farm", big_farm);
    cfg.Read("auto_drive_waypoints", auto_drive_waypoints);
    cfg.Read("wheat_parent_pos", wheat_parent_pos);
    cfg.Read("corn_parent_pos", corn_parent_pos);
    cfg.Read("sunflower_parent_pos", sunflower_parent_pos);
    cfg.Read("oat_parent_pos", oat_parent_pos);
    cfg.Read("start_point", start_point);
}

int Farm::Status() const { return Level::GetFarmStatus(farm_id); }
void Farm::SetStatus(int s) const { Level::SetFarmStatus(farm_id, s); }
int Farm::SeedType() const { return Level::GetSeedType(farm_id); }
int Farm::PlantsStage() const { return Level::GetPlantsStage(farm_id); }
void Farm::SetPlantsStage(int s) const { Level::SetPlantsStage(farm_id, s); }
bool Farm::Owned() const { return Level::GetOwnedFarm(farm_id) == 1; }

Plant* Farm::PlantAt(int i, int j) const {
    if (i < 0 || j < 0 || i >= gridSize_ || j >= gridSize_) return nullptr;
    return plants[static_cast<size_t>(i * gridSize_ + j)].get();
}

int Farm::CountCutPlants() const { return 0; }
Transform* Farm::CropParent(int) const { return nullptr; }
void Farm::InitPlantsOnFarm() {}
void Farm::InstancePlantsOnebyOne(Transform*, const Prefab*, int, float) {}
void Farm::LifeCycle() {}
void Farm::GrowPlants() {}
void Farm::Grow(Transform*) {}
void Farm::FinishGrow() {}
void Farm::SetActivePlant(Transform*, int) {}
void Farm::ResetActivePlant() {}
void Farm::ResetFarm() {}
void Farm::UnlockFarm() {}
void Farm::SaveControlTexture() {}
void Farm::SavePlantsStatus() {}
int Farm::GetProgressBar() const { return Level::GetFarmPaintedPixels(farm_id) * 100 / kFullCount; }
void Farm::resetProgressBar() {}
void Farm::TestPlowAll() {}
void Farm::TestSeedAll() {}
void Farm::TestSprayAll() {}
void Farm::TestGrowAllPlants() {}
std::string Farm::GroundFileName() const {
    return "/map" + std::to_string(Level::GetMap()) + "_farm" + std::to_string(farm_id);
}
void Farm::ShowControlTexture() {}
void Farm::MarkerState(int) {}
void Farm::Start() {}
void Farm::LateUpdate() {}
bool Farm::LoadGroundFile() { return false; }
void Farm::DestroyGrid() {}

} // namespace furrow
