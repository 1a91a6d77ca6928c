/*
 * Stamps plough colour while the vehicle works an unploughed field, and changes the plants the
 * plough runs into. Stamping and twist limits follow StartAction and StopAction; plants are
 * handled in the trigger callback, at most once in a pass of work.
 */
#include "fieldwork/Plow.h"

#include "fieldwork/Farm.h"
#include "fieldwork/Plant.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(Plow)

void Plow::Configure(Config& cfg) {
    Trailer::Configure(cfg);
    cfg.Read("plow_width", plow_width);
    cfg.Read("work_high_twist", work_high_twist);
    cfg.Read("work_low_twist", work_low_twist);
    CharacterJoint::CheckTwist(cfg, "work_low_twist", work_low_twist, "work_high_twist", work_high_twist);
}

void Plow::Start() {
    main = Session::Current();
    MakeMinimapIcon();
}

void Plow::StartAction() {
    if (!KeepWorking()) return;
    if (Farm* f = VehicleFarm(); f && f->Status() == 0) StampField(*f, 0, plow_width, main.get());
    SetTwistLimits(work_high_twist, work_low_twist);
}

void Plow::StopAction() { SetTwistLimits(high_twist, low_twist); }

void Plow::OnTriggerEnter(Collider& other) {
    // EnterField comes first so that field contacts are counted even while the plough is idle.
    if (EnterField(other) || !vehicle || !VehicleWorks()) return;
    // Wheat and stubble are ploughed under; corn and sunflower stalks are
    // knocked down to stubble (which this pass then leaves lying); oat
    // stands until ploughing completes.
    int to = -1;
    if (other.CompareTag("cut_plant") || other.CompareTag("Wheat")) to = Plant::kBare;
    else if (other.CompareTag("Corn") || other.CompareTag("Sunflower")) to = Plant::kCut;
    if (to < 0) return;
    // FirstMeeting keeps corn just cut to stubble from being cleared in the same pass, when its
    // stubble model touches the plough.
    if (Plant* p = PlantOf(other); p && FirstMeeting(*p)) {
        plant = p;
        TakePlantToStage(*p, to);
    }
}

void Plow::OnTriggerExit(Collider& other) {
    LeaveField(other);
}

} // namespace furrow
