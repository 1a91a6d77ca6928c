#include "fieldwork/TrailerAttach.h"

#include "fieldwork/Trailer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(TrailerAttach)

void TrailerAttach::Configure(Config& cfg) {
    cfg.Read("only_combines", only_combines);
    cfg.Read("pickup_compatibility", pickup_compatibility);
}

bool TrailerAttach::Accepts(bool isTractor, bool isOther, bool isPickup) const {
    if (isTractor) return !only_combines;
    if (only_combines) return true;
    return isOther || (isPickup && pickup_compatibility);
}

void TrailerAttach::Awake() {}
void TrailerAttach::OnTriggerEnter(Collider&) {}

} // namespace furrow
