#pragma once
// Range checks for the physical values content gives (a wheel's radius, a
// surface's grip, a brake's torque): a value outside its range is a load
// error naming the field, not a machine that flies off.
#include "platform/core/Config.h"
#include <cmath>
#include <spdlog/fmt/fmt.h>

namespace furrow {

// True when `value` is a number within [lo, hi]; else an error on `c`
// naming `field` and the range, in `unit`.
inline bool InRange(Config& c, const char* field, float value, float lo, float hi, const char* unit = "") {
    if (std::isfinite(value) && value >= lo && value <= hi) return true;
    c.Error(fmt::format("{}: {}{} is out of range ({} to {}{})", field, value, unit, lo, hi, unit));
    return false;
}

} // namespace furrow
