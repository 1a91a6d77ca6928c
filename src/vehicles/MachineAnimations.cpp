/*
 * Forwards animation requests to a machine's animator or animation, and does nothing when the
 * reference is empty, so callers need no checks of their own.
 */
#include "vehicles/MachineAnimations.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace furrow {

void MachineAnimations::SetBool(const Ref<Animator>& animator, std::string_view parameter, bool value) {
    if (Animator* a = animator.get()) a->SetBool(parameter, value);
}

void MachineAnimations::CrossFade(const Ref<Animator>& animator, std::string_view state, float seconds) {
    if (Animator* a = animator.get()) a->CrossFade(state, seconds);
}

void MachineAnimations::PlayStill(const Ref<Animation>& animation, std::string_view clip) {
    Animation* a = animation.get();
    // A missing animation is passed over silently, while a present one that fails to play the clip
    // is logged with its object's name.
    if (a && !a->PlayStill(clip)) Log::Warn("animations: '{}' has no clip '{}'", a->gameObject()->name(), clip);
}

GameObject* MachineAnimations::FigureOf(const Ref<Animation>& animation) {
    Animation* a = animation.get();
    return a ? a->gameObject() : nullptr;
}

} // namespace furrow
