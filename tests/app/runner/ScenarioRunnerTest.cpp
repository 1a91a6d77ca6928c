/*
 * Writes a scenario text to a file, runs the built game on it headless, and checks the exit code
 * and the printed text. Runs within one test share a data directory, so a later one sees the keys
 * an earlier one stored. Rows of ExitCase tables all pass through one parameterised test; there 0
 * means the run held, 1 that something failed as it was carried out, and 2 that a line was
 * refused. Two loops then try commands line by line, and the last two tests leave the fixture
 * aside: one asks the command table directly, the other passes arguments straight to RunFurrow.
 */
#include "RunFurrow.h"
#include "support/TempFolder.h"
#include "platform/core/ScenarioCommands.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// GoogleTest builds a new fixture, and with it a new TempFolder, for each test and each table row,
// so rows do not pass keys to one another. DefaultsWhereNeverWritten counts on that: it expects
// stored.money == 0, which a leftover money key would break.
class Scenarios : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir / "data"); }

    // On the runner's own small scenes, or on the game's scenes (inGame).
    RunResult Play(const std::string& text, std::vector<std::string> extra = {}, bool inGame = false) {
        // The tables look for this file name in the game's messages, as in "s.txt:3", so renaming
        // it here breaks those rows.
        fs::path file = dir / "s.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game is started to read it. Opening it also empties it, so a second
        // Play in the same test replaces the earlier text instead of adding to it.
        std::ofstream(file) << text;
        std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(), "--scenario", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // With no env entries the child simply inherits the test process's environment,
        // FURROW_ASSETS included if it is set there.
        if (inGame) return RunFurrow(args);
        // The preprocessor joins the three pieces into one literal, so FURROW_TEST_DIR has to be a
        // quoted string macro. RunFurrow sets the variable in the child after the fork; the test
        // process and later runs are not changed by it.
        return RunFurrow(args, {"FURROW_ASSETS=" FURROW_TEST_DIR "/app/runner/fixtures"});
    }
    // Must stay declared ahead of dir, since members are initialised in order of declaration and
    // dir is bound to what this object returns.
    furrow::test::TempFolder tmp{"runner"};
    const fs::path& dir = tmp.path();
};
} // namespace

