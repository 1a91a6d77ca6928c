/*
 * Stamps seed colour on a ploughed field once a crop is chosen, and asks for the crop when there
 * is none. Field contacts arrive through the trigger callbacks and end in FieldChanged, which
 * gives the vehicle its field; StartAction then works on that field.
 */
#include "fieldwork/Seeder.h"

#include "fieldwork/Farm.h"
#include "fieldwork/Plant.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "session/Session.h"
#include "vehicles/Vehicle.h"

namespace furrow {

FURROW_COMPONENT(Seeder)

void Seeder::Configure(Config& cfg) {
    Trailer::Configure(cfg);
    cfg.Read("seed_width", seed_width);
    cfg.Read("work_high_twist", work_high_twist);
    cfg.Read("work_low_twist", work_low_twist);
    CharacterJoint::CheckTwist(cfg, "work_low_twist", work_low_twist, "work_high_twist", work_high_twist);
}

void Seeder::Start() {
    main = Session::Current();
    MakeMinimapIcon();
}

void Seeder::StartAction() {
    if (!KeepWorking()) return;
    if (Farm* f = VehicleFarm(); f && f->Status() == 1) {
        int seed = f->SeedType();
        // Seed type -1 fails this range and leads to the panel, which is not opened again while it
        // is up.
        if (seed >= 0 && seed <= 3) {
            StampField(*f, 1, seed_width, main.get());
        } else if (Session* mg = main.get(); mg && !mg->IsPanelShown(HudPanel::SeedType)) {
            mg->ShowPanel(HudPanel::SeedType);
        }
    }
    SetTwistLimits(work_high_twist, work_low_twist);
}

void Seeder::StopAction() { SetTwistLimits(high_twist, low_twist); }

// Only the player's own vehicle learns the field (and gets the panel).
void Seeder::FieldChanged(Farm* f) {
    Vehicle* v = vehicle.get();
    if (!v) return;
    // Leaving is handled before the driver test, so a vehicle that is not being driven also loses
    // its field.
    if (!f) {
        v->current_farm.reset();
        return;
    }
    Session* mg = main.get();
    Vehicle* driven = mg ? mg->CurrentVehicle() : nullptr;
    // A null session gives a null driven vehicle and returns here, so mg can be used unchecked
    // below.
    if (!driven || driven->veh_id != v->veh_id) return;
    v->current_farm = f;
    if (f->Owned() && f->chooseOnceSeedType) mg->ShowPanel(HudPanel::SeedType);
}

void Seeder::OnTriggerEnter(Collider& other) {
    if (EnterField(other) || !vehicle || !VehicleWorks() || !other.CompareTag("cut_plant")) return;
    if (Plant* p = PlantOf(other); p && FirstMeeting(*p)) {
        plant = p;
        TakePlantToStage(*p, Plant::kBare);
    }
}

void Seeder::OnTriggerExit(Collider& other) {
    LeaveField(other);
}

} // namespace furrow
