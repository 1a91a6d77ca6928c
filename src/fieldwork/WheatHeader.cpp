#include "fieldwork/WheatHeader.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(WheatHeader)

void WheatHeader::Configure(Config& cfg) { Trailer::Configure(cfg); }
void WheatHeader::Start() {}
void WheatHeader::OnTriggerEnter(Collider&) {}
void WheatHeader::OnTriggerExit(Collider&) {}

} // namespace furrow
namespace furrow {
void WheatHeader::LateUpdate() {}
}
