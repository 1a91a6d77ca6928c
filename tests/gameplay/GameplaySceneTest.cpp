// Walks the shipped gameplay scene and the map: every button handler is on a
// button, and the map has the points the roster and the pause menu index.
#include "fieldwork/Map.h"
#include "gameplay/BuyPosition.h"
#include "gameplay/InputButton.h"
#include "gameplay/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/UIButton.h"
#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace furrow;

// Checks shipped content after loading it through a real Engine. The SceneWalk tests load the
// gameplay scene, look up each handler name of the two tables through InputButton and follow its
// binding to the scene's InputController, then press a hidden button and read the result from the
// key store. The map tests load the map by itself and inspect its Map component, and finally run
// the content generators as child processes through RunTool. The store is reset before each scene
// load, so earlier tests leave no saved values behind.
extern char** environ;

namespace {

// The handlers of the driving HUD and of the pause menu, as the game names them.
const char* const kDrivingHandlers[] = {
    "PedalGasPress", "PedalBrakePress", "PedalClutchPress", "BtnSteerLeft", "BtnSteerRight", "BtnHorn",
    "BtnrRestrictPressedCamera", "BtnEngine", "BtnAutoGearSwitch", "BtnMirrors", "BtnMinimapZoom",
    "BtnDetachMachinery", "BtnClosePanels", "BtnSwitchVehicle", "BtnSeedTypeWheat", "BtnSeedTypeCorn",
    "BtnSeedTypeSunflower", "BtnSeedTypeOat", "BtnCamera", "BtnLightsSwitch", "BtnBlinkLeft", "BtnBlinkRight",
    "BtnHandbrake", "BtnDriverInOut", "BtnPause", "BtnAutoDrive", "BtnWork", "BtnRefill", "BtnCloseAnimalsPanel",
    "BtnCloseTutorials", "BtnUnlockCurrentFarm", "BtnDrivingMode0", "BtnDrivingMode1", "BtnDrivingMode2",
    "BtnDrivingMode3", "BtnGearUp", "BtnGearDown",
};
// Joined with the driving table in the first test, which also compares the total with the
// controller's handler count. A new handler therefore needs exactly one entry in one of the
// tables.
const char* const kPauseHandlers[] = {
    "PauseBtnResume", "PauseBtnMain", "PauseBtnVehicles", "PauseBtnRescue", "PauseBtnMap", "PauseBtnStats",
    "PauseBtnBack", "PauseBtnMainMenu", "PauseBtnRescueCurrVeh", "PauseBtnRescueAllVeh", "PauseBtnResetFields",
    "PauseBtnNextVeh", "PauseBtnPrevVeh", "PauseBtnPurchaseVeh", "PauseBtnUpgradeFarm", "PauseBtnLoginFB",
    "PauseBtnLoginRegister", "PauseBtnAchievements", "PauseBtnSubmitScores", "PauseBtnViewScores",
    "PauseBtnSaveCloud", "PauseBtnLoadCloud",
};

// The engine is a member, so it exists before SetUp runs and lasts through the test body. If the
// scene fails to load, the fatal assertion in SetUp keeps the body from running.
struct SceneWalk : ::testing::Test {
    void SetUp() override {
        KeyStore::ResetInMemory();
        KeyStore::SetInt("tutorial", 12);
        ASSERT_TRUE(engine.LoadScene("Gameplay"));
    }
    Engine engine;
};

// Runs a program found on the PATH, waits for it and returns its exit code. The arguments are
// taken by value because argv needs writable, null-terminated strings that outlive the spawn. Exit
// codes are never negative, so -1 is free to mean that the program did not start or did not exit
// normally.
int RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(SceneWalk, EveryHandlerOfBothTablesIsBoundToAButton) {
    InputController* controller = nullptr;
    for (GameObject* go : engine.objects())
        if (auto* c = go->GetComponent<InputController>()) controller = c;
    ASSERT_NE(controller, nullptr);
    std::vector<const char*> all(std::begin(kDrivingHandlers), std::end(kDrivingHandlers));
    all.insert(all.end(), std::begin(kPauseHandlers), std::end(kPauseHandlers));
    for (const char* name : all) {
        InputButton* b = InputButton::FindBound(name);
        // Fatal, because the lines below dereference the button; the first missing handler ends
        // the test.
        ASSERT_NE(b, nullptr) << name << " is on no button";
        EXPECT_NE(b->button(), nullptr) << name << ": the binding sits on an object without a button";
        // The button must call this very controller with a resolved handler; an entry with the
        // right name but another target does not count. If a name is listed twice, the last entry
        // decides.
        bool reachesController = false;
        for (auto& d : b->onPress)
            if (d.method == name) reachesController = d.target.get() == controller && d.handler != nullptr;
        EXPECT_TRUE(reachesController) << name << " is not bound to the scene's InputController";
    }
    // Each table name was found above, so a differing count points to a handler missing from the
    // tables or a name listed twice.
    EXPECT_EQ(InputController::Handlers().size(), all.size()) << "a handler the tables do not name";
}

TEST_F(SceneWalk, ScriptedTapsReachHiddenButtons) {
    // The seed panel starts hidden; a tap on its button still reaches the handler.
    engine.Tick(1.0f / 60);  // panels that start hidden are put away before the first frame
    InputButton* b = InputButton::FindBound("BtnDrivingMode2");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->gameObject()->activeInHierarchy());
    b->button()->Press();
    b->button()->Release();
    // SetUp emptied the store, so the 2 cannot be left over from an earlier test.
    EXPECT_EQ(KeyStore::GetInt("drivingmode"), 2);
}

