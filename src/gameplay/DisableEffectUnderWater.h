#pragma once
// The camera's sun shafts go off under water: while the camera is inside a
// collider whose object has the tag `TagThatDisables` ("Water") the effect
// is disabled. Overlapping water boxes are counted, so the effect comes back
// only once the camera has left the last of them (or the last is gone).
//
// It hears trigger enters and exits on its own object, or, with a
// `probe_radius` above 0, looks for such colliders round the object itself
// after every frame (a camera needs no body then, and touches no other
// trigger: a purchase spot the camera passes stays free).
//
// Scene file: { "type": "DisableEffectUnderWater", "TagThatDisables": "Water",
//   "SunShaftsEffect": "Main Camera", "probe_radius": 0.3 }
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <string>
#include <vector>

namespace furrow {

class SunShafts;

class DisableEffectUnderWater : public Behaviour {
public:
    std::string TagThatDisables = "Water";
    Ref<SunShafts> SunShaftsEffect;
    float probe_radius = 0;

    // Water colliders the camera is inside now.
    int inside() const;

    void Configure(Config& cfg) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void LateUpdate() override;

private:
    void Enter(Collider& c);
    void Exit(Collider* c);
    void Apply();
    std::vector<Ref<Collider>> inside_;
    std::vector<Collider*> found_;  // the probe's query, kept between frames
};

} // namespace furrow
