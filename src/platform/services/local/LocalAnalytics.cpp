/*
 * Writes each event to the log and the journal, and counts it first, so a failed journal write
 * does not change EventsSent.
 */
#include "platform/services/local/LocalAnalytics.h"
#include "platform/core/Log.h"
#include "platform/services/LocalClock.h"
#include "platform/services/local/LocalFiles.h"
#include <nlohmann/json.hpp>

namespace furrow {

void LocalAnalytics::CustomEvent(std::string_view name, const std::vector<std::pair<std::string, long long>>& fields) {
    ++sent_;
    nlohmann::json e{{"time", LocalClock::Format(LocalClock::Now())}, {"event", std::string(name)}};
    std::string text;
    for (const auto& [k, v] : fields) {
        e[k] = v;
        text += " " + k + "=" + std::to_string(v);
    }
    Log::Info("analytics: {}{}", name, text);
    // The indent of -1 keeps the JSON on one line, as the journal needs, and invalid UTF-8 is
    // replaced instead of throwing.
    LocalFiles::AppendLine(LocalFiles::ServicesFolder(), kJournal,
                           e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJournalLines);
}

} // namespace furrow
