#pragma once
// What a vehicle knows of the machine hitched to it: its roster id, its
// lamps (left alone on a harvest header), the dust it raises, the animation
// it opens and closes with, its hitch collider (hidden while the vehicle
// drives itself), the wood or hay it carries, and the work it does each
// frame while the vehicle works. Trailer (fieldwork) is that machine; a
// vehicle reaches it only through this.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <string>
#include <vector>

namespace furrow {

class Animator;
class ParticleSystem;
class VehicleLight;

class Implement : public Behaviour {
public:
    int trailer_id = 0;
    bool isHeader = false;
    Ref<GameObject> trailer_collider;
    std::vector<Ref<ParticleSystem>> dust;
    Ref<Animator> animator;
    std::string open_animation;
    std::string close_animation;
    Ref<VehicleLight> stops;
    Ref<VehicleLight> blinkers_left;
    Ref<VehicleLight> blinkers_right;
    Ref<VehicleLight> rear_lights;
    Ref<VehicleLight> pozitii_spate;
    float percent_loaded = 0;
    Ref<GameObject> Logs;
    Ref<GameObject> Hays;
    bool wood_loaded = false;

    // The work of one frame while the vehicle works, and its end.
    virtual void StartAction() {}
    virtual void StopAction() {}
    // Lets go of the vehicle.
    virtual void Detach() = 0;
    // True while the machine itself stands on a field (it then says which
    // field its vehicle works on).
    virtual bool OnAField() const { return false; }
};

} // namespace furrow
