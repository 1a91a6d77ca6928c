/*
 * Maps achievements to setting names and title keys, and reads the service identifiers, links and
 * share texts from AppSettings. Values are looked up again on each call, with no copy held here.
 * DescribeAchievements joins the two mappings by walking kAll and passing each identifier with its
 * title key to the games service.
 */
#include "services/ServiceSettings.h"
#include "platform/application/AppSettings.h"
#include "platform/services/PlatformServices.h"

namespace furrow {

namespace {
// DescribeAchievements walks this list, so a new achievement needs an entry here as well as a case
// in both switches below.
constexpr Achievement kAll[] = {Achievement::FirstSale, Achievement::WoodByTruck, Achievement::ManyFields,
                                Achievement::BigFleet, Achievement::Millionaire};
}

const char* ServiceSettings::AchievementSetting(Achievement a) {
    switch (a) {
    case Achievement::FirstSale: return "ach_first_sale";
    case Achievement::WoodByTruck: return "ach_wood_by_truck";
    case Achievement::ManyFields: return "ach_ten_fields";
    case Achievement::BigFleet: return "ach_twenty_vehicles";
    case Achievement::Millionaire: return "ach_five_million";
    }
    // Reached only by a value without a case above; callers get an empty string, not a null
    // pointer.
    return "";
}

const char* ServiceSettings::AchievementTitle(Achievement a) {
    switch (a) {
    case Achievement::FirstSale: return "ach_title_first_sale";
    case Achievement::WoodByTruck: return "ach_title_wood_by_truck";
    case Achievement::ManyFields: return "ach_title_ten_fields";
    case Achievement::BigFleet: return "ach_title_twenty_vehicles";
    case Achievement::Millionaire: return "ach_title_five_million";
    }
    return "";
}

std::string ServiceSettings::AchievementId(Achievement a) { return AppSettings::Get(AchievementSetting(a)); }
std::string ServiceSettings::MoneyLeaderboard() { return AppSettings::Get("leaderboard_money"); }
std::string ServiceSettings::StoreLink() { return AppSettings::Get("store_link"); }
std::string ServiceSettings::AppLink() { return AppSettings::Get("app_invite_link"); }
std::string ServiceSettings::WebShareAddress() { return AppSettings::Get("web_share_address"); }

// All four entries are present even when a setting is empty, which ShareGoogle relies on.
std::map<std::string, std::string> ServiceSettings::ShareContent() {
    return {{"contentURL", StoreLink()},
            {"title", AppSettings::Get("share_title")},
            {"imageURL", AppSettings::Get("share_image_url")},
            {"description", AppSettings::Get("share_description")}};
}

void ServiceSettings::DescribeAchievements() {
    GamesService& g = PlatformServices::Games();
    for (Achievement a : kAll) {
        std::string id = AchievementId(a);
        // An achievement without an identifier is skipped and the rest are still described.
        if (!id.empty()) g.DescribeAchievement(id, AchievementTitle(a));
    }
}

} // namespace furrow
