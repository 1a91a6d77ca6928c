// Runs the window build of the game under a virtual X display and checks
// what it draws: the screenshot is a real picture of the small test scene
// with its HUD on top.
#include "platform/render/scene/Texture2D.h"
#include "support/TempFolder.h"
#include "support/XvfbExit.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace furrow;
namespace fs = std::filesystem;

namespace {
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    for (size_t start = 0; start <= p.size();) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

struct Result {
    int code = -1;
    std::string output;
};

// Runs a program with extra environment variables (and some removed), and
// collects what it prints.
Result RunProgram(std::vector<std::string> args, const std::vector<std::pair<std::string, std::string>>& env,
           const std::vector<std::string>& unset = {}) {
    // Under xvfb-run the game's own exit code comes back on a line of its own.
    const bool underXvfb = !args.empty() && args[0] == "xvfb-run";
    if (underXvfb)
        for (size_t i = 1; i < args.size(); ++i)
            if (args[i] == FURROW_BINARY) {
                args.insert(args.begin() + static_cast<std::ptrdiff_t>(i), {"sh", "-c", furrow::test::kXvfbExitScript});
                break;
            }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        for (const auto& k : unset) ::unsetenv(k.c_str());
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Result r;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (underXvfb) r.code = furrow::test::ProgramExitCode(r.output, r.code);
    return r;
}

float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

struct Fresh {
    furrow::test::TempFolder tmp{"window"};
    const fs::path& dir = tmp.path();
};

const std::string kFixture = std::string(FURROW_TEST_DIR) + "/app/desktop/fixture";
} // namespace

// Runs the test scene for 30 frames and checks its screenshot.
static void CheckScreenshot(const std::vector<std::pair<std::string, std::string>>& extraEnv) {
    Fresh tmp;
    fs::path shot = tmp.dir / "shot.png";
    // In the sanitizer build the GL driver and the desktop bus keep a few
    // allocations for the life of the window process; leaks of our own code
    // are caught by the headless tests.
    std::vector<std::pair<std::string, std::string>> env = {
        {"FURROW_ASSETS", kFixture}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    Result r = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", FURROW_BINARY, "--frames", "30", "--screenshot",
                    shot.string(), "--data-dir", (tmp.dir / "data").string(), "--stats"}, env);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("draw calls"), std::string::npos) << "--stats reports each second:\n" << r.output;
    ASSERT_TRUE(fs::exists(shot)) << r.output;

    std::ifstream in(shot, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D pic(1, 1);
    ASSERT_TRUE(pic.LoadImage(bytes, false));
    ASSERT_EQ(pic.width(), 1280);
    ASSERT_EQ(pic.height(), 720);

    // A real picture: many colours and light and dark, not one flat fill.
    double sum = 0, sum2 = 0;
    std::vector<uint32_t> colours;
    for (int y = 0; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4) {
            Color c = pic.GetPixel(x, y);
            float l = Luma(c);
            sum += l;
            sum2 += l * l;
            Color32 q = c.ToColor32();
            colours.push_back((q.r >> 3) << 10 | (q.g >> 3) << 5 | (q.b >> 3));
        }
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    double n = (1280 / 4) * (720 / 4);
    double sd = std::sqrt(sum2 / n - (sum / n) * (sum / n));
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(sd, 0.08);

    // The scene: green land fills much of the lower half, sky the top edge.
    int green = 0, lower = 0;
    for (int y = 0; y < 300; y += 3)
        for (int x = 300; x < 1000; x += 3, ++lower) {
            Color c = pic.GetPixel(x, y);
            if (c.g > c.r && c.g > c.b) ++green;
        }
    EXPECT_GT(green, lower / 4) << "the ground is missing";
    Color sky = pic.GetPixel(640, 712);
    EXPECT_GT(sky.b, sky.r) << "the sky is missing";

    // The HUD: the speed panel at the top left is dark with white text on it.
    float lo = 1, hi = 0;
    for (int y = 720 - 105; y < 720 - 25; ++y)
        for (int x = 30; x < 290; ++x) {
            float l = Luma(pic.GetPixel(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    EXPECT_LT(lo, 0.35f) << "no HUD panel (the sky there is much brighter)";
    EXPECT_GT(hi, 0.8f) << "no HUD text";
    // The minimap shows the render texture its camera draws: not black.
    Color map = pic.GetPixel(1280 - 120, 120);
    EXPECT_GT(map.r + map.g + map.b, 0.3f) << "the minimap texture is empty";
}

TEST(Window, ScreenshotShowsTheSceneWithItsHud) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    CheckScreenshot({});
}

// The phones' GLSL ES 3.00 dialect of every shader, built on the desktop GL.
TEST(Window, TheShadersAlsoBuildAsGlslEs) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    CheckScreenshot({{"FURROW_GLSL_ES", "1"}});
}

// Content the game cannot go on without stops the window build as it stops
// the headless runner: the load error with its place, exit code 2, no abort.
TEST(Window, ASceneThatDoesNotLoadStopsTheGameWithItsPlace) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    Fresh tmp;
    fs::copy(kFixture, tmp.dir / "assets", fs::copy_options::recursive);
    const fs::path scene = tmp.dir / "assets" / "Scenes" / "Gameplay.json";
    std::string text;
    {
        std::ifstream in(scene);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = text.find("\"name\":\"Sun\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 12, "\"name\":1e400");
    std::ofstream(scene, std::ios::trunc) << text;
    Result r = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 640x360x24", FURROW_BINARY, "--frames", "5", "--data-dir",
                           (tmp.dir / "data").string()},
                          {{"FURROW_ASSETS", (tmp.dir / "assets").string()}, {"SDL_AUDIODRIVER", "dummy"},
                           {"ASAN_OPTIONS", "detect_leaks=0"}});
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("Gameplay.json:1:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("number overflow parsing '1e400'"), std::string::npos) << r.output;
}

TEST(Window, WithoutADisplayItSaysSoAndPlaysTheHeadlessDemo) {
    Fresh tmp;
    Result r = RunProgram({FURROW_BINARY, "--frames", "5", "--data-dir", (tmp.dir / "data").string()},
                   {{"FURROW_ASSETS", kFixture}, {"SDL_AUDIODRIVER", "dummy"}},
                   {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(r.code, 0) << r.output;
    size_t line = r.output.find("no window can be opened");
    ASSERT_NE(line, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("headless demo", line), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.begin() + static_cast<std::ptrdiff_t>(line), '\n'), 0)
        << "one line, first:\n" << r.output;
}
