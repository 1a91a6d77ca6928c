#pragma once
#include "fieldwork/Trailer.h"

namespace furrow {

class Session;
class Plant;

// The seeder: on a ploughed field (status 1) with a chosen crop it stamps the
// seed colour; without one it offers the seed-type panel. Clears stubble.
class Seeder : public Trailer {
public:
    Ref<Session> main;
    Ref<Plant> plant;
    int seed_width = 10;
    float work_high_twist = 0;
    float work_low_twist = 0;

    int WorkedStatus() const override { return 1; }
    void StartAction() override;
    void StopAction() override;

    void Configure(Config& cfg) override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void FieldChanged(Farm* f) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace furrow
