// The game on a copy of its content with one file broken, as a player would
// meet an install with a damaged file: a clear load error naming the file,
// the object and the field, the game going on without what it can do
// without, and otherwise stopping with that message and exit code 2 -- never
// an abort.
#include "RunFurrow.h"
#include "support/TempFolder.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

struct Edit {
    const char* file;  // under assets/
    const char* from;  // its first occurrence is replaced
    const char* to;
};

struct BrokenCase {
    const char* name;
    std::vector<Edit> edits;
    const char* scenario;
    int code;
    std::vector<const char*> mentions;
};

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {
protected:
    furrow::test::TempFolder tmp{"content"};

    void Break(const Edit& e) {
        fs::path file = tmp / "assets" / e.file;
        std::string text;
        {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        size_t at = text.find(e.from);
        ASSERT_NE(at, std::string::npos) << e.from << " in " << e.file;
        text.replace(at, std::string(e.from).size(), e.to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_P(BrokenContent, LoadErrorNamesThePlace) {
    const BrokenCase& c = GetParam();
    fs::copy(FURROW_ASSETS_DIR, tmp / "assets", fs::copy_options::recursive);
    for (const Edit& e : c.edits) ASSERT_NO_FATAL_FAILURE(Break(e));
    fs::create_directories(tmp / "data");
    std::ofstream(tmp / "s.txt") << c.scenario;
    RunResult r = RunFurrow({"--headless", "--data-dir", (tmp / "data").string(), "--seed", "1", "--scenario",
                             (tmp / "s.txt").string()},
                            {"FURROW_ASSETS=" + (tmp / "assets").string()});
    EXPECT_EQ(r.exitCode, c.code) << r.output;
    for (const char* m : c.mentions) EXPECT_NE(r.output.find(m), std::string::npos) << m << " in:\n" << r.output;
}

const char* kPlay = "set tutorial int 12\nstart Gameplay\nwait 1\nprint vehicles.count\nexpect vehicles.count >= 1\n";

INSTANTIATE_TEST_SUITE_P(Table, BrokenContent, ::testing::Values(
    // One machine of the roster does not build: the game goes on without it.
    BrokenCase{"AFieldOfTheFirstTractorIsNotANumber",
               {{"Vehicles/tractor0.json", "\"maxPower\": 55", "\"maxPower\": \"strong\""}},
               "set tutorial int 12\nstart Gameplay\nwait 1\nexpect vehicles.count == 1\nexpect current.id == 5\n", 0,
               {"tractor0.json: object 'tractor0' component 'Drivetrain': maxPower: expected a number",
                "'Vehicles/tractor0' is left out"}},
    BrokenCase{"ANumberOfTheFirstTractorIsBeyondADouble",
               {{"Vehicles/tractor0.json", "\"maxPower\": 55", "\"maxPower\": 1e400"}},
               "set tutorial int 12\nstart Gameplay\nwait 1\nexpect vehicles.count == 1\n", 0,
               {"tractor0.json:29:", "number overflow parsing '1e400'"}},
    // Not one vehicle of the roster loads: there is no game to play.
    BrokenCase{"NoVehicleOfTheRosterLoads",
               {{"Vehicles/tractor0.json", "\"maxPower\": 55", "\"maxPower\": 1e400"},
                {"Vehicles/combina0.json", "\"name\": \"combina0\"", "\"name\": 0"}},
               kPlay, 2,
               {"the game stopped: gameplay: no vehicle of the roster loaded", "tractor0.json:29:",
                "combina0.json: a prefab file is one object entry with a \"name\""}},
    // The scene itself does not build.
    BrokenCase{"TheGameplaySceneHasANameThatIsNoText",
               {{"Scenes/Gameplay.json", "\"name\": \"MainGameplay\"", "\"name\": 12"}},
               kPlay, 2, {"start failed", "Gameplay.json: object '?': 'name' must be a string"}},
    BrokenCase{"TheGameplaySceneHasANumberBeyondADouble",
               {{"Scenes/Gameplay.json", "\"name\": \"MainGameplay\"", "\"name\": \"MainGameplay\", \"layer\": -1e999"}},
               kPlay, 2, {"start failed", "Gameplay.json:5:", "number overflow"}},
    // The map, which the game loads while it runs.
    BrokenCase{"TheMapHasANumberBeyondADouble",
               {{"Maps/Map0.json", "\"name\": \"Map0\"", "\"name\": \"Map0\", \"layer\": 1e400"}},
               kPlay, 2, {"s.txt:3: the game stopped: scene 'Maps/Map0' not loaded", "Map0.json:5:", "number overflow"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
