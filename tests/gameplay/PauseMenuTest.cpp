// The pause menu where the shipped scene cannot reach its edges: a map with
// few rescue points, saved values outside what the game writes, ids the shop
// never shows, the field reset's folder holding links, and the achievements
// that must be earnable. The world is the spine's (SpineFixture.h) with a
// pause menu and a camera tour in its scene.
#include "SpineFixture.h"
#include "fieldwork/Map.h"
#include "fieldwork/Trailer.h"
#include "gameplay/BuyPosition.h"
#include "gameplay/Placement.h"
#include "menus/CinematicIntro.h"
#include "menus/PauseMenu.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/store/DataDir.h"
#include "platform/ui/UILabel.h"
#include "save/Level.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "support/TempFolder.h"
#include "vehicles/Vehicle.h"
#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using namespace furrow;
using furrow::test::SpineWorld;
namespace fs = std::filesystem;

namespace {

struct AchievementHearer : Behaviour {
    std::vector<Achievement> earned;
    void On(const AchievementEarned& e) { earned.push_back(e.achievement); }
    bool Heard(Achievement a) const { return std::find(earned.begin(), earned.end(), a) != earned.end(); }
};

std::string List(const char* prefix, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + "\"" + prefix + std::to_string(i) + "\"";
    return s;
}

// The spine's map with `rescue` rescue points 3 m apart, three farm-level
// objects and `fields` fields; a scene with the controller, the pause menu
// (its statistics labels and upgrade button) and the camera tour.
void WritePauseWorld(SpineWorld& w, int rescue, int fields) {
    std::string starts, points, buys, levels, farms;
    for (int i = 0; i < 25; ++i)
        starts += std::string(i ? ", " : "") + "{\"name\": \"S" + std::to_string(i) + "\", \"position\": [" +
                  std::to_string(i * 10) + ", 0, 5]}";
    for (int i = 0; i < rescue; ++i)
        points += std::string(i ? ", " : "") + "{\"name\": \"R" + std::to_string(i) + "\", \"position\": [" +
                  std::to_string(i * 3) + ", 0, -50]}";
    for (int i = 0; i < 4; ++i)
        buys += std::string(i ? ", " : "") + "{\"name\": \"B" + std::to_string(i) + "\", \"position\": [-20, 0, " +
                std::to_string(i * 15) + "], \"components\": [{\"type\": \"BuyPosition\"}]}";
    for (int i = 0; i < 3; ++i)
        levels += std::string(i ? ", " : "") + "{\"name\": \"L" + std::to_string(i) + "\"" + (i ? ", \"active\": false" : "") + "}";
    for (int i = 0; i < fields; ++i)
        farms += std::string(i ? ", " : "") + "{\"name\": \"F" + std::to_string(i) +
                 "\", \"components\": [{\"type\": \"Farm\", \"farm_id\": " + std::to_string(i) + "}]}";
    std::string refs = "\"spawnpoints_start\": [" + List("Map0/Starts/S", 25) + "], \"rescue_points\": [" +
                       List("Map0/Rescue/R", rescue) + "], \"spawnpoints_new_purchased\": [" + List("Map0/Buy/B", 4) +
                       "], \"farm_levels\": [" + List("Map0/Levels/L", 3) + "], \"farms\": [";
    for (int i = 0; i < fields; ++i) refs += std::string(i ? ", " : "") + "\"Map0/Fields/F" + std::to_string(i) + "#Farm\"";
    refs += "]";
    w.Write("Maps/Map0.json", R"({"objects": [{"name": "Map0", "components": [{"type": "Map", )" + refs +
                                  R"(}], "children": [
        {"name": "Starts", "children": [)" + starts + R"(]},
        {"name": "Rescue", "children": [)" + points + R"(]},
        {"name": "Buy", "children": [)" + buys + R"(]},
        {"name": "Levels", "children": [)" + levels + R"(]},
        {"name": "Fields", "children": [)" + farms + R"(]}]}]})");
    w.Write("Scenes/Gameplay.json", R"({"objects": [
        {"name": "MainGameplay", "components": [{"type": "MainGameplay", "pause_menu": "Pause_Holder",
            "cinematic_intro": "CinematicIntro", "Pause_Holder": "Pause_Holder"}]},
        {"name": "Pause_Holder", "components": [{"type": "PauseMenu", "main": "MainGameplay",
            "val_farmlevel": "Pause_Holder/val_farmlevel", "stats_vehicles": "Pause_Holder/stats_vehicles",
            "stats_farms": "Pause_Holder/stats_farms", "btn_upgradefarmvelel": "Pause_Holder/btn_upgrade",
            "val_upgradefarmlevel_price": "Pause_Holder/price"}],
         "children": [{"name": "val_farmlevel", "components": [{"type": "UILabel"}]},
                      {"name": "stats_vehicles", "components": [{"type": "UILabel"}]},
                      {"name": "stats_farms", "components": [{"type": "UILabel"}]},
                      {"name": "price", "components": [{"type": "UILabel"}]},
                      {"name": "btn_upgrade"}]},
        {"name": "CinematicIntro", "components": [{"type": "CinematicIntro", "main": "MainGameplay",
            "cam_pos_0": "CinematicIntro/M0", "cam_pos_1": "CinematicIntro/M1", "cam_pos_2": "CinematicIntro/M2",
            "cam_pos_3": "CinematicIntro/M3"}],
         "children": [{"name": "M0", "position": [0, 10, 0]}, {"name": "M1", "position": [10, 10, 0]},
                      {"name": "M2", "position": [20, 10, 0]}, {"name": "M3", "position": [30, 10, 0]}]}]})");
}

