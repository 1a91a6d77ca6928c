// The game's frame in a window, as figures that hold from one run to the
// next: wall times here vary up to 2x between runs (a software renderer
// under a virtual display shares the machine), so every game figure is given
// as a ratio to a floor drawn in the same process, window and GL context: a
// lit full-screen quad drawn into the off-screen scene picture and blitted
// into the window, which is the least a frame of the game can cost.
//
// Measured: the floor; the full farm (every field ripe, every machine
// parked, the combine harvesting, tier 3 with shadows) before and after five
// vehicle switches; the fresh first game; the floor again. Per phase: the
// process CPU per frame (every thread, the renderer's included), its ratio to
// the floor, the main thread's own processor time per frame (the game, the
// draw lists and the GL calls, without the renderer's worker threads), the
// wall frame time's median and 99th percentile, and the renderer's own
// figures.
//
//   xvfb-run -a -s '-screen 0 1280x720x24' build/default/bench/bench_window [--frames N] [--tier T]
//       [--shot DIR] [--only fullfarm|fresh] [--effects on|off] [--shadowmap N]
// (the main camera's picture effects, sun shafts and colour grading, are
// drawn as the tier and the renderer choose; --effects on draws them, off
// switches them off, to tell their cost from the scene's. --shadowmap N
// draws the sun's shadow map at N x N whatever the tier, to compare sizes.)
#include "app/desktop/GlWindow.h"
#include "app/desktop/HudRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/ImageEffects.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/render/scene/Screen.h"
#include "platform/render/scene/Texture2D.h"
#include "support/FullFarm.h"
#include <SDL.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace furrow;

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<HudRenderer> hud;
    int w = 1280, h = 720;
    bool drawHud = true;

    bool Open(std::string* why) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            *why = SDL_GetError();
            return false;
        }
        if (!OpenGlWindow("Furrow bench", w, h, 0, &window, &gl, why)) return false;
        SDL_GL_SetSwapInterval(0);
        SDL_GL_GetDrawableSize(window, &w, &h);
        renderer = std::make_unique<GlRenderer>();
        if (!renderer->Init(why)) return false;
        hud = std::make_unique<HudRenderer>();
        if (!hud->Init(window, gl, why)) return false;
        std::printf("window %dx%d, OpenGL %s (%s)\n", w, h, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return true;
    }
    ~Window() {
        hud.reset();
        renderer.reset();
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // A new engine resets the screen: the window's size stands again.
    void ScreenSize() const {
        Screen::SetNativeSize(w, h);
        Input::SetScreenSize(w, h);
    }
    void Draw() {
        renderer->RenderFrame(w, h);
        if (drawHud) hud->Draw(*renderer, w, h);
        SDL_GL_SwapWindow(window);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    bool Shot(const std::string& file) {
        renderer->RenderFrame(w, h);
        if (drawHud) hud->Draw(*renderer, w, h);
        auto png = ReadBackBufferPng(w, h);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        SDL_GL_SwapWindow(window);
        return static_cast<bool>(out);
    }
};

struct Phase {
    std::string name;
    double cpuPerFrame = 0, mainCpuPerFrame = 0, median = 0, p99 = 0, worst = 0;
    double drawListMs = 0, renderMs = 0, triangles = 0, drawCalls = 0, cameras = 0;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Runs `frames` frames of `frame` (one game frame, drawn and swapped) and
// measures them.
Phase Measure(const std::string& name, Window& win, int frames, const std::function<void()>& frame) {
    Phase p;
    p.name = name;
    for (int i = 0; i < 20; ++i) frame();  // settle
    std::vector<double> wall;
    wall.reserve(static_cast<size_t>(frames));
    double cpu0 = ProcessCpuMs(), main0 = ThreadCpuMs();
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        frame();
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        const RenderStats& s = win.renderer->stats();
        p.drawListMs += s.drawListMs;
        p.renderMs += s.renderMs;
        p.triangles += static_cast<double>(s.triangles);
        p.drawCalls += s.drawCalls;
        p.cameras += s.cameras;
    }
    double n = frames;
    p.cpuPerFrame = (ProcessCpuMs() - cpu0) / n;
    p.mainCpuPerFrame = (ThreadCpuMs() - main0) / n;
    p.median = Percentile(wall, 0.5);
    p.p99 = Percentile(wall, 0.99);
    p.worst = Percentile(wall, 1.0);
    p.drawListMs /= n;
    p.renderMs /= n;
    p.triangles /= n;
    p.drawCalls /= n;
    p.cameras /= n;
    return p;
}

void Print(const Phase& p, double floorCpu) {
    std::printf("%-28s cpu %7.2f ms/frame  x%5.2f floor  main thread %6.2f ms  wall median %7.2f  p99 %7.2f (x%.2f)  "
                "worst %7.2f  draw list %.3f ms  render cpu %.2f ms  %.0f tris  %.0f calls  %.1f cameras\n",
                p.name.c_str(), p.cpuPerFrame, floorCpu > 0 ? p.cpuPerFrame / floorCpu : 0, p.mainCpuPerFrame, p.median, p.p99,
                p.median > 0 ? p.p99 / p.median : 0, p.worst, p.drawListMs, p.renderMs, p.triangles, p.drawCalls,
                p.cameras);
    std::fflush(stdout);
}

// A lit full-screen quad under the noon sun, one camera, nothing else.
Phase Floor(Window& win, int frames) {
    Engine engine;
    win.ScreenSize();
    RenderSettings::hour = 12;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 10, 0});
    cam->transform()->SetEulerAngles({90, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* quad = GameObject::Create("Quad");
    quad->transform()->SetLocalScale({100, 1, 100});
    quad->AddComponent<MeshRenderer>()->SetMesh("plane");
    bool hud = win.drawHud;
    win.drawHud = false;
    Phase p = Measure("floor (lit quad, blitted)", win, frames, [&] {
        engine.Tick(1.0f / 60);
        win.Draw();
    });
    win.drawHud = hud;
    return p;
}

bool Press(const char* button, GameHost& host) {
    struct Ctx : ScenarioContext {
        GameHost& h;
        explicit Ctx(GameHost& g) : h(g) {}
        void RunFrames(int n) override { for (int i = 0; i < n; ++i) h.Frame(); }
        float frameTime() const override { return h.dt(); }
    } ctx(host);
    const ScenarioCommands::Handler* press = ScenarioCommands::Find("press");
    return press && (*press)({button}, ctx).kind == CommandResult::Ok;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 300, tier = 3, shadowMap = 0;
    std::string effects;  // "on", "off" or empty: as the tier and renderer choose
    std::string shotDir, only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(10, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--tier")) tier = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--shot")) shotDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
        else if (!std::strcmp(argv[i], "--effects")) effects = argv[i + 1];
        else if (!std::strcmp(argv[i], "--shadowmap")) shadowMap = std::atoi(argv[i + 1]);
    }
    Window win;
    std::string why;
    if (!win.Open(&why)) {
        std::fprintf(stderr, "bench_window: no window (%s); run it under xvfb-run\n", why.c_str());
        return 1;
    }
    Phase floor = Floor(win, frames);
    Print(floor, floor.cpuPerFrame);

    // The opening is played without drawing; the measured frames draw.
    bool drawing = false;
    auto open = [&](bench::PlayedGame& game, bench::Game which) {
        if (!game.Open(which, &why, tier)) {
            std::fprintf(stderr, "bench_window: the game did not open:\n%s\n", why.c_str());
            return false;
        }
        win.ScreenSize();
        if (effects == "on") QualitySettings::ForcePictureEffects(true);
        if (effects == "off")
            if (Camera* cam = Camera::main()) {
                if (auto* e = cam->GetComponent<SunShafts>()) e->SetEnabled(false);
                if (auto* e = cam->GetComponent<ColorGrading>()) e->SetEnabled(false);
            }
        QualitySettings::SetShadowMapSize(shadowMap);
        std::printf("tier %d: picture effects %s, shadow map %d (%s)\n", QualitySettings::tier(),
                    SunShafts::OnMainCamera() || ColorGrading::OnMainCamera() ? "drawn" : "not drawn",
                    QualitySettings::shadows() ? QualitySettings::shadowQuality().mapSize : 0,
                    QualitySettings::shadows() ? "shadows on" : "no shadows");
        game.host->engine().AddFrameEndHook([&] {
            if (drawing) win.Draw();
        });
        drawing = true;
        return true;
    };
    if (only.empty() || only == "fullfarm") {
        bench::PlayedGame game;
        if (!open(game, bench::Game::FullFarm)) return 1;
        GameHost& host = *game.host;
        auto frame = [&] { host.Frame(); };
        Print(Measure("full farm", win, frames, frame), floor.cpuPerFrame);
        if (!shotDir.empty()) win.Shot(shotDir + "/fullfarm.png");
        for (int s = 0; s < 5; ++s) {
            if (!Press("BtnSwitchVehicle", host)) std::fprintf(stderr, "bench_window: no vehicle switch\n");
            for (int i = 0; i < 30; ++i) host.Frame();
        }
        Print(Measure("full farm, 5 switches later", win, frames, frame), floor.cpuPerFrame);
        if (!shotDir.empty()) win.Shot(shotDir + "/fullfarm_switched.png");
        drawing = false;
    }
    if (only.empty() || only == "fresh") {
        bench::PlayedGame game;
        if (!open(game, bench::Game::Fresh)) return 1;
        GameHost& host = *game.host;
        Print(Measure("fresh game", win, frames, [&] { host.Frame(); }), floor.cpuPerFrame);
        if (!shotDir.empty()) win.Shot(shotDir + "/fresh.png");
        drawing = false;
    }
    Print(Floor(win, frames), floor.cpuPerFrame);
    Log::SetConsoleLevel(LogLevel::Warn);
    return 0;
}
