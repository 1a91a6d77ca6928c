#include "vehicles/MachineAnimations.h"
#include "platform/core/Log.h"

namespace furrow {

void MachineAnimations::SetBool(const Ref<Animator>&, std::string_view parameter, bool value) {
    Log::Debug("animations: not yet available; '{}' = {} is not animated", parameter, value);
}

void MachineAnimations::CrossFade(const Ref<Animator>&, std::string_view state, float) {
    Log::Debug("animations: not yet available; no cross-fade to '{}'", state);
}

void MachineAnimations::PlayStill(const Ref<Animation>&, std::string_view clip) {
    Log::Debug("animations: not yet available; clip '{}' is not held", clip);
}

GameObject* MachineAnimations::FigureOf(const Ref<Animation>&) {
    Log::Debug("animations: not yet available; no seated driver figure");
    return nullptr;
}

} // namespace furrow