struct PauseWorld {
    explicit PauseWorld(int rescue = 26, int fields = 2) { WritePauseWorld(spine, rescue, fields); }
    MainGameplay& Open() {
        MainGameplay& m = spine.Open();
        EXPECT_TRUE(spine.RunUntilGo());
        return m;
    }
    PauseMenu& menu() { return *spine.main().pause_menu; }
    // An object of the pause menu, shown or not.
    GameObject* Part(const char* name) {
        Transform* t = menu().transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    std::string Label(const char* name) {
        GameObject* go = Part(name);
        UILabel* l = go ? go->GetComponent<UILabel>() : nullptr;
        return l ? l->text() : "(none)";
    }
    SpineWorld spine;
};

std::vector<Component*> Everything(const MainGameplay& m) { return m.roster.Bodies(); }

} // namespace

// The shop's cursor never stops on these, but the buy button may be pressed
// with any id shown: only an id the shop sells and the game does not own is
// bought, and only once it stands in the yard is it paid for.
TEST(PauseMenu, PurchaseRefusesWhatIsNotSoldOrOwnedOrCannotBeMade) {
    struct Case {
        int id;
        bool owned;
        int money;
        bool bought;
        int after;
    };
    const Case cases[] = {
        {5, false, 1000000, false, 1000000},   // combina0: not sold (price 0)
        {16, false, 1000000, false, 1000000},  // sprayer0: not sold
        {40, false, 1000000, false, 1000000},  // no such roster id
        {-1, false, 1000000, false, 1000000},
        {1, true, 1000000, false, 1000000},    // tractor1, owned already
        {1, false, 84999, false, 84999},       // a unit short
        {1, false, 85000, true, 0},            // exactly the price
        {2, false, 1000000, false, 1000000},   // tractor2 has no resource in this world
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " money " + std::to_string(c.money));
        PauseWorld w;
        MainGameplay& m = w.Open();
        if (c.owned) Level::SetOwnedVehicle(c.id, 1);
        Level::SetMoney(c.money);
        m.Pause(true);
        w.menu().current_vehicle = c.id;
        w.menu().PurchaseVehicle();
        EXPECT_EQ(m.vehicles.size(), c.bought ? 3u : 2u);
        EXPECT_EQ(Level::GetMoney(), c.after);
        EXPECT_EQ(MainGameplay::paused, !c.bought);
        if (!c.owned && (c.id == 1 || c.id == 2)) {
            EXPECT_EQ(Level::GetOwnedVehicle(c.id), c.bought ? 1 : 0);
        }
    }
}

// Every purchase spot taken (all four busy and a machine standing in front
// of the row's end): the bought machine goes further along the row, clear of
// everything.
TEST(PauseMenu, APurchaseWithEverySpotTakenStandsClearOfTheOthers) {
    PauseWorld w;
    MainGameplay& m = w.Open();
    for (const Ref<Transform>& p : m.map->spawnpoints_new_purchased) p->GetComponent<BuyPosition>()->isBusy = true;
    m.vehicles[1]->transform()->SetPosition({-20, 0, 60});  // the combine where the row goes on
    Level::SetMoney(100000);
    m.Pause(true);
    w.menu().current_vehicle = 1;
    w.menu().PurchaseVehicle();
    ASSERT_EQ(m.vehicles.size(), 3u);
    Vector3 at = m.vehicles[2]->transform()->position();
    EXPECT_FLOAT_EQ(at.x, -20);
    EXPECT_FLOAT_EQ(at.z, 75) << "past the combine, the row's next place";
    EXPECT_GE(Placement::SmallestGap(Everything(m)), Placement::kClearance);
}

