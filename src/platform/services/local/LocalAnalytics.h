#pragma once
// Analytics of this desktop build: each event goes to the log and, as one
// JSON line with the local time, to the journal `services/analytics.jsonl`
// of the data directory, which keeps its last kJournalLines lines.
#include "platform/services/AnalyticsService.h"
#include <cstddef>

namespace furrow {

class LocalAnalytics : public AnalyticsService {
public:
    static constexpr const char* kJournal = "analytics.jsonl";
    static constexpr std::size_t kJournalLines = 1000;

    void CustomEvent(std::string_view name, const std::vector<std::pair<std::string, long long>>& fields) override;
    int EventsSent() const override { return sent_; }

private:
    int sent_ = 0;
};

} // namespace furrow
