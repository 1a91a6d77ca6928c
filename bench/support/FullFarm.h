#pragma once
// What the benchmarks play: the full farm (all eight fields ripe, one crop
// each, every roster id bought and parked in the yard, quality tier 3 with
// shadows, the combine harvesting field 1 with its wheat header) and the
// fresh first game, each in a data folder of its own that is removed
// afterwards, so that no benchmark ever touches a player's saved game.
#include "app/runner/GameHost.h"
#include <filesystem>
#include <memory>
#include <string>

namespace furrow::bench {

// A temporary data folder, removed with everything in it when it goes.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

enum class Game { Fresh, FullFarm };

// The scenario text that brings a game to the state measured.
std::string SetupScript(Game game, int deviceRange = 3);

// A host on a temporary data folder, played up to the measured state
// (false with the scenario's messages in `why` when it did not get there).
struct PlayedGame {
    TempDataDir data;
    std::unique_ptr<GameHost> host;
    bool Open(Game game, std::string* why, int deviceRange = 3);
};

// The vehicles' index of the combine the full farm drives.
constexpr int kFullFarmCombine = 5;

} // namespace furrow::bench
