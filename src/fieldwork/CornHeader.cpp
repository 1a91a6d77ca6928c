#include "fieldwork/CornHeader.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(CornHeader)

void CornHeader::Configure(Config& cfg) { Trailer::Configure(cfg); }
void CornHeader::Start() {}
void CornHeader::OnTriggerEnter(Collider&) {}
void CornHeader::OnTriggerExit(Collider&) {}

} // namespace furrow
namespace furrow {
void CornHeader::LateUpdate() {}
}
