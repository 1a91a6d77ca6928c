#include "HudRig.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UILabel.h"
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::test;

namespace {
class LocalizationFixture : public testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(FURROW_TEST_DIR "/platform/ui/fixtures"); }
    void TearDown() override {
        Resources::SetRoot(FURROW_ASSETS_DIR);
        Localization::Reload();
    }
    Engine engine;
};
} // namespace

// Current language, then English, then the key itself; broken or missing
// files and texts that are not strings fall back the same way.
TEST_F(LocalizationFixture, MissingTextsFallBackToEnglishThenToTheKey) {
    struct Case { const char* language; const char* key; const char* want; };
    const Case cases[] = {
        {"Italian", "hud_fuel", "Carburante"},
        {"Italian", "only_english", "Only in English"},
        {"Italian", "only_italian", "Solo in italiano"},
        {"English", "only_italian", "only_italian"},
        {"Italian", "nowhere", "nowhere"},
        {"German", "hud_money", "Money"},     // a number, not a text
        {"French", "hud_fuel", "Fuel"},       // the file is cut short
        {"Spanish", "hud_fuel", "Fuel"},      // no file at all
    };
    LogCapture log;
    for (const Case& c : cases) {
        ASSERT_TRUE(Localization::SetLanguage(c.language));
        EXPECT_EQ(Localization::Get(c.key), c.want) << c.language << " " << c.key;
    }
    EXPECT_TRUE(log.Contains("French.json")) << "a broken file is named in the log";
    EXPECT_TRUE(log.Contains("hud_money"));
}

TEST_F(LocalizationFixture, OnlyTheSixLanguagesCanBeChosen) {
    ASSERT_TRUE(Localization::SetLanguage("Brazilian"));
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_FALSE(Localization::SetLanguage("english"));
    EXPECT_EQ(Localization::language(), "Brazilian");
    EXPECT_EQ(Localization::languages().size(), 6u);
}

// A label with a key follows the language; a text set directly replaces
// the key for good.
TEST_F(LocalizationFixture, LabelsFollowTheLanguage) {
    UIRoot* root = MakeRoot();
    auto* label = MakeWidget<UILabel>(root, "fuel", {0, 0}, {10, 10});
    label->SetKey("hud_fuel");
    EXPECT_EQ(label->text(), "Fuel");
    Localization::SetLanguage("Italian");
    EXPECT_EQ(label->text(), "Carburante");
    label->SetText("73%");
    Localization::SetLanguage("English");
    EXPECT_EQ(label->text(), "73%");
    EXPECT_TRUE(label->key().empty());
}

// The game's own tables: every language has every English key, with a text.
TEST(LocalizationContent, EveryLanguageHasEveryEnglishText) {
    Engine engine;
    Localization::Reload();
    std::vector<std::string> english = Localization::Keys("English");
    ASSERT_FALSE(english.empty());
    for (const std::string& lang : Localization::languages()) {
        for (const std::string& key : english) {
            EXPECT_TRUE(Localization::Has(lang, key)) << lang << " lacks " << key;
            EXPECT_FALSE(Localization::GetIn(lang, key).empty()) << lang << " " << key;
        }
        for (const std::string& key : Localization::Keys(lang))
            EXPECT_TRUE(Localization::Has("English", key)) << lang << " has " << key << " that English lacks";
    }
}
