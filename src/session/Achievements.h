#pragma once
// Earning an achievement: the games-services facade listens for
// AchievementEarned and unlocks it with the service. Without a listener the
// log says that achievements are not yet available.
#include "session/GameEvents.h"
#include <string_view>

namespace furrow {

class Achievements {
public:
    static void Earn(Achievement a);
    static std::string_view Name(Achievement a);
};

} // namespace furrow
