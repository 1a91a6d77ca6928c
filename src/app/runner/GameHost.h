#pragma once
// Everything a running game needs around the engine: the data directory and
// the store in it, the seeded random source, the frame-end store commit. Both
// the headless runner and the desktop app run the game through one of these.
#include "app/runner/FrameStats.h"
#include "platform/core/Engine.h"
#include "platform/store/DataDir.h"
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace furrow {

struct HostOptions {
    bool headless = false;
    float dt = 1.0f / 60.0f;
    std::optional<std::filesystem::path> dataDir;
    uint32_t seed = 1;
    int frames = -1;                      // -1: not given
    std::optional<std::filesystem::path> scenario;
    std::optional<std::filesystem::path> screenshot;
    bool stats = false;
    int windowWidth = 1280, windowHeight = 720;  // the window build's first size
};

class GameHost {
public:
    explicit GameHost(const HostOptions& options);
    ~GameHost();

    Engine& engine() { return *engine_; }
    const HostOptions& options() const { return options_; }
    float dt() const { return options_.dt; }

    // Opens the first scene; false (with the reason) when it does not exist
    // or does not load (then stopped() holds too).
    bool Start(const std::string& scene, std::string* error);
    // One frame at the fixed frame time (or dt). A termination signal is
    // answered between frames: the game is told (it pauses and saves), the
    // store is written, and the app quits. Once the app quits no more
    // frames run, nor once the game has stopped.
    void Frame();
    void Frame(float dt);
    // The app has quit: frames no longer run.
    bool ended() const { return ended_; }
    // The game met content it cannot go on without (Engine::FailContent):
    // the run ends with the reason and exit code 2.
    bool stopped() const { return !engine_->contentFailure().empty(); }
    const std::string& stopReason() const { return engine_->contentFailure(); }
    static constexpr int kContentExit = 2;
    // Another game plays on the same data folder: this one opened nothing
    // (no store, no files) and must end at once with the reason and exit
    // code 3.
    bool dataFolderInUse() const { return !lock_; }
    const std::string& dataFolderProblem() const { return lockProblem_; }
    static constexpr int kDataFolderInUse = 3;
    // The scene a run opens when nothing else is asked for.
    static std::string DefaultScene();
    // The frames' figures, gathered with --stats.
    const FrameStats& stats() const { return stats_; }

private:
    std::shared_ptr<DataDirLock> lock_;
    std::string lockProblem_;
    FrameStats stats_;
    HostOptions options_;
    std::unique_ptr<Engine> engine_;
    bool ended_ = false;
};

} // namespace furrow
