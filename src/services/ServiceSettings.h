#pragma once
// The identifiers and texts the game hands to the outside services, each a
// setting (assets/Settings/game.json, overridden by settings.json in the
// data directory): the five achievements and the money leaderboard of the
// games service, the share dialog's content, the store and app links and
// the web share address. Nothing here is a secret; a key or token never is
// a setting of this kind.
#include "session/GameEvents.h"
#include <map>
#include <string>

namespace furrow {

class ServiceSettings {
public:
    // The setting that names an achievement ("ach_first_sale"), and its
    // identifier for the games service.
    static const char* AchievementSetting(Achievement a);
    static std::string AchievementId(Achievement a);
    // The localisation key of its title ("ach_title_first_sale").
    static const char* AchievementTitle(Achievement a);
    static std::string MoneyLeaderboard();
    // "contentURL" (the store page), "title", "imageURL", "description".
    static std::map<std::string, std::string> ShareContent();
    static std::string StoreLink();
    static std::string AppLink();
    static std::string WebShareAddress();
    // Tells the games service about the game's achievements (their
    // identifiers and titles).
    static void DescribeAchievements();
};

} // namespace furrow
