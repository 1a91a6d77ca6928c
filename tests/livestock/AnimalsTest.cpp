// The livestock where the shipped scene cannot reach its edges: a herd
// larger than its pen shows, money and produce near the top of what a saved
// int keeps, a unit price below zero in the scene, starving animals, and the
// models standing in their own pens. The world is the spine's
// (gameplay/SpineFixture.h) with an animal manager in its scene and a spawn
// point per kind on its map.
#include "gameplay/SpineFixture.h"
#include "livestock/AnimalWander.h"
#include "livestock/AnimalsManagement.h"
#include "platform/core/Log.h"
#include "save/Level.h"
#include <climits>
#include <gtest/gtest.h>

using namespace furrow;
using furrow::test::SpineWorld;

namespace {

const char* const kKinds[] = {"cow", "sheep", "chicken", "pig", "turkey"};
// Kind k's spawn point stands at (100 + 40 k, 0, 200).
Vector3 SpawnPoint(int k) { return {100.0f + 40.0f * static_cast<float>(k), 0, 200}; }

std::string Manager(const std::string& extra) {
    return R"({"name": "AnimalsManagement", "components": [{"type": "AnimalsManagement", "main": "MainGameplay",
        "animals_holder": "Holder", "cow": "Animals/cow", "sheep": "Animals/sheep", "chicken": "Animals/chicken",
        "pig": "Animals/pig", "turkey": "Animals/turkey")" + extra + "}]}";
}

void WriteLivestock(SpineWorld& w, const std::string& extra = "") {
    std::string points, refs;
    for (int k = 0; k < 5; ++k) {
        Vector3 p = SpawnPoint(k);
        points += std::string(k ? ", " : "") + "{\"name\": \"A_" + kKinds[k] + "\", \"position\": [" +
                  std::to_string(p.x) + ", 0, " + std::to_string(p.z) + "]}";
        refs += std::string(", \"animalspawn_") + kKinds[k] + "\": \"Map0/Animals/A_" + kKinds[k] + "\"";
        w.Write(std::string("Animals/") + kKinds[k] + ".json",
                std::string("{\"name\": \"") + kKinds[k] + "\", \"components\": [{\"type\": \"AnimalWander\"}]}");
    }
    w.Write("Maps/Map0.json", R"({"objects": [{"name": "Map0", "components": [{"type": "Map")" + refs +
                                  R"(}], "children": [{"name": "Animals", "children": [)" + points + "]}]}]}");
    w.Write("Scenes/Gameplay.json", R"({"objects": [{"name": "MainGameplay", "components": [{"type": "MainGameplay"}]},
        {"name": "Holder"}, )" + Manager(extra) + "]}");
}

AnimalsManagement* Animals() {
    GameObject* go = GameObject::Find("AnimalsManagement");
    return go ? go->GetComponent<AnimalsManagement>() : nullptr;
}

} // namespace

// Twenty cows show fifteen; a twenty-first is counted but adds no model; each
// model stands, and stays while it ambles, in its kind's pen.
TEST(Livestock, AHerdShowsAtMostFifteenModelsEachInItsPen) {
    SpineWorld w;
    WriteLivestock(w);
    Level::SetCows(20);
    Level::SetChickens(2);
    w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    w.Frame();
    AnimalsManagement* a = Animals();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Spawned(AnimalsManagement::Cow).size(), 15u);
    EXPECT_EQ(a->Spawned(AnimalsManagement::Chicken).size(), 2u);
    EXPECT_EQ(a->Spawned(AnimalsManagement::Pig).size(), 0u);
    Level::SetMoney(5000);
    a->BuyCows();
    EXPECT_EQ(Level::GetCows(), 21);
    EXPECT_EQ(Level::GetMoney(), 4200);
    EXPECT_EQ(a->Spawned(AnimalsManagement::Cow).size(), 15u);
    w.Run(30);
    for (int k = 0; k < AnimalsManagement::kKinds; ++k)
        for (const Ref<GameObject>& g : a->Spawned(static_cast<AnimalsManagement::Kind>(k))) {
            ASSERT_TRUE(g);
            Vector3 p = g->transform()->position();
            Vector3 s = SpawnPoint(k);
            EXPECT_GE(p.x, s.x - 0.01f);
            EXPECT_LE(p.x, s.x + 19.01f);
            EXPECT_GE(p.z, s.z - 0.01f);
            EXPECT_LE(p.z, s.z + 19.01f);
            EXPECT_EQ(g->transform()->parent(), GameObject::Find("Holder")->transform());
        }
}

