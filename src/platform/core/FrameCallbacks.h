#pragma once
// Which per-frame callbacks (FixedUpdate, Update, LateUpdate) a behaviour's
// class defines, told apart when the component is made, so that the engine
// visits each behaviour only for the callbacks that do something: a field of
// fourteen thousand plants that only Start costs nothing frame after frame.
#include <type_traits>

namespace furrow {

class Behaviour;
class Component;

enum FrameCallback : unsigned {
    kFixedUpdateCallback = 1,
    kUpdateCallback = 2,
    kLateUpdateCallback = 4,
    kAllFrameCallbacks = 7,
};

namespace detail {
// Set unless T is seen to take the callback unchanged from Behaviour; a
// callback the class hides (not public) counts as defined.
#define FURROW_FRAME_CALLBACK_DEFINED(Fn)                                                         \
    template <typename T> constexpr bool Defines##Fn() {                                         \
        if constexpr (requires { &T::Fn; })                                                      \
            return !std::is_same_v<decltype(&T::Fn), void (Behaviour::*)()>;                     \
        else                                                                                     \
            return true;                                                                         \
    }
FURROW_FRAME_CALLBACK_DEFINED(FixedUpdate)
FURROW_FRAME_CALLBACK_DEFINED(Update)
FURROW_FRAME_CALLBACK_DEFINED(LateUpdate)
#undef FURROW_FRAME_CALLBACK_DEFINED
} // namespace detail

// The callbacks a behaviour class T defines.
template <typename T> constexpr unsigned FrameCallbacksOf() {
    return (detail::DefinesFixedUpdate<T>() ? kFixedUpdateCallback : 0u) |
           (detail::DefinesUpdate<T>() ? kUpdateCallback : 0u) |
           (detail::DefinesLateUpdate<T>() ? kLateUpdateCallback : 0u);
}

// Tells a freshly made component (before it is attached) which callbacks its
// class defines; does nothing to a component that is not a behaviour.
void NoteFrameCallbacks(Component* c, unsigned callbacks);
template <typename T> void NoteFrameCallbacksOf(Component* c) {
    if constexpr (std::is_base_of_v<Behaviour, T>) NoteFrameCallbacks(c, FrameCallbacksOf<T>());
}

} // namespace furrow
