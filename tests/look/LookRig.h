#pragma once
// What the look tests share: the gameplay scene opened (to find where its
// widgets lie), the game played in a window under a virtual X display with a
// shipped scenario and its screenshot read back, and measures of the light
// and dark in a part of the picture.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/scene/Texture2D.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/UIRect.h"
#include "support/TempFolder.h"
#include "support/XvfbExit.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace furrow::test {

namespace fs = std::filesystem;

constexpr int kShotWidth = 1280, kShotHeight = 720;

// The opened gameplay scene, nothing run yet: every panel at rest.
struct GameplayHud {
    GameplayHud() {
        KeyStore::ResetInMemory();
        KeyStore::SetInt("tutorial", 12);
        loaded = engine.LoadScene("Gameplay");
    }
    // An object below an active one, found whether it is shown or not.
    GameObject* Get(const std::string& parent, const std::string& child) const {
        GameObject* p = GameObject::Find(parent);
        Transform* t = p ? p->transform()->Find(child) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    UIScreenRect RectOf(const std::string& parent, const std::string& child, int w, int h) const {
        GameObject* g = Get(parent, child);
        UIRect* r = g ? g->GetComponent<UIRect>() : nullptr;
        return r ? r->ComputeFrame(w, h).rect : UIScreenRect{};
    }
    Engine engine;
    bool loaded = false;
};

inline float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Light and dark inside a rectangle of the picture (screen pixels, origin
// lower left, as the PNG reads back).
struct Spread {
    int count = 0, dark = 0, bright = 0;
    float lo = 1, hi = 0;
};
inline Spread SpreadIn(const Texture2D& pic, const UIScreenRect& r, float darkBelow, float brightAbove) {
    Spread s;
    for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.yMax()) - 1; ++y)
        for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.xMax()) - 1; ++x) {
            float l = Luma(pic.GetPixel(x, y));
            ++s.count;
            s.lo = std::min(s.lo, l);
            s.hi = std::max(s.hi, l);
            if (l < darkBelow) ++s.dark;
            if (l > brightAbove) ++s.bright;
        }
    return s;
}

inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs a shell command and returns its exit code and what it printed.
inline int RunShell(const std::string& command, std::string& output) {
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The game in a window, playing the shipped scenario of that name (with
// these commands put first and those last), and the screenshot it ends
// with. Empty when no picture came back; `log` gets what the game printed.
inline std::shared_ptr<Texture2D> PlayScenario(const std::string& name, const std::string& firstLines,
                                               const std::string& lastLines, std::string& log) {
    furrow::test::TempFolder tmp("look");
    const fs::path& dir = tmp.path();
    fs::create_directories(dir / "data");
    const fs::path scenario = dir / "scenario.txt";
    {
        std::ifstream shipped(std::string(FURROW_TEST_DIR) + "/scenarios/" + name + ".txt");
        std::ofstream out(scenario);
        out << firstLines << shipped.rdbuf() << lastLines;
    }
    const fs::path shot = dir / "shot.png";
    int rc = RunShell("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' sh -c " +
                          Quote(kXvfbExitScript) + " " + Quote(FURROW_BINARY) +
                          " --data-dir " + Quote((dir / "data").string()) + " --seed 1 --scenario " +
                          Quote(scenario.string()) + " --screenshot " + Quote(shot.string()),
                      log);
    rc = ProgramExitCode(log, rc);
    auto pic = Texture2D::Create(1, 1);
    std::ifstream in(shot, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (rc != 0 || !pic->LoadImage(bytes, false)) log += "\n(exit code " + std::to_string(rc) + ", no picture)";
    return pic;
}

} // namespace furrow::test
