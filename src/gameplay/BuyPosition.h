#pragma once
// On each spawn point for bought vehicles: busy while anything tagged stands
// in its trigger.
#include "platform/core/Behaviour.h"

namespace furrow {

class BuyPosition : public Behaviour {
public:
    bool isBusy = false;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Configure(Config& cfg) override;

private:
    // Tagged colliders inside; busy until the last one has left.
    int inside_ = 0;
};

} // namespace furrow
