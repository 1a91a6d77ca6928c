#pragma once
#include "fieldwork/Plant.h"

namespace furrow {

// A plant of the oat crop. Before its first frame it takes the field's
// plant stage when that is 2 or less.
class Oat : public Plant {
public:
    float grow_plants_time = 10;

    void Start() override { TakeFieldStage(); }
    void FinishGrow() override { EndGrowthStep(); }
    void Configure(Config& cfg) override;
};

} // namespace furrow
