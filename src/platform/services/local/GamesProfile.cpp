/*
 * Turns a games profile into JSON text and back, and puts new scores into their boards. Decode
 * walks the document in a fixed order and stops at the first problem; its helpers put the reason
 * into why and return false. It fills a local profile, so a refused text never hands out a
 * half-read one. AddScore depends on each board being sorted best first, which ReadBoard checks
 * and AddScore itself preserves.
 */
#include "platform/services/local/GamesProfile.h"
#include "platform/core/Resources.h"
#include "platform/services/Bytes.h"
#include <nlohmann/json.hpp>

namespace furrow {
namespace {

using json = nlohmann::json;

// Returns false so that a helper can note the reason and refuse in one statement; a null why drops
// the reason.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

bool ReadId(const json& o, const char* key, std::string& out, std::string* why) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return Fail(why, std::string(key) + ": expected a text");
    const std::string& s = it->get_ref<const std::string&>();
    if (!GamesProfile::ValidId(s)) return Fail(why, std::string(key) + ": not an identifier");
    // Written only once the text has passed, so a failed read leaves out unchanged.
    out = s;
    return true;
}

bool ReadStamp(const json& o, const char* key, std::int64_t& out, std::string* why) {
    auto it = o.find(key);
    if (it == o.end() || !(it->is_number_integer() || it->is_number_unsigned()))
        return Fail(why, std::string(key) + ": expected a whole number");
    // Checked before the conversion to a signed number: 9223372036854775808 would otherwise turn
    // negative and be reported as a date before 1970.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return Fail(why, std::string(key) + ": out of range");
    out = it->get<std::int64_t>();
    if (out < 0) return Fail(why, std::string(key) + ": before 1970");
    return true;
}

bool ReadBoard(const json& b, GamesProfile& p, std::string* why) {
    if (!b.is_object()) return Fail(why, "leaderboards: expected objects");
    std::string id;
    if (!ReadId(b, "id", id, why)) return false;
    // Has to come before boards[id] below, which creates the entry and would merge a second list
    // into the first.
    if (p.boards.contains(id)) return Fail(why, "leaderboards: '" + id + "' twice");
    auto scores = b.find("scores");
    if (scores == b.end() || !scores->is_array()) return Fail(why, "scores: expected a list");
    if (scores->size() > GamesProfile::kMaxScores) return Fail(why, "scores: more than a board keeps");
    std::vector<ScoreEntry>& out = p.boards[id];
    for (const json& s : *scores) {
        if (!s.is_object()) return Fail(why, "scores: expected objects");
        ScoreEntry e;
        auto score = s.find("score");
        if (score == s.end() || !score->is_number_integer()) return Fail(why, "score: expected a whole number");
        // Negative scores are allowed, unlike negative dates, so only the upper end needs a check.
        if (score->is_number_unsigned() && score->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            return Fail(why, "score: out of range");
        e.score = score->get<std::int64_t>();
        if (!ReadStamp(s, "date_ms", e.dateMs, why)) return false;
        auto tag = s.find("tag");
        if (tag != s.end()) {
            if (!tag->is_string()) return Fail(why, "tag: expected a text");
            e.tag = tag->get<std::string>();
            if (e.tag.size() > GamesProfile::kMaxTagBytes || !IsUtf8(e.tag)) return Fail(why, "tag: too long or not UTF-8");
        }
        // Equal neighbours pass: 300, 300, 200 is accepted, while 200, 300 refuses the profile.
        if (!out.empty() && out.back().score < e.score) return Fail(why, "scores: not best first");
        out.push_back(std::move(e));
    }
    return true;
}

} // namespace

bool GamesProfile::ValidId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdBytes) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    return true;
}

