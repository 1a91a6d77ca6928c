#pragma once
#include "fieldwork/Trailer.h"

namespace furrow {

class Session;
class Plant;

// The plough: stamps the plough colour on an unploughed field (status 0),
// cuts standing corn and sunflower to stubble and clears wheat and stubble.
class Plow : public Trailer {
public:
    Ref<Session> main;
    Ref<Plant> plant;           // the last plant acted on
    int plow_width = 10;        // half-width of the brush in texture pixels
    float work_high_twist = 0;
    float work_low_twist = 0;

    int WorkedStatus() const override { return 0; }
    void StartAction() override;
    void StopAction() override;

    void Configure(Config& cfg) override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace furrow