// A map with three rescue points: the driven vehicle's point 15 is not there
// (the first is taken instead), and rescuing everything puts seven machines
// on three points and beside them, never two on one place.
TEST(PauseMenu, RescuesOnAMapWithFewPointsNeverIndexPastThemNorStack) {
    PauseWorld w(3);
    MainGameplay& m = w.Open();
    Level::SetMoney(1000);
    m.Pause(true);
    w.menu().RescueCurrentVeh();
    Vector3 at = m.CurrentVehicle()->transform()->position();
    EXPECT_GE(Placement::GapTo(std::vector<Component*>{m.CurrentVehicle()}, Everything(m)), Placement::kClearance);
    EXPECT_NEAR(at.z, -50, 0.01f);
    EXPECT_EQ(Level::GetMoney(), 500);
    m.Pause(true);
    w.menu().RescueAllVeh();
    EXPECT_TRUE(MainGameplay::paused);
    EXPECT_GE(Placement::SmallestGap(Everything(m)), Placement::kClearance);
    EXPECT_EQ(Everything(m).size(), 7u);
}

// A saved level outside 0 to 2 (an old or edited save): the statistics show
// it, the yard shows the nearest building set, and nothing is sold.
TEST(PauseMenu, ASavedFarmLevelOutsideTheUpgradesSellsNothing) {
    struct Case {
        int level;
        const char* shown;
        int object;
    };
    const Case cases[] = {{-3, "-2", 0}, {0, "1", 0}, {1, "2", 1}, {2, "3", 2}, {7, "8", 2}, {INT_MAX, "2147483648", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PauseWorld w;
        Level::SetFarmLevel(c.level);
        MainGameplay& m = w.Open();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m.map->farm_levels[i]->activeSelf(), i == c.object) << "object " << i;
        Level::SetMoney(2000000);
        m.Pause(true);
        w.menu().UpgradeFarm();
        const bool sells = c.level == 0 || c.level == 1;
        EXPECT_EQ(Level::GetFarmLevel(), sells ? c.level + 1 : c.level);
        EXPECT_EQ(Level::GetMoney(), 2000000 - (c.level == 0 ? 250000 : c.level == 1 ? 500000 : 0));
        if (!sells) {
            EXPECT_EQ(w.Label("val_farmlevel"), c.shown);
            ASSERT_NE(w.Part("btn_upgrade"), nullptr);
            EXPECT_FALSE(w.Part("btn_upgrade")->activeSelf());
            EXPECT_EQ(w.Label("price"), "");
        }
    }
}

