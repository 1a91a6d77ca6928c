// The runner's frame figures: what --stats prints at the end of a headless
// run, and the arithmetic behind it.
#include "RunFurrow.h"
#include "app/runner/FrameStats.h"
#include "platform/core/WorkClock.h"
#include "support/TempFolder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace furrow;
namespace fs = std::filesystem;

namespace {
// Keeps the thread busy for `ms` of its own processor time (however long
// that takes on a busy machine).
void Work(double ms) {
    const double until = WorkClock::ThreadCpuMs() + ms;
    volatile double x = 0;
    while (WorkClock::ThreadCpuMs() < until) x = x + 1;
}
} // namespace

// Four quick frames and one long one whose work was mostly saving: the long
// frame leads, and without its saving it stands under 16 ms.
TEST(FrameStats, TheLongestFramesWithAndWithoutSaving) {
    FrameStats s;
    for (int i = 1; i <= 5; ++i) {
        s.BeginFrame();
        Work(i == 4 ? 30 : 1);
        s.EndFrame(i == 4 ? 25 : 0, i == 4 ? 25 : 0, i);
    }
    ASSERT_EQ(s.frames(), 5u);
    FrameStats::Figures all = s.Cpu(), lean = s.Cpu(true);
    EXPECT_EQ(all.maxFrame, 4);
    EXPECT_GT(all.max, 25.0);
    EXPECT_EQ(all.over16, 1);
    EXPECT_LT(all.median, 5.0);
    EXPECT_LT(lean.max, 16.0);
    EXPECT_EQ(lean.over16, 0);
    EXPECT_GT(s.Wall().max, 25.0);
    std::string text = s.Summary();
    EXPECT_NE(text.find("stats of 5 frames"), std::string::npos) << text;
    EXPECT_NE(text.find("longest frames (processor ms, of it saving): 4 ("), std::string::npos) << text;
}

TEST(FrameStats, AHeadlessRunWithStatsEndsWithThem) {
    furrow::test::TempFolder tmp{"stats"};
    fs::path file = tmp.path() / "s.txt";
    std::ofstream(file) << "start Empty\nframes 30\n";
    RunResult r = RunFurrow({"--headless", "--stats", "--data-dir", (tmp.path() / "data").string(), "--scenario", file.string()},
                            {"FURROW_ASSETS=" FURROW_TEST_DIR "/app/runner/fixtures"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("furrow: stats of 30 frames of main-thread game work"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("processor time without saving:"), std::string::npos) << r.output;
    RunResult quiet = RunFurrow({"--headless", "--data-dir", (tmp.path() / "data").string(), "--scenario", file.string()},
                                {"FURROW_ASSETS=" FURROW_TEST_DIR "/app/runner/fixtures"});
    EXPECT_EQ(quiet.output.find("furrow: stats"), std::string::npos) << "figures without --stats";
}
