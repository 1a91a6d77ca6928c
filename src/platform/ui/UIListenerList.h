#pragma once
// The listeners of one widget notification. Listeners may add or remove
// listeners (and press or release the widget again) while being called:
// additions made during a call take part from the next notification,
// removals at once. Calling does not allocate.
#include <functional>
#include <utility>
#include <vector>

namespace furrow {

template <typename... Args>
class UIListenerList {
public:
    using Fn = std::function<void(Args...)>;

    void Add(int id, Fn f) {
        (depth_ > 0 ? pending_ : entries_).push_back({id, std::move(f)});
    }
    // True when a listener with that id was found.
    bool Remove(int id) {
        bool found = false;
        for (auto* list : {&entries_, &pending_})
            for (auto& e : *list)
                if (e.id == id) { e.id = 0; found = true; }
        if (depth_ == 0) Compact();
        return found;
    }
    void Call(Args... args) {
        ++depth_;
        for (size_t i = 0, n = entries_.size(); i < n; ++i)
            if (entries_[i].id != 0 && entries_[i].f) entries_[i].f(args...);
        if (--depth_ == 0) {
            for (auto& e : pending_) entries_.push_back(std::move(e));
            pending_.clear();
            Compact();
        }
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.id != 0;
        for (auto& e : pending_) n += e.id != 0;
        return n;
    }

private:
    struct Entry { int id; Fn f; };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
        std::erase_if(pending_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> entries_, pending_;
    int depth_ = 0;
};

} // namespace furrow
