/*
 * Keeps the reference to the current session: each newly made one replaces it, and the static
 * reset clears it with both flags.
 */
#include "session/Session.h"
#include "platform/core/Engine.h"

namespace furrow {

namespace {
Ref<Session> g_current;
} // namespace

FURROW_STATIC_RESET([] {
    Session::paused = false;
    Session::global_go = false;
    g_current.reset();
})

Session::Session() { g_current = this; }
Session::~Session() = default;

Session* Session::Current() { return g_current.get(); }

} // namespace furrow
