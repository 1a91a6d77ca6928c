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

void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }
void Behaviour::StopAllRoutines() { Engine::Get().StopRoutines(this); }

} // namespace furrow
