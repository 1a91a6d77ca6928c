#pragma once
// Game events. A part of the game says what happened (a vehicle crashed,
// entered a point, was offered a field) and the parts that care listen,
// instead of the one reaching into the others. Delivery is immediate, on the
// main thread, in the order the listeners subscribed; raising an event
// allocates nothing. A listener is a scene component: once it is destroyed
// it hears nothing more, and its place is reused.
//
//     Events<VehicleCrashed>::Subscribe<&CameraController::OnCrash>(this);
//     Events<VehicleCrashed>::Raise({this, strength});
#include "platform/core/Object.h"
#include <memory>
#include <vector>

namespace furrow {

template <typename E>
class Events {
public:
    // `Method` of `listener` hears every event of this kind from now on.
    template <auto Method, typename T>
    static void Subscribe(T* listener) {
        Drop(listener);
        Compact();
        listeners_.push_back(Listener{listener, listener->LifeToken(),
                                      [](Object* o, const E& e) { (static_cast<T*>(o)->*Method)(e); }});
    }

    // The listener hears nothing more of this kind.
    static void Unsubscribe(const Object* listener) { Drop(listener); }

    // Delivers the event to every live listener; the number that heard it.
    // Listeners that subscribe while it is delivered hear the next one.
    static int Raise(const E& e) {
        int heard = 0;
        const size_t n = listeners_.size();
        ++delivering_;
        for (size_t i = 0; i < n; ++i) {
            Listener& l = listeners_[i];
            if (!l.target || l.life.expired()) continue;
            l.deliver(l.target, e);
            ++heard;
        }
        --delivering_;
        return heard;
    }

    // Listeners still alive and subscribed.
    static int Count() {
        int n = 0;
        for (const Listener& l : listeners_) n += (l.target && !l.life.expired()) ? 1 : 0;
        return n;
    }

private:
    struct Listener {
        Object* target;
        std::weak_ptr<const void> life;
        void (*deliver)(Object*, const E&);
    };

    static void Drop(const Object* listener) {
        for (Listener& l : listeners_)
            if (l.target == listener) l.target = nullptr;
    }
    // Gone listeners leave the list, never while an event is delivered.
    static void Compact() {
        if (delivering_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return !l.target || l.life.expired(); });
    }

    static inline std::vector<Listener> listeners_;
    static inline int delivering_ = 0;
};

} // namespace furrow
