/*
 * Gives the game one access point to its service providers, the signals they raise and a queue
 * that carries work to the main thread. A provider getter returns the installed provider, or else
 * a local one created on first use. Posted functions wait in the queue until the engine's
 * frame-start hook runs DeliverPosted. Providers, queue and signals are program-wide state, and a
 * static reset clears all of it except the installed providers.
 */
#include "platform/services/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalClock.h"
#include "platform/services/local/FolderSnapshots.h"
#include "platform/services/local/LocalAnalytics.h"
#include "platform/services/local/LocalGamesService.h"
#include "platform/services/local/LocalSocial.h"
#include "platform/services/local/ServicePanels.h"
#include <mutex>

namespace furrow {
namespace {

// Each service has two slots: the local provider, dropped on reset, and the installed one, which
// takes precedence and survives it.
struct Providers {
    std::shared_ptr<GamesService> games, installedGames;
    std::shared_ptr<SnapshotService> snapshots, installedSnapshots;
    std::shared_ptr<SocialService> social, installedSocial;
    std::shared_ptr<AnalyticsService> analytics, installedAnalytics;
};

// A static inside a function is built on first call, so code running during static initialisation
// can already use it. The queue, its lock and the signals follow the same pattern.
Providers& P() {
    static Providers p;
    return p;
}

std::mutex& QueueLock() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

struct Signals {
    ServiceSignal<bool> signIn;
    ServiceSignal<std::string, SnapshotSaveResult> saved;
    ServiceSignal<Snapshot> loaded;
    ServiceSignal<std::string, std::string> loadFailed;
    ServiceSignal<SnapshotMetadata> selected;
    ServiceSignal<int> addRequested;
    ServiceSignal<int> loginOpened, loginCancelled;
    ServiceSignal<std::string> shareSucceeded;
    ServiceSignal<int> shareCancelled;
};
Signals& Sig() {
    static Signals s;
    return s;
}

// A new engine (a new data directory, a test) starts with nothing posted and
// makes its local providers again; installed ones stay.
FURROW_STATIC_RESET([] {
    {
        // The lock is held only for the queue, the one piece of state here that other threads
        // reach through Post.
        std::lock_guard<std::mutex> lock(QueueLock());
        Queue().clear();
    }
    // Assigning fresh signals drops every listener but keeps the objects in place, so references
    // handed out earlier stay valid.
    Sig() = Signals{};
    Providers& p = P();
    p.games.reset();
    p.snapshots.reset();
    p.social.reset();
    p.analytics.reset();
})

const bool g_delivery = Engine::AddServiceFactory([](Engine& e) -> std::shared_ptr<void> {
    e.AddFrameStartHook([] { PlatformServices::DeliverPosted(); });
    return nullptr;
});

// The local provider is not created while another is installed. One made earlier is kept, so
// installing null returns to it with its state. References obtained before a reset or an install
// may no longer be valid afterwards.
template <typename T, typename Local>
T& Provider(std::shared_ptr<T>& local, const std::shared_ptr<T>& installed) {
    if (installed) return *installed;
    if (!local) local = std::make_shared<Local>();
    return *local;
}

} // namespace

GamesService& PlatformServices::Games() { return Provider<GamesService, LocalGamesService>(P().games, P().installedGames); }
SnapshotService& PlatformServices::Snapshots() {
    return Provider<SnapshotService, FolderSnapshots>(P().snapshots, P().installedSnapshots);
}
SocialService& PlatformServices::Social() { return Provider<SocialService, LocalSocial>(P().social, P().installedSocial); }
AnalyticsService& PlatformServices::Analytics() {
    return Provider<AnalyticsService, LocalAnalytics>(P().analytics, P().installedAnalytics);
}

void PlatformServices::InstallGames(std::shared_ptr<GamesService> p) { P().installedGames = std::move(p); }
void PlatformServices::InstallSnapshots(std::shared_ptr<SnapshotService> p) { P().installedSnapshots = std::move(p); }
void PlatformServices::InstallSocial(std::shared_ptr<SocialService> p) { P().installedSocial = std::move(p); }
void PlatformServices::InstallAnalytics(std::shared_ptr<AnalyticsService> p) { P().installedAnalytics = std::move(p); }

// Never runs `f` directly, even when called on the main thread, so a caller finishes its own work
// before any answer arrives.
void PlatformServices::Post(std::function<void()> f) {
    std::lock_guard<std::mutex> lock(QueueLock());
    Queue().push_back(std::move(f));
}

int PlatformServices::DeliverPosted() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> lock(QueueLock());
        if (Queue().empty()) return 0;
        // Swapping empties the queue under the lock, and the functions run after its release. If
        // they ran under it, one that calls Post would lock the same mutex again and hang.
        // Example: of two queued functions the first posts a third; the result is 2 and
        // PendingCount then gives 1.
        now.swap(Queue());
    }
    // What these post in turn waits for the next frame.
    for (auto& f : now) f();
    return static_cast<int>(now.size());
}

int PlatformServices::PendingCount() {
    std::lock_guard<std::mutex> lock(QueueLock());
    return static_cast<int>(Queue().size());
}

bool PlatformServices::Back() {
    // With no screen shown the key is left to the game, so the caller must act on a false result.
    if (ServicePanels::Shown() == ServicePanels::Screen::None) return false;
    ServicePanels::Close();
    return true;
}

ServiceSignal<bool>& PlatformServices::SignInFinished() { return Sig().signIn; }
ServiceSignal<std::string, SnapshotSaveResult>& PlatformServices::SnapshotSaved() { return Sig().saved; }
ServiceSignal<Snapshot>& PlatformServices::SnapshotLoaded() { return Sig().loaded; }
ServiceSignal<std::string, std::string>& PlatformServices::SnapshotLoadFailed() { return Sig().loadFailed; }
ServiceSignal<SnapshotMetadata>& PlatformServices::SnapshotSelected() { return Sig().selected; }
ServiceSignal<int>& PlatformServices::SnapshotAddRequested() { return Sig().addRequested; }
ServiceSignal<int>& PlatformServices::SocialLoginOpened() { return Sig().loginOpened; }
ServiceSignal<int>& PlatformServices::SocialLoginCancelled() { return Sig().loginCancelled; }
ServiceSignal<std::string>& PlatformServices::SocialShareSucceeded() { return Sig().shareSucceeded; }
ServiceSignal<int>& PlatformServices::SocialShareCancelled() { return Sig().shareCancelled; }

// ---------------------------------------------------------------- snapshots

bool SnapshotService::ValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxName) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

std::string SnapshotMetadata::ToString() const {
    // The stored stamp is in milliseconds and is shown as local time, so the same snapshot reads
    // differently in another time zone.
    return name + " (" + description + "), modified " + LocalClock::Format(LocalClock::FromMs(modifiedMs)) +
           ", played " + std::to_string(playedMs) + " ms, progress " + std::to_string(progress);
}

std::string Snapshot::ToString() const { return metadata.ToString() + ", " + std::to_string(data.size()) + " bytes"; }

} // namespace furrow