// Twenty vehicles among ids 0 to 19 cannot all be owned (sprayer0, 16, is
// never sold): every id of them that can be owned earns it. A map of eight
// fields earns the fields achievement with all eight.
TEST(PauseMenu, TheFleetAndFieldAchievementsCanBeEarned) {
    struct Case {
        int skip;    // an ownable id left unowned; -1 none
        int fields;  // fields owned of the map's eight
        bool fleet, many;
    };
    const Case cases[] = {{-1, 8, true, true}, {3, 8, false, true}, {-1, 7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("skip " + std::to_string(c.skip) + " fields " + std::to_string(c.fields));
        PauseWorld w(26, 8);
        MainGameplay& m = w.Open();
        for (int id = 0; id < 20; ++id)
            if (id != 16 && id != c.skip) Level::SetOwnedVehicle(id, 1);
        for (int f = 0; f < 8; ++f) Level::SetOwnedFarm(f, f < c.fields ? 1 : 0);
        auto* hearer = GameObject::Create("Hearer")->AddComponent<AchievementHearer>();
        Events<AchievementEarned>::Subscribe<&AchievementHearer::On>(hearer);
        m.Pause(true);
        w.menu().RefreshStats();
        EXPECT_EQ(w.Label("stats_vehicles"), std::to_string(c.skip < 0 ? 19 : 18));
        EXPECT_EQ(w.Label("stats_farms"), std::to_string(c.fields));
        EXPECT_EQ(hearer->Heard(Achievement::BigFleet), c.fleet);
        EXPECT_EQ(hearer->Heard(Achievement::ManyFields), c.many);
        EXPECT_FALSE(hearer->Heard(Achievement::Millionaire));
    }
}

// The reset clears the persistent folder and nothing else: a link inside it
// goes as a link (what it points at, outside, stays), the store stays, and
// from then on nothing is saved.
TEST(PauseMenu, TheFieldResetNeedsItsConfirmationAndClearsOnlyThePersistentFolder) {
    furrow::test::TempFolder tmp("reset");
    DataDir::Set(tmp / "data");
    PauseWorld w(26, 2);
    MainGameplay& m = w.Open();
    m.SaveGame();
    const fs::path folder = DataDir::PersistentFolder();
    fs::create_directories(tmp / "outside" / "keep");
    std::ofstream(tmp / "outside" / "keep.txt") << "kept";
    std::ofstream(tmp / "outside" / "keep" / "inner.txt") << "kept";
    std::ofstream(folder / "map0_farm0") << "ground";
    fs::create_directories(folder / "old");
    std::ofstream(folder / "old" / "map0_farm1") << "ground";
    fs::create_symlink(tmp / "outside" / "keep.txt", folder / "to_file");
    fs::create_directory_symlink(tmp / "outside" / "keep", folder / "to_folder");
    std::ofstream(tmp / "data" / "prefs.sqlite.note") << "beside the store";
    Level::SetFarmStatus(1, 4);
    Level::SetFarmPaintedPixels(1, 777);

    m.Pause(true);
    w.menu().ResetAllFields();  // straight from the main panel: refused
    EXPECT_EQ(Level::GetFarmStatus(1), 4);
    EXPECT_TRUE(fs::exists(folder / "map0_farm0"));
    w.menu().AskResetAllFields();
    EXPECT_EQ(w.menu().currentPanel, PauseMenu::kPanelResetConfirm);
    w.menu().ResetAllFields();

    EXPECT_EQ(Level::GetFarmStatus(1), 0);
    EXPECT_EQ(Level::GetSeedType(1), -1);
    EXPECT_EQ(Level::GetFarmPaintedPixels(1), 777);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::exists(tmp / "outside" / "keep.txt"));
    EXPECT_TRUE(fs::exists(tmp / "outside" / "keep" / "inner.txt"));
    EXPECT_TRUE(fs::exists(tmp / "data" / "prefs.sqlite.note"));
    EXPECT_TRUE(m.SavingStopped());
    // A save asked for now (a pause in the fade out) writes nothing.
    Vector3 saved = Level::GetVehiclePos(0);
    m.vehicles[0]->transform()->SetPosition(saved + Vector3{30, 0, 0});
    m.SaveGame();
    EXPECT_EQ(Level::GetVehiclePos(0).x, saved.x);
    for (int i = 0; i < 5; ++i) w.spine.Frame();
    EXPECT_TRUE(fs::is_empty(folder));
    DataDir::Set({});
}

// The tour only shows the plough from its step 3; without a plough in the
// starting set the first panel's close goes straight to the steering popup.
TEST(PauseMenu, TheTourShowsThePloughOnlyInItsStepAndSkipsItWithoutOne) {
    for (bool plough : {true, false}) {
        SCOPED_TRACE(plough ? "with the plough" : "without");
        PauseWorld w;
        if (!plough) w.spine.Remove("Vehicles/plug0.json");
        MainGameplay& m = w.Open();
        CinematicIntro& tour = *m.cinematic_intro;
        w.spine.Run(0.6f);
        ASSERT_EQ(tour.status, 0);
        tour.ShowPlow();  // too early: nothing
        w.spine.Run(1.0f);
        EXPECT_EQ(tour.status, 0);
        for (int i = 0; i < 60 * 12 && tour.status != 3; ++i) w.spine.Frame();
        ASSERT_EQ(tour.status, 3);
        EXPECT_EQ(tour.Plough() != nullptr, plough);
        w.spine.Run(1.2f);
        tour.ShowPlow();
        std::vector<int> seen;
        for (int i = 0; i < 60 * 6; ++i) {
            w.spine.Frame();
            if (seen.empty() || seen.back() != tour.status) seen.push_back(tour.status);
        }
        EXPECT_EQ(seen, plough ? (std::vector<int>{3, 4, 5}) : (std::vector<int>{3, 5}));
    }
}