// Validates before touching the map, so a refused id or tag leaves no empty board behind. The
// limit on boards applies only to a new one; a board that exists still takes scores when there are
// kMaxBoards of them.
bool GamesProfile::AddScore(std::string_view board, const ScoreEntry& e) {
    if (!ValidId(board) || e.tag.size() > kMaxTagBytes || !IsUtf8(e.tag)) return false;
    auto it = boards.find(board);
    if (it == boards.end()) {
        if (boards.size() >= kMaxBoards) return false;
        it = boards.emplace(std::string(board), std::vector<ScoreEntry>{}).first;
    }
    std::vector<ScoreEntry>& v = it->second;
    // Steps past equal scores too, so the earlier one keeps its rank: 700 put into 900, 700, 500
    // lands at index 2.
    auto at = v.begin();
    while (at != v.end() && at->score >= e.score) ++at;
    // Ten scores at least as good put the position at 10, and the new one is turned away. Any
    // better position inserts an eleventh entry, and the resize drops the last.
    if (static_cast<std::size_t>(at - v.begin()) >= kMaxScores) return false;
    v.insert(at, e);
    if (v.size() > kMaxScores) v.resize(kMaxScores);
    return true;
}

std::string GamesProfile::Encode() const {
    json doc = json::object();
    doc["format"] = kFormat;
    doc["signed_in"] = signedIn;
    json ach = json::array();
    for (const auto& [id, ms] : unlocked) ach.push_back({{"id", id}, {"unlocked_ms", ms}});
    doc["achievements"] = std::move(ach);
    json lb = json::array();
    for (const auto& [id, scores] : boards) {
        json list = json::array();
        for (const ScoreEntry& e : scores) list.push_back({{"score", e.score}, {"date_ms", e.dateMs}, {"tag", e.tag}});
        lb.push_back({{"id", id}, {"scores", std::move(list)}});
    }
    doc["leaderboards"] = std::move(lb);
    // The replace handler swaps invalid UTF-8 for a replacement character, where the default would
    // throw. Both maps are ordered by id, so equal profiles give equal text.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<GamesProfile> GamesProfile::Decode(std::string_view text, std::string* why) {
    // Comes before parsing, so an oversized text costs no parse.
    if (text.size() > kMaxFileBytes) {
        Fail(why, "larger than a profile can be");
        return std::nullopt;
    }
    std::string error;
    auto doc = Resources::ParseText(text, "games.json", &error);
    if (!doc) {
        Fail(why, error);
        return std::nullopt;
    }
    if (!doc->is_object()) {
        Fail(why, "expected one object");
        return std::nullopt;
    }
    GamesProfile p;
    auto format = doc->find("format");
    if (format == doc->end() || !format->is_number_integer() || format->get<std::int64_t>() != kFormat) {
        Fail(why, "format: expected 1");
        return std::nullopt;
    }
    auto signedIn = doc->find("signed_in");
    if (signedIn == doc->end() || !signedIn->is_boolean()) {
        Fail(why, "signed_in: expected true or false");
        return std::nullopt;
    }
    p.signedIn = signedIn->get<bool>();
    auto ach = doc->find("achievements");
    // The count is checked before the loop, so no entry of an overlong list is read.
    if (ach == doc->end() || !ach->is_array() || ach->size() > kMaxAchievements) {
        Fail(why, "achievements: expected a list of at most 100");
        return std::nullopt;
    }
    for (const json& a : *ach) {
        std::string id;
        std::int64_t ms = 0;
        if (!a.is_object()) {
            Fail(why, "achievements: expected objects");
            return std::nullopt;
        }
        if (!ReadId(a, "id", id, why) || !ReadStamp(a, "unlocked_ms", ms, why)) return std::nullopt;
        // emplace does not overwrite: for an id already present, second is false and the whole
        // profile is refused.
        if (!p.unlocked.emplace(id, ms).second) {
            Fail(why, "achievements: '" + id + "' twice");
            return std::nullopt;
        }
    }
    auto lb = doc->find("leaderboards");
    if (lb == doc->end() || !lb->is_array() || lb->size() > kMaxBoards) {
        Fail(why, "leaderboards: expected a list of at most 16");
        return std::nullopt;
    }
    for (const json& b : *lb)
        if (!ReadBoard(b, p, why)) return std::nullopt;
    return p;
}

} // namespace furrow
