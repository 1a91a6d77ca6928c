/*
 * Passes a behaviour's routine calls on to the engine and stores which per-frame callbacks it
 * wants.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace furrow {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warn("routine not started: object '{}' is inactive", gameObject() ? name() : std::string("?"));
        return {};
    }
    return Engine::Get().StartRoutine(this, std::move(routine));
}

// Must run before the component goes live, since the engine picks its callback lists by these bits
// both when adding and when removing. Null and non-behaviour components are ignored.
void NoteFrameCallbacks(Component* c, unsigned callbacks) {
    if (c && c->isBehaviour()) static_cast<Behaviour*>(c)->frameCallbacks_ = callbacks & kAllFrameCallbacks;
}

void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }
void Behaviour::StopAllRoutines() { Engine::Get().StopRoutines(this); }

} // namespace furrow
