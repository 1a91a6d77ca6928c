#include "app/runner/GameHost.h"
#include "platform/application/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/WorkClock.h"
#include <cstdlib>
#include "platform/core/Resources.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"

namespace furrow {

GameHost::GameHost(const HostOptions& options) : options_(options) {
    if (options_.dataDir) DataDir::Set(*options_.dataDir);
    // One game per data folder: a second one touches nothing of it.
    lock_ = DataDirLock::Take(&lockProblem_);
    if (lock_) {
        // What a write cut short by a crash left behind goes first.
        DataDir::RemoveLeftovers();
        KeyStore::Open(DataDir::StoreFile());
    } else {
        Log::Error("{}", lockProblem_);
        KeyStore::ResetInMemory();
    }
    Random::Seed(options_.seed);
    Application::InstallTerminationHandler();
    engine_ = std::make_unique<Engine>();
    engine_->AddFrameEndHook([] {
        WorkClock::Scope saving(WorkClock::kSaving);
        KeyStore::CommitFrame();
    });
}

GameHost::~GameHost() {
    engine_.reset();
    if (lock_) KeyStore::Close();
}

std::string GameHost::DefaultScene() {
    // The first scene of the game.
    for (const char* s : {"Intro", "Gameplay"})
        if (Resources::SceneFile(s)) return s;
    return "Intro";
}

bool GameHost::Start(const std::string& scene, std::string* error) {
    if (!Resources::SceneFile(scene)) {
        if (error) *error = "scene '" + scene + "' does not exist (no " + scene + ".json under " + Resources::Root().string() + ")";
        return false;
    }
    if (!engine_->LoadScene(scene)) {
        if (error) *error = stopped() ? stopReason() : "scene '" + scene + "' did not load (see the log above)";
        return false;
    }
    return true;
}

void GameHost::Frame() { Frame(options_.dt); }

void GameHost::Frame(float dt) {
    if (ended_ || stopped()) return;
    if (options_.stats) stats_.BeginFrame();
    engine_->Tick(dt);
    if (options_.stats) {
        WorkClock::Spent saving = WorkClock::Take(WorkClock::kSaving);
        stats_.EndFrame(saving.wallMs, saving.cpuMs, Time::frameCount);
    }
    if (Application::TakeTerminationRequest()) {
        // Asked to end from outside: the game pauses and saves, the store
        // is written and closed, and the process ends here.
        Log::Info("furrow: termination signal; saving and ending");
        Application::Close();
        KeyStore::Close();
        std::_Exit(143);
    }
    if (Application::isQuitting()) {
        // What the game wrote on its way out is kept before anything else.
        KeyStore::Commit();
        ended_ = true;
    }
}

} // namespace furrow
