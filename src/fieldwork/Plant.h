#pragma once
// One plant of a field's crop grid. A plant object carries a crop component
// (Wheat, Corn, Sunflower, Oat) and four child models, one per look: small,
// medium, big (ripe) and cut stubble. The field drives all growth; a plant
// only shows the look of a stage and keeps its own stage for the harvest.
#include "platform/core/Behaviour.h"

namespace furrow {

class Farm;

class Plant : public Behaviour {
public:
    // Stage codes of a plant.
    static constexpr int kNew = -1;
    static constexpr int kBare = 0;
    static constexpr int kSmall = 1;
    static constexpr int kMedium = 2;
    static constexpr int kRipe = 3;
    static constexpr int kCut = 4;

    Ref<GameObject> planta_mica;    // small
    Ref<GameObject> planta_medie;   // medium
    Ref<GameObject> planta_mare;    // big, ripe
    Ref<GameObject> planta_taiata;  // cut stubble
    bool one_cycle = false;
    bool do_once = false;
    int stage = kNew;
    float current_time = 0;
    float time_to_grow = 0;
    Ref<Farm> current_farm;
    // The pass of work that last acted on this plant (see Trailer::FirstMeeting).
    int reacted_pass = 0;

    // Growth hooks; the field drives growth itself and never calls them.
    virtual void Grow() {}
    virtual void FinishGrow() {}

    // Shows the model of stage p and sets the four models' static flag; codes
    // outside 0..4 change nothing. Does not write `stage`.
    void SetActivePlant(int p);
    void SetPlantStage(int s) { stage = s; }
    void StaticPlants(bool s);
    // Whether the cut model is shown.
    bool GetActivePlant() const;
    // A random yaw, a small random shift in x and z and a little extra height.
    void RotateRandom();

    void Configure(Config& cfg) override;

protected:
    // What every crop does before its first frame: ready for a stage step,
    // and the field's plant stage when that is 2 or less.
    void TakeFieldStage();
    // The crops' FinishGrow: a pending stage step ends at the field's clock.
    void EndGrowthStep();
};

} // namespace furrow
