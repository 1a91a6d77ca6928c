// The HUD's short messages: what fills their texts, how lines come and go,
// and what each event of the game makes them say.
#include "gameplay/HudMessages.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UILabel.h"
#include "save/Level.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include <gtest/gtest.h>

using namespace furrow;

namespace {

struct Messages : ::testing::Test {
    std::unique_ptr<Engine> engine;
    HudMessages* messages = nullptr;
    std::vector<GameObject*> lines;
    UILabel* sale = nullptr;
    UILabel* load = nullptr;

    void SetUp() override {
        KeyStore::ResetInMemory();
        Localization::SetLanguage("English");
        engine = std::make_unique<Engine>();
        GameObject* root = GameObject::Create("Messages");
        messages = root->AddComponent<HudMessages>();
        for (int i = 0; i < 3; ++i) {
            GameObject* line = GameObject::Create("Line" + std::to_string(i), root->transform());
            line->AddComponent<UIRect>();
            GameObject* text = GameObject::Create("Text", line->transform());
            messages->lines.push_back(text->AddComponent<UILabel>());
            lines.push_back(line);
        }
        sale = GameObject::Create("SaleSummary")->AddComponent<UILabel>();
        load = GameObject::Create("LoadSummary")->AddComponent<UILabel>();
        messages->sale_summary = sale;
        messages->wood_summary = load;
        engine->Tick(0.02f);
    }
    // Real time passes (messages keep to it, also while the game is paused).
    void Pass(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) engine->Tick(0.05f);
    }
    std::string Line(int i) const { return messages->lines[static_cast<size_t>(i)]->text(); }
    bool Shown(int i) const { return lines[static_cast<size_t>(i)]->activeSelf(); }
};

} // namespace

TEST(HudMessageText, PlaceholdersTakeTheirArgumentsInAnyOrder) {
    struct Case { const char* pattern; const char* text; };
    const Case cases[] = {
        {"Field {0} is yours. It cost {1}.", "Field a is yours. It cost b."},
        {"{1} before {0}", "b before a"},
        {"{0}{0}", "aa"},
        {"no placeholder", "no placeholder"},
        // What has no argument, and what is not a placeholder, stays as it is.
        {"{2} {x} {", "{2} {x} {"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HudMessages::Fill(c.pattern, {"a", "b"}), c.text) << c.pattern;
}

// The newest message is on the lowest line; a fourth pushes the oldest out;
// the same text again moves to the bottom instead of showing twice.
TEST_F(Messages, TheNewestIsLowestAndTheSameTextShowsOnce) {
    EXPECT_FALSE(Shown(0));
    messages->Show("one");
    messages->Show("two");
    engine->Tick(0.02f);
    EXPECT_EQ(Line(0), "two");
    EXPECT_EQ(Line(1), "one");
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    messages->Show("one");
    engine->Tick(0.02f);
    EXPECT_EQ(Line(0), "one");
    EXPECT_EQ(Line(1), "two");
    EXPECT_FALSE(Shown(2));
    messages->Show("three");
    messages->Show("four");
    engine->Tick(0.02f);
    EXPECT_EQ(messages->Shown(), (std::vector<std::string>{"one", "three", "four"}));
    EXPECT_EQ(messages->total(), 5);
}

// A message stays for its seconds of real time, fading in its last part,
// also while the game stands still (the pause menu is open).
TEST_F(Messages, AMessageFadesAndGoesInRealTime) {
    Time::timeScale = 0;
    messages->Show("saved");
    Pass(messages->seconds - messages->fadeSeconds - 0.2f);
    EXPECT_TRUE(Shown(0));
    EXPECT_FLOAT_EQ(lines[0]->GetComponent<UIRect>()->alpha, 1.0f);
    Pass(0.4f);
    EXPECT_TRUE(Shown(0));
    float a = lines[0]->GetComponent<UIRect>()->alpha;
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, 1.0f);
    Pass(0.5f);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(messages->Shown().empty());
}

// Saves close together say so once.
TEST_F(Messages, SavesCloseTogetherSaySoOnce) {
    messages->GameSaved();
    messages->GameSaved();
    EXPECT_EQ(messages->total(), 1);
    Pass(messages->savedEvery + 0.1f);
    messages->GameSaved();
    EXPECT_EQ(messages->total(), 2);
    EXPECT_EQ(messages->Shown().back(), "Game saved.");
}

// Each event of the game gets its words; a field step of a field the player
// does not own says nothing.
TEST_F(Messages, EveryEventHasItsMessage) {
    Level::SetOwnedFarm(0, 1);
    struct Case { std::function<void()> raise; const char* text; };
    const Case cases[] = {
        {[] { Events<CombineTankFull>::Raise({nullptr}); }, "The combine's tank is full: unload it into a grain trailer."},
        {[] { Events<FieldStepDone>::Raise({0, 1}); }, "Field 1 is ploughed."},
        {[] { Events<FieldStepDone>::Raise({0, 2}); }, "Field 1 is sown."},
        {[] { Events<FieldStepDone>::Raise({0, 3}); }, "Field 1 is sprayed."},
        {[] { Events<FieldStepDone>::Raise({0, 4}); }, "The crop on field 1 is ripe."},
        {[] { Events<FieldStepDone>::Raise({0, 0}); }, "Field 1 is harvested."},
        {[] { Events<MoneyShort>::Raise({Purchase::Vehicle, 42000}); }, "Not enough money: this machine costs 42,000 §."},
        {[] { Events<MoneyShort>::Raise({Purchase::Rescue, 500}); }, "Not enough money: a rescue costs 500 §."},
        {[] { Events<MoneyShort>::Raise({Purchase::Upgrade, 250000}); }, "Not enough money: the upgrade costs 250,000 §."},
        {[this] { messages->NotEnoughMoney(Purchase::Refill, 1000); }, "Not enough money: refuelling costs 1,000 §."},
        {[this] { messages->NotEnoughMoney(Purchase::Field, 60000); }, "Not enough money: this field costs 60,000 §."},
        {[this] { messages->FieldBought(2, 60000); }, "Field 3 is yours. It cost 60,000 §."},
        {[this] { messages->FuelTankFull(); }, "The fuel tank is full already."},
    };
    for (const Case& c : cases) {
        c.raise();
        EXPECT_EQ(messages->Shown().back(), c.text);
    }
    const int before = messages->total();
    Events<FieldStepDone>::Raise({5, 1});
    EXPECT_EQ(messages->total(), before) << "field 5 is not the player's";
}

// A sale writes its summary into the job-done panels, by crop, in the
// player's language.
TEST_F(Messages, ASaleSaysWhatWasSoldForHowMuch) {
    Events<LoadSold>::Raise({true, 0, 40, 50, 2000});
    EXPECT_EQ(sale->text(), "Sold 40 units of wheat at 50 § each: 2,000 § in all.");
    Events<LoadSold>::Raise({true, 2, 1, 50, 50});
    EXPECT_EQ(sale->text(), "Sold 1 unit of sunflower at 50 §: 50 § in all.");
    Events<LoadSold>::Raise({false, -1, 1, 5000, 5000});
    EXPECT_EQ(load->text(), "The load sold for 5,000 §.");
    Localization::SetLanguage("German");
    Events<LoadSold>::Raise({true, 3, 12, 50, 600});
    EXPECT_EQ(sale->text(), "12 Einheiten Hafer zu je 50 § verkauft: 600 § insgesamt.");
    Localization::SetLanguage("English");
}
