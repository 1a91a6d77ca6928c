/*
 * Records in a routine's promise what it waits for and when it may go on; the awaiters only store
 * this and resume nothing themselves. Each wait lasts at least until the next frame.
 */
#include "platform/core/Routine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include <exception>

namespace furrow {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing gives access to the exception's message. It goes no further, and the
        // coroutine then reaches final_suspend, which marks it done for a waiting parent.
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.resumeFrame = Time::frameCount + 1;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    // Even a wait of 0 seconds therefore skips to the next frame.
    p.resumeFrame = Time::frameCount + 1;
    p.resumeAt = Time::time + seconds;
}

void WaitSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& p = h.promise();
    p.wait = WaitKind::RealSeconds;
    p.resumeFrame = Time::frameCount + 1;
    p.resumeAt = Time::unscaledTime + seconds;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.resumeFrame = Time::frameCount + 1;
    p.until = std::move(predicate);
}

} // namespace furrow