// Buying leaves money above 0: the price exactly is not enough.
TEST(Livestock, BuyingNeedsMoreThanThePrice) {
    struct Case {
        AnimalsManagement::Kind kind;
        int money, after, count;
    };
    const Case cases[] = {{AnimalsManagement::Cow, 800, 800, 0},     {AnimalsManagement::Cow, 801, 1, 1},
                          {AnimalsManagement::Sheep, 350, 350, 0},   {AnimalsManagement::Chicken, 6, 1, 1},
                          {AnimalsManagement::Pig, 0, 0, 0},         {AnimalsManagement::Turkey, -100, -100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AnimalsManagement::KindName(c.kind)) + " " + std::to_string(c.money));
        SpineWorld w;
        WriteLivestock(w);
        w.Open();
        ASSERT_TRUE(w.RunUntilGo());
        Level::SetMoney(c.money);
        AnimalsManagement* a = Animals();
        void (AnimalsManagement::*buy[])() = {&AnimalsManagement::BuyCows, &AnimalsManagement::BuySheeps,
                                               &AnimalsManagement::BuyChickens, &AnimalsManagement::BuyPigs,
                                               &AnimalsManagement::BuyTurkeys};
        (a->*buy[c.kind])();
        EXPECT_EQ(Level::GetMoney(), c.after);
        EXPECT_EQ(static_cast<int>(a->Spawned(c.kind).size()), c.count);
    }
}

// Near the top of a saved int nothing wraps: a sale saturates the money, a
// herd's produce and its value stop at the largest int (with a log line).
TEST(Livestock, MoneyAndProduceNeverWrap) {
    SpineWorld w;
    WriteLivestock(w);
    Level::SetCows(INT_MAX / 5);
    Level::SetMilkQuantity(INT_MAX - 20);
    Level::SetMilkMoney(500);
    w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    AnimalsManagement* a = Animals();
    Level::SetMoney(INT_MAX - 100);
    a->SellMilk();
    EXPECT_EQ(Level::GetMoney(), INT_MAX);
    EXPECT_EQ(Level::GetMilkQuantity(), 0);
    Level::SetMilkQuantity(INT_MAX - 20);
    LogCapture log;
    a->IncreaseQuantity();
    a->AddMoney();
    EXPECT_EQ(Level::GetMilkQuantity(), INT_MAX);
    EXPECT_EQ(a->milk_quantity, INT_MAX);
    EXPECT_EQ(Level::GetMilkMoney(), INT_MAX) << "4 a litre of the largest quantity";
    EXPECT_TRUE(log.Contains("cow produce"));
}

// The produce's value is kept when the produce is thrown away, and paid by
// the next sale; starving animals produce nothing; a cycle comes every 200 s
// of game time, not while paused.
TEST(Livestock, ValuesOutliveResetQuantityAndCyclesFollowGameTime) {
    SpineWorld w;
    WriteLivestock(w);
    Level::SetChickens(4);
    w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    AnimalsManagement* a = Animals();
    w.Run(201);
    EXPECT_EQ(Level::GetEggsQuantity(), 12);
    EXPECT_EQ(Level::GetEggsMoney(), 12);
    a->ResetQuantity();
    EXPECT_EQ(Level::GetEggsQuantity(), 0);
    EXPECT_EQ(Level::GetEggsMoney(), 12);
    Level::SetMoney(100);
    a->SellEggs();
    EXPECT_EQ(Level::GetMoney(), 112);
    // Paused for 300 s: no cycle.
    w.main().Pause(true);
    w.Run(300);
    EXPECT_EQ(Level::GetEggsQuantity(), 0);
    w.main().Pause(false);
    a->starving = true;
    w.Run(201);
    EXPECT_EQ(Level::GetEggsQuantity(), 0) << "starving animals give nothing";
    a->FeedAnimals();
    EXPECT_FALSE(a->starving);
    w.Run(201);
    EXPECT_EQ(Level::GetEggsQuantity(), 12);
}

// A unit price below zero in the scene would turn produce into a debt: the
// scene does not load, naming the field.
TEST(Livestock, ANegativeUnitPriceIsASceneError) {
    SpineWorld w;
    WriteLivestock(w, ", \"pigs_price\": -3");
    LogCapture log;
    Engine engine;
    EXPECT_FALSE(engine.LoadScene("Gameplay"));
    EXPECT_TRUE(log.Contains("pigs_price"));
}
