#pragma once
// Work spread over frames, written as C++20 coroutines:
//
//   Routine Opening() {
//       co_await NextFrame{};
//       co_await WaitSeconds{0.5f};          // scaled game time
//       co_await WaitUntil{[&] { return op->isDone; }};
//       co_await OtherRoutine();              // runs it and waits for its end
//   }
//   StartRoutine(Opening());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace furrow {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, Child };

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        int resumeFrame = 0;      // never resumed before this frame
        float resumeAt = 0;       // Seconds / RealSeconds
        std::function<bool()> until;
        std::shared_ptr<bool> childDone;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { *done = true; return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { if (h_) h_.destroy(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { if (h_) h_.destroy(); }

    Handle Release() { Handle h = h_; h_ = {}; return h; }
    bool valid() const { return static_cast<bool>(h_); }

    // co_await on a routine: the child runs under the same owner and the
    // parent resumes the frame after it ends.
    bool await_ready() const noexcept { return false; }
    template <typename P> void await_suspend(std::coroutine_handle<P> parent) { SuspendParent(parent.promise()); }
    void await_resume() const noexcept {}

private:
    void SuspendParent(promise_type& parent);
    Handle h_{};
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Unscaled time: keeps running while the game is paused.
struct WaitSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

} // namespace furrow
