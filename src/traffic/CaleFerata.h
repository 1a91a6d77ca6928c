#pragma once
// A level crossing and its train. Initiate says a train is coming: unless
// the crossing is a simple one, the barriers close, both road stop triggers
// are tagged "caleferata_stop" (drivers that enter them wait until
// `traffic_go`) and the bell rings; the train runs from its start toward
// `target_train_pos` with its sound, the warning halos blinking. When the
// train (tag "train") enters the crossing's own trigger, which lies beyond
// the road by more than the train's length, the road opens again (barriers
// up, triggers "Untagged", bell off); when it has left that trigger the run
// is over: the train goes away until the next one.
//
// What calls Initiate: the crossing's own timetable (a train `first_train`
// seconds after the map opens, then every `train_interval` seconds after
// the last one has gone), the scenario command `train NAME`, or a scene
// script. One train at a time: a call while a train runs does nothing, and
// every run starts with the train back on its start.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace furrow {

class AudioSource;
class Barrier;
class Collider;
class GameObject;

class CaleFerata : public Behaviour {
public:
    bool simple = false;  // no barriers, bell or halos
    Ref<AudioSource> bell, train_sound;
    Ref<GameObject> dont_cross0, dont_cross1;  // the road's stop triggers
    Ref<Barrier> bariera0, bariera1;
    Ref<GameObject> train;
    bool already_done = false;  // a train is on its way
    Vector3 target_train_pos{};
    Ref<GameObject> halo_0, halo_1;
    float last_update = 0;
    bool train_go = false;
    bool traffic_go = true;  // the road over the crossing is open

    // The timetable (seconds of game time); a train interval of 0 or less
    // leaves the crossing to its callers.
    float first_train = 60;
    float train_interval = 180;
    float train_speed = 10;  // metres per second (a simple crossing's default is 25)

    // A train is coming (nothing while one runs).
    void Initiate();
    // Trains that have run through since the map opened.
    int TrainsPassed() const { return trains_passed_; }
    // When the timetable calls the next one.
    float NextTrainAt() const { return next_train_; }

    void Configure(Config& c) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Halos(bool on);
    void OpenRoad();
    void EndRun();
    void MoveTrain(float dt);
    Vector3 train_start_{};
    float next_train_ = 0;
    int trains_passed_ = 0;
    bool speed_given_ = false;
};

} // namespace furrow
