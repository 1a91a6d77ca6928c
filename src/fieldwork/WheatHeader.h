#pragma once
#include "fieldwork/Trailer.h"

namespace furrow {

class Session;
class Plant;

// The combine's header for wheat and oat: cuts the plants it touches while
// the combine works and fills the combine's tank. Turns its reel.
class WheatHeader : public Trailer {
public:
    static constexpr float kReelDegreesPerSecond = 150;

    Ref<Session> main;
    Ref<Plant> plant;
    int number_of_plants = 0;
    Ref<Transform> spiner;      // the reel

    int WorkedStatus() const override { return 4; }
    void Configure(Config& cfg) override;
    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

} // namespace furrow
