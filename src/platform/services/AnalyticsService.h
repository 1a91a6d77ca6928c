#pragma once
// The analytics service: named events with whole-number fields.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace furrow {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void CustomEvent(std::string_view name, const std::vector<std::pair<std::string, long long>>& fields) = 0;
    virtual int EventsSent() const = 0;
};

} // namespace furrow