// Walks the whole path of a good run: keys set before the scene, a comment on a line of its own
// and one behind a command, frames, a wait in seconds, checks and a print.
TEST_F(Scenarios, PassingRunPrintsAndExitsZero) {
    // With --dt 0.05 the wait of 1 s is 1 / 0.05 = 20 frames. Added to the 10 frames before it,
    // that makes the 30 printed at the end, and 30 * 0.05 = 1.5 s of time, which satisfies time >=
    // 1.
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
        "expect scene == \"Empty\"\n"
        "print frame money lang\n",
        {"--dt", "0.05"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // One print line gives name=value pairs in the order asked for, parted by single spaces; a
    // change to that layout fails here.
    EXPECT_NE(r.output.find("frame=30 money=250000 lang=Brazilian"), std::string::npos) << r.output;
}

// Two separate processes share the data directory, so the value can only cross over through what
// the first run left on disk.
TEST_F(Scenarios, SavedKeysOutliveTheRun) {
    // ASSERT stops the test here if the first run fails, because the second would then be checking
    // a key that may never have been saved.
    ASSERT_EQ(Play("set money int 777\nstart Empty\nframes 1\n").exitCode, 0);
    // This text sets nothing. An unwritten money key reads 5000, as the Keys table expects, so 777
    // cannot be mistaken for the default.
    RunResult r = Play("start Empty\nexpect money == 777\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// One table row. Rows are filled by position, so a new field belongs at the end with a default, as
// inGame has, or the existing rows would have to change.
struct ExitCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Each \n ends a line and counting starts at 1: in "start Empty\nframes 3\nexpect frame > 5\n"
    // the failing expect is reported as s.txt:3.
    const char* scenario;
    // A well-formed line that fails when carried out gives 1, such as a false expect, an until
    // that times out or a scene that does not exist. A line that cannot be accepted as written
    // gives 2, such as an unknown command or a number out of range.
    int code;
    // Pieces of text that must each occur somewhere in the output, in no particular order. An
    // empty list leaves the exit code as the only check.
    std::vector<const char*> mentions;
    bool inGame = false;  // on the game's own scenes
};

// WithParamInterface adds the parameter to a fixture that already derives from ::testing::Test.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class ScenarioExits : public Scenarios, public ::testing::WithParamInterface<ExitCase> {};

// Serves all the tables below, so a new case needs just a row. Rows pass no extra arguments and
// therefore run at the game's default time step.
TEST_P(ScenarioExits, CodeAndMessage) {
    RunResult r = Play(GetParam().scenario, {}, GetParam().inGame);
    EXPECT_EQ(r.exitCode, GetParam().code) << r.output;
    // EXPECT carries on after a miss, so one run reports a wrong code together with all missing
    // texts, each with the full output beside it.
    for (const char* m : GetParam().mentions) EXPECT_NE(r.output.find(m), std::string::npos) << m << " in:\n" << r.output;
}

// UntilTimesOut shows the default step: one second of timeout ends at frame 60, so a frame is 1/60
// s. UntilHolds shows that until stops at the first frame where its condition is true, 30 and not
// 31. A key without a value fails even against 0 and prints as (none), with code 1, while a probe
// name that cannot exist is refused with code 2.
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

// Keys read as the game reads them, before and after the scene opens.
INSTANTIATE_TEST_SUITE_P(Keys, ScenarioExits, ::testing::Values(
    ExitCase{"DefaultsWhereNeverWritten",
             "expect money == 5000\nexpect ownedvehicle1 == 0\nexpect farmseedtype3 == -1\n"
             "expect ownedvehicle-1 == 0\nexpect gametime == 7\nexpect sensitivity == 0.5\n"
             "expect plantstatus1112 == 3\nexpect rendermirrors == 1\nexpect lang == \"\"\n"
             "expect stored.money == 0\nstart Empty\nframes 1\nexpect money == 5000\nexpect stored.money == 0\n",
             0, {}},
    ExitCase{"StoredOnceWritten",
             "set money int 0\nset status4 int 2\nexpect stored.money == 1\nexpect money == 0\n"
             "expect status4 == 2\nexpect stored.status4 == 1\nexpect stored.status5 == 0\nexpect status5 == 0\n",
             0, {}},
    ExitCase{"AStoredZeroPlantReadsRipe", "set plantstatus105 int 0\nexpect stored.plantstatus105 == 1\n"
             "expect plantstatus105 == 3\n", 0, {}},
    ExitCase{"PrintBeforeStart", "set tutorial int 12\nprint money stored.money tutorial stored.tutorial\n", 0,
             {"money=5000 stored.money=0 tutorial=12 stored.tutorial=1"}},
    ExitCase{"ExpectBeforeStartFails", "expect money == 4999\nstart Empty\n", 1,
             {"s.txt:1", "money == 4999", "money=5000"}},
    ExitCase{"KeyAgainstKey", "set money int 7\nset xppoints int 7\nexpect money == xppoints\n"
             "expect money != farmlevel\n", 0, {}},
    ExitCase{"PrefixWithoutAnIdIsNoKeyOfTheGame", "start Empty\nexpect frame != status\n", 2,
             {"s.txt:2", "'status'", "quotes"}},
    ExitCase{"LeadingZeroIsNoKeyOfTheGame", "start Empty\nexpect frame != status01\n", 2, {"'status01'"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts in double quotes, and bare words that are no probe.
INSTANTIATE_TEST_SUITE_P(Texts, ScenarioExits, ::testing::Values(
    ExitCase{"TextsCompare",
             "set lang string \"Brazilian Portuguese\"\nexpect lang == \"Brazilian Portuguese\"\n"
             "expect lang != \"Brazilian\"\nexpect lang != \"\"\nstart Empty\nexpect scene == \"Empty\"\n"
             "expect scene != \"Gameplay\"\nprint scene lang\n",
             0, {"scene=Empty lang=Brazilian Portuguese"}},
    ExitCase{"EmptyText", "set lang string \"\"\nexpect stored.lang == 1\nexpect lang == \"\"\n", 0, {}},
    ExitCase{"QuotesHashesAndBackslashesInAText",
             "set lang string \"say \\\"hi\\\" #1 \\\\\" # a comment\nexpect lang == \"say \\\"hi\\\" #1 \\\\\"\n"
             "print lang\n", 0, {"lang=say \"hi\" #1 \\"}},
    ExitCase{"BareWordsStillSetAText", "set lang string English\nexpect lang == \"English\"\n", 0, {}},
    ExitCase{"TextMismatchFails", "start Empty\nexpect scene == \"Gameplay\"\n", 1,
             {"s.txt:2", "scene == \"Gameplay\"", "scene=Empty"}},
    ExitCase{"BareWordOnTheRight", "start Empty\nexpect scene == yellow\n", 2,
             {"s.txt:2", "'yellow'", "\"yellow\""}},
    ExitCase{"BareSceneNameOnTheRight", "start Empty\nexpect scene == Empty\n", 2, {"s.txt:2", "\"Empty\""}},
    ExitCase{"UnknownProbeOnTheRight", "start Empty\nexpect frame == field[0].wobble\n", 2,
             {"unknown probe 'field[0].wobble'"}},
    ExitCase{"OrderingATextLiteral", "start Empty\nexpect scene < \"B\"\n", 2, {"s.txt:2", "compares numbers"}},
    ExitCase{"OrderingATextProbe", "start Empty\nexpect scene >= 3\n", 2, {"s.txt:2", "scene is a text"}},
    ExitCase{"TextOnTheLeft", "expect \"a\" == \"a\"\n", 2, {"s.txt:1", "left side is a probe"}},
    ExitCase{"NumberOnTheLeft", "expect 3 == frame\n", 2, {"s.txt:1", "left side is a probe"}},
    ExitCase{"UnclosedText", "set lang string \"abc\n", 2, {"s.txt:1", "not closed"}},
    ExitCase{"QuoteInsideAWord", "set lang string ab\"c\"\n", 2, {"s.txt:1", "quote inside a word"}},
    ExitCase{"TextGluedToAWord", "set lang string \"ab\"c\n", 2, {"s.txt:1", "stands alone"}},
    ExitCase{"TextAmongWords", "set lang string a \"b\"\n", 2, {"s.txt:1", "one text in quotes"}},
    ExitCase{"PrintATextOrANumber", "print frame \"x\"\n", 2, {"s.txt:1", "print takes probe names"}},
    ExitCase{"PrintAnUnknownProbe", "print frame nosuch[0].x\n", 2, {"s.txt:1", "'nosuch[0].x'"}},
    ExitCase{"QuotedSceneName", "start \"Empty\"\n", 2, {"s.txt:1", "start takes one scene name"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every value a line gives is checked before a frame runs.
INSTANTIATE_TEST_SUITE_P(Values, ScenarioExits, ::testing::Values(
    ExitCase{"FloatBeyondAFloat", "set gametime float 1e39\n", 2, {"s.txt:1", "'1e39'", "range of a float"}},
    ExitCase{"FloatBelowAFloat", "set gametime float -1e39\n", 2, {"s.txt:1", "'-1e39'"}},
    ExitCase{"FloatNotANumber", "set gametime float nan\n", 2, {"s.txt:1", "'nan'"}},
    ExitCase{"FloatInfinite", "set gametime float inf\n", 2, {"s.txt:1", "'inf'"}},
    ExitCase{"FloatBeyondADouble", "set gametime float 1e400\n", 2, {"s.txt:1", "'1e400'"}},
    ExitCase{"FloatAtTheEdge", "set gametime float 3.4e38\nexpect gametime > 3e38\nset gametime float 1e-50\n"
             "expect gametime == 0\n", 0, {}},
    ExitCase{"IntAboveInt32", "set money int 2147483648\n", 2, {"s.txt:1", "not a 32-bit integer"}},
    ExitCase{"IntBelowInt32", "set money int -2147483649\n", 2, {"s.txt:1", "not a 32-bit integer"}},
    ExitCase{"IntAtTheEdges", "set money int -2147483648\nexpect money == -2147483648\nset money int 2147483647\n"
             "expect money == 2147483647\n", 0, {}},
    ExitCase{"IntNotAWholeNumber", "set money int 2.5\n", 2, {"s.txt:1", "not a 32-bit integer"}},
    ExitCase{"TypeTheGameDoesNotRead", "set money float 3\n", 2, {"s.txt:1", "keeps money as int, not float"}},
    ExitCase{"TextForANumberKey", "set status0 string 4\n", 2, {"s.txt:1", "keeps status0 as int"}},
    ExitCase{"NotAKeyName", "set Money int 3\n", 2, {"s.txt:1", "'Money' is not a key name"}},
    ExitCase{"AKeyTheGameDoesNotKeepTakesAnyType", "set mykey float 2.5\nexpect mykey == 2.5\n", 0, {}},
    ExitCase{"FramesBeyond2To31", "start Empty\nframes 2147483648\n", 2, {"s.txt:2", "2147483647"}},
    ExitCase{"FramesFarBeyond", "start Empty\nframes 99999999999999999999999\n", 2, {"s.txt:2"}},
    ExitCase{"NegativeFrames", "start Empty\nframes -1\n", 2, {"s.txt:2"}},
    ExitCase{"WaitBeyond2To31Frames", "start Empty\nwait 40000000\n", 2, {"s.txt:2", "more than 2147483647 frames"}},
    ExitCase{"WaitFarBeyond", "start Empty\nwait 1e300\n", 2, {"s.txt:2"}},
    ExitCase{"WaitNotFinite", "start Empty\nwait inf\n", 2, {"s.txt:2"}},
    ExitCase{"NegativeWait", "start Empty\nwait -1\n", 2, {"s.txt:2"}},
    ExitCase{"TimeoutBeyond2To31Frames", "start Empty\nuntil frame > 1 timeout 1e12\n", 2,
             {"s.txt:2", "more than 2147483647 frames"}},
    ExitCase{"TimeoutNotANumber", "start Empty\nuntil frame > 1 timeout soon\n", 2, {"s.txt:2", "'soon'"}},
    ExitCase{"NumberBeyondADoubleOnTheRight", "start Empty\nexpect frame < 1e400\n", 2,
             {"s.txt:2", "'1e400' is not a finite number"}},
    ExitCase{"BadLineFoundBeforeAnyFrameRuns", "start Empty\nframes 5\nprint frame\nset money int 1e3\n", 2,
             {"s.txt:4"}},
    ExitCase{"TeleportCoordinateBeyondAFloat", "start Empty\nteleport vehicle 0 1e39 0 0\n", 2,
             {"s.txt:2", "within 100000 m"}},
    ExitCase{"TeleportCoordinateFarOff", "start Empty\nteleport vehicle 0 0 0 5e5\n", 2,
             {"s.txt:2", "within 100000 m"}},
    ExitCase{"TeleportCoordinateNotFinite", "start Empty\nteleport machine 1 0 nan 0\n", 2, {"s.txt:2"}},
    ExitCase{"TeleportYawBeyondATurn", "start Empty\nteleport vehicle 0 1 0 1 720\n", 2,
             {"s.txt:2", "yaw within 360"}},
    ExitCase{"TeleportNegativeIndex", "start Empty\nteleport vehicle -1 0 0 0\n", 2,
             {"s.txt:2", "'-1' is not an index"}},
    ExitCase{"TeleportIndexBeyondAnInt", "start Empty\nteleport vehicle 99999999999 0 0 0\n", 2, {"s.txt:2"}},
    ExitCase{"TiltNotFinite", "start Empty\ntilt inf\n", 2, {"s.txt:2", "not a finite number"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Poses, vehicles by index and labels, in the gameplay scene.
INSTANTIATE_TEST_SUITE_P(Poses, ScenarioExits, ::testing::Values(
    ExitCase{"TeleportedVehicleAndMachine",
             "set tutorial int 12\nstart Gameplay\nwait 1\n"
             "teleport vehicle 0 600 0 -400 90\nteleport machine 1 -40 0 -20 270\nwait 0.5\n"
             "expect current.x > 599.5\nexpect current.x < 600.5\nexpect current.z > -400.5\nexpect current.z < -399.5\n"
             "expect current.y > -0.5\nexpect current.y < 1\n"
             "expect current.yaw > 89.9\nexpect current.yaw < 90.1\nexpect current.up > 0.99\n"
             "expect machine[1].x > -40.5\nexpect machine[1].x < -39.5\nexpect machine[1].z > -20.5\n"
             "expect machine[1].yaw > 269.9\nexpect machine[1].yaw < 270.1\nexpect machine[1].up > 0.99\n"
             "expect vehicle[0].x == current.x\nexpect vehicle[0].yaw == current.yaw\n",
             0, {}, true},
    ExitCase{"YawIsACompassHeading",
             "set tutorial int 12\nstart Gameplay\nwait 1\nteleport vehicle 0 600 0 -400 -90\nframes 1\n"
             "expect current.yaw > 269.9\nexpect current.yaw < 270.1\nteleport vehicle 0 600 0 -400 360\nframes 1\n"
             "print current.yaw\nexpect current.yaw < 360\n",
             0, {}, true},
    ExitCase{"EveryCurrentProbeOfAnotherVehicle",
             "set tutorial int 12\nstart Gameplay\nwait 1\nexpect current.index == 0\nexpect vehicle[1].index == 1\n"
             "expect vehicle[1].id == 5\nexpect vehicle[0].id == current.id\nexpect vehicle[1].speed_kmh == 0\n"
             "expect vehicle[1].trailer_id == -1\nexpect vehicle[1].fuel > 0\nexpect vehicle[1].gear >= 0\n"
             "expect vehicle[1].x != current.x\nexpect current.index == 0\nprint vehicle[1].x current.x\n",
             0, {}, true},
    ExitCase{"NoSuchVehicleHasNoValue", "set tutorial int 12\nstart Gameplay\nwait 0.2\nexpect vehicle[7].x == 0\n", 1,
             {"s.txt:4", "vehicle[7].x=(none)"}, true},
    ExitCase{"NoSuchVehicleProbe", "start Empty\nexpect vehicle[0].wobble == 1\n", 2,
             {"unknown probe 'vehicle[0].wobble'"}},
    ExitCase{"PosesHaveNoValueWithoutAGame", "start Empty\nexpect current.x == 0\n", 1, {"current.x=(none)"}},
    ExitCase{"LabelShowsItsText",
             "set tutorial int 12\nstart Gameplay\nwait 1\nexpect label.total_money_label == \"5,000\"\n"
             "expect label.val_time != \"\"\nexpect label.no_such_label == \"\"\n",
             1, {"s.txt:6", "label.no_such_label=(none)"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The commands subsystems register check their words when the scenario is
// read, like the runner's own: a bad line stops the run before any frame,
// so nothing of the lines before it has been played.
TEST_F(Scenarios, RegisteredCommandsAreCheckedBeforeAnyFrame) {
    // Each entry breaks its command in one of several ways. Some lack a word, such as "press" or
    // "tilt"; some have one too many, such as "hold A B"; others hold a bad value: 2147483648 is
    // one more than a 32-bit int takes, and 1e39 fits a double but exceeds a float's limit of
    // about 3.4e38. A newly registered command should get its malformed forms added here.
    const char* bad[] = {
        "teleport vehicle 0 1e39 0 0", "teleport vehicle -1 0 0 0",  "teleport machine 2147483648 0 0 0",
        "teleport vehicle 0 0 0",      "teleport vehicle 0 nowhere 1", "teleport machine 0 field x",
        "teleport machine 0 field -1", "teleport vehicle 0 point",   "teleport vehicle 0 point a b",
        "teleport vehicle 0 hitch 1",  "teleport machine 0 spout 1", "teleport vehicle 0 spout",
        "press",                       "hold A B",                   "release",
        "tilt inf",                    "tilt 1e39",                  "tilt",
        "restart now",
        "traffic",                     "traffic maybe",              "spawn car 1 at",
        "spawn car 13 at Node",        "spawn car 1.5 at Node",      "spawn bike 3 at Node",
        "spawn human 1 at Walk1",      "spawn human 6 on Walk1",     "light Village red",
        "light Village.x green",       "light Village.0 blue",       "train",
        "hour 24",                     "hour noon",                  "walker Crossing jump",
    };
    // All entries run in one test and one folder, so every message starts with the entry itself;
    // otherwise a failure would not tell which line caused it.
    for (const char* line : bad) {
        RunResult r = Play(std::string("start Empty\nframes 5\nprint frame\n") + line + "\n");
        // Code 2 matters here, not just failure: 1 would mean the line was accepted and failed
        // only when it was carried out.
        EXPECT_EQ(r.exitCode, 2) << line << ":\n" << r.output;
        EXPECT_NE(r.output.find("s.txt:4"), std::string::npos) << line << ":\n" << r.output;
        EXPECT_EQ(r.output.find("frame=5"), std::string::npos) << line << " ran frames first:\n" << r.output;
    }
    // Well-formed lines of the same commands pass the reading (and then act,
    // or fail for want of a game, with exit code 1).
    for (const char* line : {"teleport vehicle 0 1 2 3 90", "teleport machine 1 hitch 0", "teleport vehicle 0 point p",
                             "press BtnWork", "tilt -0.5"}) {
        RunResult r = Play(std::string("start Empty\nframes 5\nprint frame\n") + line + "\n");
        EXPECT_NE(r.output.find("frame=5"), std::string::npos) << line << ":\n" << r.output;
        // Both 0 and 1 are accepted, because whether the command can do its work in the Empty
        // scene is not the question here.
        EXPECT_NE(r.exitCode, 2) << line << ":\n" << r.output;
    }
}

// Runs inside the test process without starting the game, so it sees the commands registered in
// this test program.
TEST(ScenarioCommandsTable, EveryCommandChecksItsWords) {
    // Comparing with an empty list, and not just testing for emptiness, makes GoogleTest print the
    // entries found when the check fails.
    EXPECT_EQ(furrow::ScenarioCommands::Unchecked(), std::vector<std::string>{});
}

// Needs no fixture: these runs are expected to end on their arguments alone, with nothing to play
// or store.
TEST(CommandLine, UsageErrorsExitTwoHelpAndVersionZero) {
    // A flag with a bad value, an unknown flag and a scenario file that cannot be found share code
    // 2 with a malformed scenario line, which keeps 1 for runs that were understood but failed.
    EXPECT_EQ(RunFurrow({"--headless", "--frames", "lots"}).exitCode, 2);
    EXPECT_EQ(RunFurrow({"--headless", "--no-such-flag"}).exitCode, 2);
    EXPECT_EQ(RunFurrow({"--headless", "--scenario", "/nonexistent/s.txt"}).exitCode, 2);
    // Asking for help is not an error, hence 0. Looking for one known flag is enough to tell the
    // usage text from an empty output, and leaves its wording free to change.
    RunResult h = RunFurrow({"--help"});
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_NE(h.output.find("--scenario"), std::string::npos);
    RunResult v = RunFurrow({"--version"});
    EXPECT_EQ(v.exitCode, 0);
    // Only the program name and the space after it are checked, so a new version number does not
    // break the test.
    EXPECT_NE(v.output.find("furrow "), std::string::npos);
}
