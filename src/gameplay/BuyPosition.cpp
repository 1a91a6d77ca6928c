/*
 * Enters are counted against exits, and an exit without a matching enter leaves the count at zero
 * instead of negative.
 */
#include "gameplay/BuyPosition.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"

namespace furrow {

FURROW_COMPONENT(BuyPosition)

void BuyPosition::Configure(Config& cfg) { cfg.Read("isBusy", isBusy); }

void BuyPosition::OnTriggerEnter(Collider&) {
    ++inside_;
    isBusy = true;
}

void BuyPosition::OnTriggerExit(Collider&) {
    if (inside_ > 0) --inside_;
    isBusy = inside_ > 0;
}

} // namespace furrow
