/*
 * Checks the HUD's money and clock texts against tables of inputs, including the extremes of int
 * and times just before a full hour.
 */
#include "gameplay/MainGameplay.h"
#include "session/MoneyText.h"
#include <gtest/gtest.h>

using namespace furrow;

TEST(HudText, MoneyIsGroupedByThousandsAndZeroIsEmpty) {
    struct Case { int money; const char* text; };
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int.
    const Case cases[] = {
        {1234567, "1,234,567"}, {0, ""}, {5, "5"}, {999, "999"}, {1000, "1,000"},
        {250000, "250,000"}, {-1500, "-1,500"}, {2147483647, "2,147,483,647"}, {-2147483647 - 1, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoneyText::Format(c.money), c.text) << c.money;
        // A price is the same text with the money sign after it.
        EXPECT_EQ(MoneyText::Price(c.money), std::string(c.text) + " §") << c.money;
    }
}

TEST(HudText, ClockTruncatesToMinutesInTwentyFourHours) {
    struct Case { float hour; const char* text; };
    // 13.999 hours is 59.94 minutes past 13, shown as 13:59; minutes are padded to two digits,
    // hours are not.
    const Case cases[] = {
        {13.999f, "13:59"}, {7.05f, "7:03"}, {7.0f, "7:00"}, {0.0f, "0:00"},
        {9.5f, "9:30"}, {23.99f, "23:59"}, {18.1f, "18:06"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameplayHud::Clock24Text(c.hour), c.text) << c.hour;
}
