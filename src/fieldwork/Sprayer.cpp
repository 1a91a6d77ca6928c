#include "fieldwork/Sprayer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Sprayer)

void Sprayer::Configure(Config& cfg) { Trailer::Configure(cfg); }
void Sprayer::Start() {}
void Sprayer::OnTriggerEnter(Collider&) {}
void Sprayer::OnTriggerExit(Collider&) {}

} // namespace furrow
namespace furrow {
void Sprayer::StartAction() {}
void Sprayer::StopAction() {}
}
