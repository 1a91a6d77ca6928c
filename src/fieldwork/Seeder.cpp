#include "fieldwork/Seeder.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Seeder)

void Seeder::Configure(Config& cfg) { Trailer::Configure(cfg); }
void Seeder::Start() {}
void Seeder::OnTriggerEnter(Collider&) {}
void Seeder::OnTriggerExit(Collider&) {}

} // namespace furrow
namespace furrow {
void Seeder::StartAction() {}
void Seeder::StopAction() {}
}
