#pragma once
// Scenery only the two upper quality tiers show: before its first frame the
// object goes when the tier ("devicerange") is 1 or less.
//
// Scene file: { "type": "AutoDestroy" }
#include "platform/core/Behaviour.h"

namespace furrow {

class AutoDestroy : public Behaviour {
public:
    void Start() override;
};

} // namespace furrow
