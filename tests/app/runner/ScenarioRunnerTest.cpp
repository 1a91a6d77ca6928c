#include "RunFurrow.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
class Scenarios : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("furrow_runner_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult Play(const std::string& text, std::vector<std::string> extra = {}) {
        fs::path file = dir / "s.txt";
        std::ofstream(file) << text;
        std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(), "--scenario", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunFurrow(args, {"FURROW_ASSETS=" FURROW_TEST_DIR "/app/runner/fixtures"});
    }
    fs::path dir;
};
} // namespace

TEST_F(Scenarios, PassingRunPrintsAndExitsZero) {
    RunResult r = Play(
        "# settings before the scene opens\n"
        "set money int 250000\n"
        "set lang string Brazilian\n"
        "start Empty\n"
        "frames 10\n"
        "expect frame == 10\n"
        "wait 1   # 20 frames of 0.05 s\n"
        "expect time >= 1\n"
        "expect money == 250000\n"
        "expect scene == Empty\n"
        "print frame money lang\n",
        {"--dt", "0.05"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("frame=30 money=250000 lang=Brazilian"), std::string::npos) << r.output;
}

TEST_F(Scenarios, SavedKeysOutliveTheRun) {
    ASSERT_EQ(Play("set money int 777\nstart Empty\nframes 1\n").exitCode, 0);
    RunResult r = Play("start Empty\nexpect money == 777\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

struct ExitCase {
    const char* name;
    const char* scenario;
    int code;
    std::vector<const char*> mentions;
};

class ScenarioExits : public Scenarios, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ScenarioExits, CodeAndMessage) {
    RunResult r = Play(GetParam().scenario);
    EXPECT_EQ(r.exitCode, GetParam().code) << r.output;
    for (const char* m : GetParam().mentions) EXPECT_NE(r.output.find(m), std::string::npos) << m << " in:\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(Table, ScenarioExits, ::testing::Values(
    ExitCase{"FailedExpect", "start Empty\nframes 3\nexpect frame > 5\n", 1, {"s.txt:3", "frame > 5", "frame=3"}},
    ExitCase{"UntilTimesOut", "start Empty\nuntil frame >= 1000 timeout 1\n", 1, {"s.txt:2", "timed out", "frame=60"}},
    ExitCase{"UntilHolds", "start Empty\nuntil frame >= 30 timeout 1\nexpect frame == 30\n", 0, {}},
    ExitCase{"AbsentKeyIsNoValue", "start Empty\nexpect nosuchkey == 0\n", 1, {"nosuchkey=(none)"}},
    ExitCase{"MissingScene", "start NotYetMade\n", 1, {"s.txt:1", "NotYetMade", "does not exist"}},
    ExitCase{"UnknownCommand", "start Empty\njump 3\n", 2, {"s.txt:2", "unknown command 'jump'"}},
    ExitCase{"UnknownProbe", "start Empty\nexpect field[0].wobble == 1\n", 2, {"s.txt:2", "field[0].wobble"}},
    ExitCase{"FramesBeforeStart", "frames 3\nstart Empty\n", 2, {"s.txt:1", "before start"}},
    ExitCase{"BadNumber", "start Empty\nframes many\n", 2, {"s.txt:2"}},
    ExitCase{"BadSetType", "set money long 3\n", 2, {"s.txt:1"}},
    ExitCase{"BadExpression", "start Empty\nexpect frame 3\n", 2, {"s.txt:2"}},
    ExitCase{"UnknownKey", "start Empty\nkey down Banana\n", 2, {"unknown key 'Banana'"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, UsageErrorsExitTwoHelpAndVersionZero) {
    EXPECT_EQ(RunFurrow({"--headless", "--frames", "lots"}).exitCode, 2);
    EXPECT_EQ(RunFurrow({"--headless", "--no-such-flag"}).exitCode, 2);
    EXPECT_EQ(RunFurrow({"--headless", "--scenario", "/nonexistent/s.txt"}).exitCode, 2);
    RunResult h = RunFurrow({"--help"});
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_NE(h.output.find("--scenario"), std::string::npos);
    RunResult v = RunFurrow({"--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_NE(v.output.find("furrow "), std::string::npos);
}
