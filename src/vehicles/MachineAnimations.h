#pragma once
// The animations of a machine's model, reached null-safely: the wipers, the
// combine's spout, an implement opening and closing, a trailer tipping, the
// seated driver's pose. A machine without one of them simply has none.
#include "platform/core/Ref.h"
#include <string_view>

namespace furrow {

class Animation;
class Animator;
class GameObject;

class MachineAnimations {
public:
    static void SetBool(const Ref<Animator>& animator, std::string_view parameter, bool value);
    static void CrossFade(const Ref<Animator>& animator, std::string_view state, float seconds);
    // The first frame of a clip, held.
    static void PlayStill(const Ref<Animation>& animation, std::string_view clip);
    // The object of the figure an animation moves (the seated driver), or null.
    static GameObject* FigureOf(const Ref<Animation>& animation);
};

} // namespace furrow