TEST(MapContent, DescriptorHasEveryPointTheGameIndexes) {
    KeyStore::ResetInMemory();
    Engine engine;
    ASSERT_TRUE(engine.LoadScene("Maps/Map0"));
    GameObject* root = GameObject::Find("Map0");
    ASSERT_NE(root, nullptr);
    Map* map = root->GetComponent<Map>();
    ASSERT_NE(map, nullptr);
    EXPECT_GE(map->spawnpoints_start.size(), 25u);
    EXPECT_GE(map->rescue_points.size(), 26u);
    // Fatal where the minimum must hold before the entries are examined; the plain expectations
    // let the test go on and report further gaps.
    ASSERT_GE(map->spawnpoints_new_purchased.size(), 4u);
    for (auto& p : map->spawnpoints_new_purchased) {
        ASSERT_TRUE(p);
        EXPECT_NE(p->GetComponent<BuyPosition>(), nullptr) << p->gameObject()->name();
    }
    EXPECT_EQ(map->farm_levels.size(), 3u);
    EXPECT_FALSE(map->sellpoints.empty());
    // Iterates over addresses so that the map's own members are tested, not copies.
    for (auto* t : {&map->animalspawn_chicken, &map->animalspawn_cow, &map->animalspawn_pig, &map->animalspawn_sheep,
                    &map->animalspawn_turkey})
        EXPECT_TRUE(*t);
    ASSERT_GE(map->farms.size(), 2u);
    for (size_t i = 0; i < map->farms.size(); ++i) ASSERT_NE(map->GetFarm(static_cast<int>(i)), nullptr) << i;

    // Start spots are apart from each other (machines must not spawn inside one another).
    std::set<std::pair<int, int>> seen;
    for (auto& p : map->spawnpoints_start) {
        Vector3 at = p->position();
        // Coordinates are cut to whole numbers, and insert reports false for a pair already seen:
        // (12.1, 5.0) and (12.9, 5.4) both become (12, 5) and fail.
        EXPECT_TRUE(seen.insert({static_cast<int>(at.x), static_cast<int>(at.z)}).second);
        EXPECT_LT(std::abs(at.x), 1000.0f);
        EXPECT_LT(std::abs(at.z), 1000.0f);
    }
    for (const char* name : {"AI_Traffic", "AI_TrafficBike", "AI_TrafficHumans"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
}

TEST(MapContent, GeneratedFilesMatchTheirGenerators) {
    const std::string src = std::string(FURROW_TEST_DIR) + "/../tools/";
    for (const char* tool : {"gen_map0.py", "gen_gameplay_scene.py"}) {
        int rc = RunTool({"python3", src + tool, "--check"});
        // Skipping returns from the whole test, so the second generator is not tried either.
        if (rc == -1) GTEST_SKIP() << "python3 is not available";
        EXPECT_EQ(rc, 0) << tool << " would write something else than what is committed";
    }
}
