// A scenario reads a key the game keeps as the game does: what is stored,
// or the key's default where it was never written ("money" 5000 on a fresh
// game, "ownedvehicle1" 0, "plantstatus1112" 3).
#include "platform/core/ScenarioProbes.h"
#include "save/SavedKeys.h"

namespace furrow {

FURROW_PROBE_KEYS([](std::string_view key) { return SavedKeys::Read(key); })

} // namespace furrow
