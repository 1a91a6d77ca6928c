#include "app/runner/GameHost.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"

namespace furrow {

GameHost::GameHost(const HostOptions& options) : options_(options) {
    if (options_.dataDir) DataDir::Set(*options_.dataDir);
    // What a write cut short by a crash left behind goes first.
    DataDir::RemoveLeftovers();
    KeyStore::Open(DataDir::StoreFile());
    Random::Seed(options_.seed);
    engine_ = std::make_unique<Engine>();
    engine_->AddFrameEndHook([] { KeyStore::Commit(); });
}

GameHost::~GameHost() {
    engine_.reset();
    KeyStore::Close();
}

std::string GameHost::DefaultScene() {
    // The first scene of the game; until the front end exists, the gameplay scene.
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

void GameHost::Frame() {
    if (!stopped()) engine_->Tick(options_.dt);
}

} // namespace furrow
