// The files the local services read back from the data directory and the
// snapshot folder: a snapshot file (any bytes decode to a snapshot with a
// valid name and data in bounds, or are refused with a reason) and the games
// profile (any text decodes to a profile within its bounds, or is refused).
// What decodes encodes to what decodes to the same again.
#include "FuzzTarget.h"
#include "platform/core/Log.h"
#include "platform/services/SnapshotService.h"
#include "platform/services/local/GamesProfile.h"
#include "platform/services/local/SnapshotFile.h"
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

using namespace furrow;

namespace {

bool Same(const GamesProfile& a, const GamesProfile& b) {
    if (a.signedIn != b.signedIn || a.unlocked != b.unlocked || a.boards.size() != b.boards.size()) return false;
    for (const auto& [id, scores] : a.boards) {
        auto it = b.boards.find(id);
        if (it == b.boards.end() || it->second.size() != scores.size()) return false;
        for (std::size_t i = 0; i < scores.size(); ++i)
            if (scores[i].score != it->second[i].score || scores[i].dateMs != it->second[i].dateMs ||
                scores[i].tag != it->second[i].tag)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string why;
    if (auto s = SnapshotFile::Decode(bytes, &why)) {
        if (!SnapshotService::ValidName(s->metadata.name) || s->data.size() > SnapshotService::kMaxData) std::abort();
        const std::vector<std::uint8_t> again = SnapshotFile::Encode(*s);
        auto back = SnapshotFile::Decode(again, nullptr);
        if (again.size() > size || !back || back->data != s->data || back->metadata.name != s->metadata.name ||
            back->metadata.modifiedMs != s->metadata.modifiedMs)
            std::abort();
    } else if (why.empty()) {
        std::abort();
    }

    why.clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto p = GamesProfile::Decode(text, &why)) {
        if (p->unlocked.size() > GamesProfile::kMaxAchievements || p->boards.size() > GamesProfile::kMaxBoards) std::abort();
        for (const auto& [id, scores] : p->boards)
            if (!GamesProfile::ValidId(id) || scores.size() > GamesProfile::kMaxScores) std::abort();
        auto again = GamesProfile::Decode(p->Encode(), nullptr);
        if (!again || !Same(*p, *again)) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}
