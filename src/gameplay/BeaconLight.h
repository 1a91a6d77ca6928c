#pragma once
// A rotating warning lamp: the child named "reflektor" turns about its
// vertical axis at 450 degrees a second.
//
// Scene file: { "type": "BeaconLight" } on the lamp's parent.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class BeaconLight : public Behaviour {
public:
    Ref<Transform> reflektor;
    float angle = 0;

    void Awake() override;
    void Update() override;
};

} // namespace furrow
