/*
 * Announces an earned achievement as an AchievementEarned event and turns achievements into the
 * readable names used in the log.
 */
#include "session/Achievements.h"
#include "platform/core/Log.h"
#include "session/Events.h"

namespace furrow {

std::string_view Achievements::Name(Achievement a) {
    switch (a) {
    case Achievement::WoodByTruck: return "wood by truck";
    case Achievement::FirstSale: return "first sale";
    case Achievement::ManyFields: return "many fields";
    case Achievement::BigFleet: return "big fleet";
    case Achievement::Millionaire: return "millionaire";
    }
    return "?";
}

void Achievements::Earn(Achievement a) {
    // Raise returns how many listeners heard the event, so zero means nobody is there to unlock
    // it.
    if (Events<AchievementEarned>::Raise({a}) == 0)
        Log::Info("achievements: not yet available; '{}' is not unlocked", Name(a));
}

} // namespace furrow
