#pragma once
#include "platform/core/Component.h"
#include "platform/core/FrameCallbacks.h"
#include "platform/core/Routine.h"
#include <cstdint>

namespace furrow {

class Collider;
struct Collision;

// A component with per-frame callbacks. Each callback is optional. Order in a
// frame: FixedUpdate (each fixed step, followed by the physics step and the
// trigger/collision callbacks), Update, routines, LateUpdate. Start runs once
// before the first frame the behaviour is active and enabled.
//
// The engine visits a behaviour only for the per-frame callbacks its class
// defines (found when the component is made: AddComponent<T> or a scene or
// prefab file); a behaviour made some other way is visited for all three.
class Behaviour : public Component {
public:
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    // Routines run until they finish, their behaviour is destroyed or its
    // object is deactivated. The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    bool started() const { return started_; }
    bool isBehaviour() const final { return true; }
    // The per-frame callbacks the engine calls (FrameCallback bits).
    unsigned frameCallbacks() const { return frameCallbacks_; }

private:
    friend class Engine;
    friend void NoteFrameCallbacks(Component* c, unsigned callbacks);
    bool started_ = false;
    bool listed_ = false;
    unsigned frameCallbacks_ = kAllFrameCallbacks;
    uint64_t awakeOrder_ = 0;  // the order of the frame's calls
};

} // namespace furrow
