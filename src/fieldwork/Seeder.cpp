#include "fieldwork/Seeder.h"

#include "fieldwork/Farm.h"
#include "fieldwork/FieldworkHud.h"
#include "fieldwork/Plant.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/physics/Collider.h"
#include "vehicles/Vehicle.h"

namespace furrow {

FURROW_COMPONENT(Seeder)

void Seeder::Configure(Config& cfg) {
    Trailer::Configure(cfg);
    cfg.Read("seed_width", seed_width);
    cfg.Read("work_high_twist", work_high_twist);
    cfg.Read("work_low_twist", work_low_twist);
}

void Seeder::Start() {
    main = FindMain();
    MakeMinimapIcon();
}

void Seeder::StartAction() {
    Vehicle* v = vehicle.get();
    if (Farm* f = v ? v->current_farm.get() : nullptr; f && f->Status() == 1) {
        int seed = f->SeedType();
        if (seed >= 0 && seed <= 3) {
            StampField(*f, 1, seed_width, main.get());
        } else if (MainGameplay* mg = main.get(); mg && !FieldworkHud::PanelShown(mg->Panel_SeedType.get())) {
            mg->ShowSeedTypePanel();
        }
    }
    SetTwistLimits(work_high_twist, work_low_twist);
}

void Seeder::StopAction() { SetTwistLimits(high_twist, low_twist); }

void Seeder::OnTriggerEnter(Collider& other) {
    Vehicle* v = vehicle.get();
    Farm* f = TrackFieldEnter(other);
    if (!v) return;
    if (f) {
        // Only the player's own vehicle learns the field (and gets the panel).
        MainGameplay* mg = main.get();
        Vehicle* driven = mg ? mg->CurrentVehicle() : nullptr;
        if (!driven || driven->veh_id != v->veh_id) return;
        v->current_farm = f;
        if (f->Owned() && f->chooseOnceSeedType) mg->ShowSeedTypePanel();
        return;
    }
    if (!VehicleWorks() || !other.CompareTag("cut_plant")) return;
    if (Plant* p = PlantOf(other)) {
        plant = p;
        TakePlantToStage(*p, Plant::kBare);
    }
}

void Seeder::OnTriggerExit(Collider& other) {
    LeaveField(other);
}

} // namespace furrow
