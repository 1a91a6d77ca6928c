#pragma once
// A trigger box over a stretch of road that keeps its Lane occupied while a
// traffic body (tag "Traffic") or the player's vehicle ("Car") is inside.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class Collider;
class Lane;

class LaneSensor : public Behaviour {
public:
    Ref<Lane> lane;

    // Bodies inside now.
    int Count() const;

    void Configure(Config& c) override;
    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static bool Watched(const Collider& c);
    std::vector<Ref<Collider>> inside_;
};

} // namespace furrow
