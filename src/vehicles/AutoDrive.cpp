#include "vehicles/AutoDrive.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(AutoDrive)

void AutoDrive::Configure(Config& cfg) { cfg.Read("max_speed", max_speed); }
void AutoDrive::Awake() {}
void AutoDrive::Drive(bool on, Transform*) { driving = on; }
void AutoDrive::GetAllChildren(Transform*, std::vector<Ref<Transform>>&) {}
int AutoDrive::GetNearestWaypoint() const { return 0; }
void AutoDrive::FixedUpdate() {}

} // namespace furrow
