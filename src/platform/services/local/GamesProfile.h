#pragma once
// The local games profile as it lies in the file `services/games.json`:
// whether the player is signed in, the achievements unlocked (with when) and
// the best scores of each leaderboard (with their dates).
//
//   {"format": 1, "signed_in": true,
//    "achievements": [{"id": "first_sale", "unlocked_ms": 1712127907000}],
//    "leaderboards": [{"id": "money", "scores": [{"score": 250000, "date_ms": 1712127907000, "tag": ""}]}]}
//
// The file is read as untrusted: anything but this form, an identifier that
// is not one, a number out of its range or more entries than the profile
// keeps refuses the whole file (the caller starts from a fresh profile and
// keeps the refused file aside).
#include "platform/services/GamesService.h"
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct GamesProfile {
    static constexpr int kFormat = 1;
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr std::size_t kMaxAchievements = 100;
    static constexpr std::size_t kMaxBoards = 16;
    static constexpr std::size_t kMaxScores = 10;  // a board keeps its best ten
    static constexpr std::size_t kMaxIdBytes = 64;
    static constexpr std::size_t kMaxTagBytes = 64;

    bool signedIn = false;
    std::map<std::string, std::int64_t, std::less<>> unlocked;  // id -> when (ms)
    std::map<std::string, std::vector<ScoreEntry>, std::less<>> boards;  // best first

    // An identifier of an achievement or a board: 1 to 64 of A-Z a-z 0-9 _ - .
    static bool ValidId(std::string_view id);

    // Puts a score into its board in order (best first; an equal score
    // after the earlier ones) and keeps the best kMaxScores; false when the
    // board is full of better ones or cannot be made.
    bool AddScore(std::string_view board, const ScoreEntry& e);

    std::string Encode() const;
    static std::optional<GamesProfile> Decode(std::string_view text, std::string* why);
};

} // namespace furrow
