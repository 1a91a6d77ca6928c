/*
 * Holds the application's state in one static object and acts on it for leaving, display wishes
 * and links. A termination signal only raises a flag; whoever polls TakeTerminationRequest is
 * expected to call Close, which tells the listeners and then marks the app as quitting. OpenURL
 * checks and records an address before it starts the opener as a separate process.
 */
#include "platform/application/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include <atomic>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <utility>

extern char** environ;

namespace furrow {
namespace {

struct State {
    std::vector<std::pair<int, Application::LeaveListener>> listeners;
    int nextListener = 1;
    bool quitting = false;
    int targetFrameRate = -1;
    bool neverSleep = false;
    int gamepads = 0;
    std::vector<std::string> opener;
    std::string lastLink;
    int linkCount = 0;
};

State& S() {
    static State s;
    return s;
}

// A signal handler may write a volatile sig_atomic_t, whereas logging or calling listeners from it
// would not be allowed.
volatile std::sig_atomic_t g_terminate = 0;

extern "C" void OnTerminationSignal(int) { g_terminate = 1; }

FURROW_STATIC_RESET([] { Application::Reset(); })

} // namespace

int Application::AddLeaveListener(LeaveListener f) {
    // Ids only count up, and Reset does not rewind them, so an id kept from before a Reset cannot
    // remove a newer listener.
    int id = S().nextListener++;
    S().listeners.emplace_back(id, std::move(f));
    return id;
}

void Application::RemoveLeaveListener(int id) {
    std::erase_if(S().listeners, [id](const auto& l) { return l.first == id; });
}

void Application::NotifyLeaving(Leave how) {
    // A listener may remove itself (or others) while we call: walk a copy.
    auto copy = S().listeners;
    // A listener removed during this round is still called in it, and one added now waits for the
    // next.
    for (auto& [id, f] : copy)
        if (f) f(how);
}

void Application::Close() {
    if (S().quitting) return;
    Log::Info("app: closing");
    NotifyLeaving(Leave::Close);
    // Set after the listeners return, so isQuitting() is still false while they pause and save.
    S().quitting = true;
}

void Application::Quit() { Close(); }

bool Application::isQuitting() { return S().quitting; }

void Application::InstallTerminationHandler() {
    struct sigaction sa {};
    sa.sa_handler = OnTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // Interrupted system calls that can be restarted resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

bool Application::TakeTerminationRequest() {
    if (!g_terminate) return false;
    // Several signals that arrive before this point count as one request.
    g_terminate = 0;
    return true;
}

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps > 0 ? fps : -1; }
bool Application::neverSleep() { return S().neverSleep; }
void Application::SetNeverSleep(bool on) { S().neverSleep = on; }
int Application::gamepadCount() { return S().gamepads; }
void Application::SetGamepadCount(int n) { S().gamepads = n > 0 ? n : 0; }

bool Application::IsWebLink(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) rest = url.substr(8);
    else if (url.starts_with("http://")) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest.front() == '/' || url.size() > 2048) return false;
    // Unsigned, so that bytes above 0x7f do not turn negative and fail the test for blanks.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsWebLink(url)) {
        Log::Warn("app: '{}' is not a web link; not opened", url.substr(0, 200));
        return false;
    }
    State& s = S();
    // Recorded before the opener is tried, so a link counts even when the program cannot be
    // started.
    s.lastLink = std::string(url);
    ++s.linkCount;
    if (s.opener.empty()) {
        Log::Info("app: link {}", url);
        return true;
    }
    std::vector<std::string> args = s.opener;
    args.emplace_back(url);
    // These pointers lead into the strings of args, so args must be complete by now; a later
    // append could move the strings.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself instead of setting errno.
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warn("app: cannot start '{}' to open a link (error {})", args[0], rc);
        return false;
    }
    // Reap the opener when it ends; the game does not wait for it.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void Application::SetLinkOpener(std::vector<std::string> command) { S().opener = std::move(command); }
const std::string& Application::lastLink() { return S().lastLink; }
int Application::linkCount() { return S().linkCount; }

void Application::Reset() {
    State& s = S();
    s.listeners.clear();
    s.quitting = false;
    s.targetFrameRate = -1;
    s.neverSleep = false;
    s.lastLink.clear();
    s.linkCount = 0;
}

} // namespace furrow
