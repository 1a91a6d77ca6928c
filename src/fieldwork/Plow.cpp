#include "fieldwork/Plow.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(Plow)

void Plow::Configure(Config& cfg) { Trailer::Configure(cfg); }
void Plow::Start() {}
void Plow::OnTriggerEnter(Collider&) {}
void Plow::OnTriggerExit(Collider&) {}

} // namespace furrow
namespace furrow {
void Plow::StartAction() {}
void Plow::StopAction() {}
}
