#pragma once
// What a service announces (a sign-in finished, a snapshot was loaded, a
// share succeeded) and who hears it. A listener is tied to a life token (a
// scene component's): once its owner is gone it hears nothing more. Every
// signal is raised on the main thread (PlatformServices delivers the
// providers' answers there).
//
//     PlatformServices::SnapshotLoaded().Subscribe(this, [this](const Snapshot& s) { ... });
//     PlatformServices::SnapshotLoaded().Unsubscribe(this);
#include "platform/core/Object.h"
#include <functional>
#include <memory>
#include <vector>

namespace furrow {

template <typename... A>
class ServiceSignal {
public:
    using Fn = std::function<void(const A&...)>;

    // `owner` hears every later raise through `f` (an earlier listener of
    // the same owner is replaced).
    void Subscribe(const void* owner, std::weak_ptr<const void> life, Fn f) {
        Unsubscribe(owner);
        listeners_.push_back({owner, std::move(life), std::move(f)});
    }
    void Subscribe(const Object* owner, Fn f) { Subscribe(owner, owner->LifeToken(), std::move(f)); }
    void Unsubscribe(const void* owner) {
        std::erase_if(listeners_, [owner](const Listener& l) { return l.owner == owner; });
    }

    // Every live listener hears it; the number that did. Listeners that
    // come or go while it is raised take effect from the next raise.
    int Raise(const A&... a) {
        std::vector<Listener> now = listeners_;
        int heard = 0;
        for (const Listener& l : now) {
            if (l.life.expired()) continue;
            l.fn(a...);
            ++heard;
        }
        std::erase_if(listeners_, [](const Listener& l) { return l.life.expired(); });
        return heard;
    }
    int Count() const {
        int n = 0;
        for (const Listener& l : listeners_) n += l.life.expired() ? 0 : 1;
        return n;
    }
    void Clear() { listeners_.clear(); }

private:
    struct Listener {
        const void* owner;
        std::weak_ptr<const void> life;
        Fn fn;
    };
    std::vector<Listener> listeners_;
};

} // namespace furrow
