#pragma once
// The platform's outside services as the game reaches them: the games
// service (sign-in, achievements, leaderboards), saved-game snapshots, the
// social network and analytics, each behind its interface.
//
// This desktop build brings its own providers that really work on one
// machine (platform/services/local): a local games profile in the data
// directory, snapshots as files in a folder (by default `cloud/` in the data
// directory; a synced folder makes it a real cloud copy), a social network
// stand-in that answers by setting, and analytics in a bounded local file.
// A phone or store build installs its own providers instead (Install*), at
// start-up, before the first scene.
//
// Answers and events of the services reach the game only on the main
// thread, at the start of the frame after the call that caused them (Post,
// delivered by the engine's frame start): a provider may Post from any
// thread.
#include "platform/services/AnalyticsService.h"
#include "platform/services/GamesService.h"
#include "platform/services/ServiceSignal.h"
#include "platform/services/SnapshotService.h"
#include "platform/services/SocialService.h"
#include <functional>
#include <memory>
#include <string>

namespace furrow {

class PlatformServices {
public:
    static GamesService& Games();
    static SnapshotService& Snapshots();
    static SocialService& Social();
    static AnalyticsService& Analytics();

    // Another platform's providers (null: back to the local one). Installed
    // providers stay over new engines; the local ones are made again for
    // each engine (its data directory).
    static void InstallGames(std::shared_ptr<GamesService> p);
    static void InstallSnapshots(std::shared_ptr<SnapshotService> p);
    static void InstallSocial(std::shared_ptr<SocialService> p);
    static void InstallAnalytics(std::shared_ptr<AnalyticsService> p);

    // Runs `f` on the main thread at the start of the next frame (thread-safe).
    static void Post(std::function<void()> f);
    // Runs what was posted before this call; the number run. The engine
    // calls it at the start of every frame.
    static int DeliverPosted();
    static int PendingCount();

    // The back key (Escape, the phone's back button) while a service screen
    // is shown over the game closes that screen; true when a screen took it,
    // so that the key does nothing else that frame.
    static bool Back();

    // ---- Signals ----
    static ServiceSignal<bool>& SignInFinished();                  // signed in?
    static ServiceSignal<std::string, SnapshotSaveResult>& SnapshotSaved();
    static ServiceSignal<Snapshot>& SnapshotLoaded();
    static ServiceSignal<std::string, std::string>& SnapshotLoadFailed();  // name, why
    static ServiceSignal<SnapshotMetadata>& SnapshotSelected();
    static ServiceSignal<int>& SnapshotAddRequested();              // the list's entry count
    static ServiceSignal<int>& SocialLoginOpened();                 // logins so far
    static ServiceSignal<int>& SocialLoginCancelled();
    static ServiceSignal<std::string>& SocialShareSucceeded();      // the post's id
    static ServiceSignal<int>& SocialShareCancelled();
};

} // namespace furrow
