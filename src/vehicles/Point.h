#pragma once
// A service point of the world (sell, wood, hay, fuel, animals): its marker
// hides while a vehicle or trailer is in the point and comes back three
// seconds after it leaves.
#include "platform/core/Behaviour.h"

namespace furrow {

class Point : public Behaviour {
public:
    static constexpr float kUnhideDelay = 3.0f;

    Ref<GameObject> to_hide;    // the marker
    Ref<Transform> rotable;     // a sign that turns a degree per frame
    float last_update = 0;
    bool unhide = false;

    void Hide();
    void Unhide();

    void Configure(Config& cfg) override;
    void LateUpdate() override;
};

} // namespace furrow
