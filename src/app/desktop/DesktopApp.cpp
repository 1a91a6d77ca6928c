/*
 * Plays the game in an SDL window. A callback registered at static initialisation builds the app,
 * whose Run opens the window, creates the GameHost and passes it to a scenario or to the game
 * loop. Neither loop draws: the engine's frame-end hook draws, swaps, counts the frame and reads
 * the events, and it talks back to the loop through quit_. The window comes before the host, and
 * the screen size has to be set again once the host exists.
 */
#include "app/desktop/DesktopApp.h"
#include "app/desktop/GlWindow.h"
#include "app/desktop/HudRenderer.h"
#include "app/desktop/SdlAudio.h"
#include "app/desktop/SdlInput.h"
#include "app/desktop/SoundSynth.h"
#include "app/runner/CommandLine.h"
#include "app/runner/Scenario.h"
#include "platform/application/Application.h"
#include "platform/device/desktop/DesktopDevice.h"
#include "platform/store/KeyStore.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/scene/Screen.h"
#include "platform/render/scene/Texture2D.h"
#include <epoxy/gl.h>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace furrow {
namespace {
using Clock = std::chrono::steady_clock;

// `furrow` without --headless opens the window.
const bool kRegistered = RegisterDesktopMain([](const HostOptions& o) {
    // The app lives only for this call, so its destructor has closed the window by the time the
    // caller gets the exit code.
    DesktopApp app(o);
    return app.Run();
});

// The scene the window opens: the first scene of the game.
std::string FirstScene() { return GameHost::DefaultScene(); }
} // namespace

// Touches nothing of SDL; everything is acquired in Open, which may stop at any stage.
DesktopApp::DesktopApp(const HostOptions& options) : options_(options) {}

// The members are reset by hand because they would otherwise be destroyed after this body, when
// the context is deleted and SDL has quit. Each SDL step is guarded, since Open may have failed
// before reaching it.
DesktopApp::~DesktopApp() {
    audio_.reset();
    hud_.reset();
    renderer_.reset();
    input_.reset();
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlReady_) SDL_Quit();
}

// On failure it only fills why and returns: what was already made stays in the members for the
// destructor to take down. Missing sound is no failure.
bool DesktopApp::Open(std::string* why) {
#if defined(__linux__) && !defined(__ANDROID__)
    // No X or Wayland display to talk to: say so before SDL probes and complains.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        *why = "DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        *why = SDL_GetError();
        return false;
    }
    // Set before the checks below, so that their early returns still lead to SDL_Quit in the
    // destructor.
    sdlReady_ = true;
    // Without a display SDL may fall back to drawing off screen; nobody would
    // see that window, so it counts as none unless asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        *why = "no display";
        return false;
    }
    if (!OpenGlWindow("Furrow", options_.windowWidth, options_.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI,
                      &window_, &gl_, why))
        return false;
    // Timed runs (--frames, scenarios, screenshots) go as fast as they can.
    bool timed = options_.frames >= 0 || options_.scenario || options_.screenshot;
    // The swap interval belongs to the current context, so this has to follow OpenGlWindow.
    SDL_GL_SetSwapInterval(timed ? 0 : 1);
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init(why)) return false;
    hud_ = std::make_unique<HudRenderer>();
    if (!hud_->Init(window_, gl_, why)) return false;
    input_ = std::make_unique<SdlInput>();
    // Sounds without a recorded file are made here.
    SoundSynth::Install();
    // Audio is started apart from SDL_Init above, so that a machine without a sound device loses
    // only its sound: audio_ stays null and the window still opens.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audio_ = std::make_unique<SdlAudio>();
        if (!audio_->Open()) audio_.reset();
    } else {
        Log::Info("no sound: {}", SDL_GetError());
    }
    // On a high-density display the drawable can have more pixels than the window has units, say
    // 2560 x 1440 for a 1280 x 720 window. SDL reports the mouse in window units while the screen
    // is laid out in pixels, so the input is given both sizes.
    SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
    Screen::SetNativeSize(pixelW_, pixelH_);
    Input::SetScreenSize(pixelW_, pixelH_);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    input_->SetWindowSize(ww, wh, pixelW_, pixelH_);
    Log::Info("window {}x{}, OpenGL {} ({})", pixelW_, pixelH_, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    DeviceInfo::SetDetected(ReadDesktopDevice(window_));
    // Links open in the system's browser when the player plays; a timed run
    // (a scenario, a screenshot) only counts them.
    if (!timed) Application::SetLinkOpener({"xdg-open"});
    return true;
}

int DesktopApp::Run() {
    std::string why;
    if (!Open(&why)) {
        std::cout << "furrow: no window can be opened (" << why << "); playing the headless demo instead\n";
        return -1;
    }
    GameHost host(options_);
    if (host.dataFolderInUse()) {
        std::cout << "furrow: " << host.dataFolderProblem() << "\n";
        return GameHost::kDataFolderInUse;
    }
    // A new engine resets the screen settings: the window's size stands again.
    Screen::SetNativeSize(pixelW_, pixelH_);
    // The hook captures this, which holds because host is a local of Run and is gone before the
    // app.
    host.engine().AddFrameEndHook([this] { AfterFrame(); });
    // Opening the window and building the host stay out of the first frame's time; loading the
    // scene in RunGame still counts in it.
    statsStart_ = frameStart_ = Clock::now();
    int rc = options_.scenario ? RunScenario(host) : RunGame(host);
    if (options_.stats) PrintStats(Clock::now());  // the last part of a second
    if (options_.screenshot && rc >= 0) {
        Draw();  // the last frame again, into the back buffer we read
        // A failed screenshot turns a 0 into 1 but leaves an earlier error code as it is.
        if (!WriteScreenshot(*options_.screenshot)) rc = rc == 0 ? 1 : rc;
    }
    return rc;
}

// Returns 2 before any frame has run when the file cannot be read or parsed. For runs/a.txt the
// folder is "runs" and parse errors name "a.txt"; a bare file name gets "." as its folder.
int DesktopApp::RunScenario(GameHost& host) {
    std::ifstream in(*options_.scenario);
    if (!in) {
        std::cerr << "furrow: cannot read scenario " << options_.scenario->string() << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    Scenario scenario;
    scenario.SetFolder(options_.scenario->has_parent_path() ? options_.scenario->parent_path().string() : ".");
    std::string error;
    if (!scenario.Parse(text.str(), options_.scenario->filename().string(), options_.dt, &error)) {
        std::cerr << error << "\n";
        return 2;
    }
    int rc = scenario.Run(host, std::cout);
    std::cout.flush();
    return rc;
}

// Closing the window, the game's own end and the frame limit all return 0; a stopped game returns
// kContentExit, whether it stopped while starting or later.
int DesktopApp::RunGame(GameHost& host) {
    std::string scene = FirstScene(), error;
    if (!host.Start(scene, &error)) {
        std::cout << "furrow: " << error << "\n";
        return host.stopped() ? GameHost::kContentExit : 1;
    }
    // With --frames each step is options_.dt whatever the machine's speed; without it the step is
    // measured.
    const bool fixed = options_.frames >= 0;
    auto last = Clock::now();
    // PumpEvents sets quit_ from inside the frame, so a closed window ends the loop after the
    // frame in hand. A limit of 0 runs no frame.
    for (int frame = 0; !quit_ && !host.stopped() && !host.ended() && (!fixed || frame < options_.frames); ++frame) {
        float dt = options_.dt;
        if (!fixed) {
            // The frame rate the game asks for is a ceiling on top of vsync.
            if (int fps = Application::targetFrameRate(); fps > 0) {
                // The wait is counted from the last frame's start, not from now: at 30 fps a frame
                // that took 20 ms sleeps about 13 ms more, and a late one does not sleep.
                auto next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(next);
            }
            auto now = Clock::now();
            // A stall of 2 s counts as 0.1 s, so the game slows down instead of leaping ahead; the
            // lower bound keeps the step above zero. As last takes the real time, the time cut off
            // is not made up later.
            dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1e-4f, 0.1f);
            last = now;
        }
        host.Frame(dt);
    }
    if (host.stopped()) {
        std::cout << "furrow: the game stopped: " << host.stopReason() << "\n";
        return GameHost::kContentExit;
    }
    return 0;
}

// The frame is counted after the swap so that its time includes the wait for vsync, and events
// come last so that they are ready for the next tick.
void DesktopApp::AfterFrame() {
    Draw();
    SDL_GL_SwapWindow(window_);
    CountFrame();
    PumpEvents();
}

// The size is asked for on every frame because the window can be resized, and the HUD follows the
// scene so that it lies on top.
void DesktopApp::Draw() {
    SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
    renderer_->RenderFrame(pixelW_, pixelH_);
    auto t0 = Clock::now();
    hud_->Draw(*renderer_, pixelW_, pixelH_);
    statsHudMs_ += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void DesktopApp::PumpEvents() {
    // SDL is called only when the game's wish has changed, not on every frame.
    if (Application::neverSleep() != screenSaverOff_) {
        screenSaverOff_ = Application::neverSleep();
        if (screenSaverOff_) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            // Closing the window pauses (and so saves) a game in play first.
            Application::Close();
            quit_ = true;
        }
        if (e.type == SDL_APP_WILLENTERBACKGROUND ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED))
            Application::NotifyLeaving(Application::Leave::Background);
        // Key repeats are left out, or holding F11 would flip the mode again and again.
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
            bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            Screen::SetFullScreen(!full);
        }
        input_->Handle(e);
    }
    // Read again after the events, as a resize or F11 may just have changed both sizes; Feed then
    // works with the new ones.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
    input_->SetWindowSize(ww, wh, pixelW_, pixelH_);
    Input::SetScreenSize(pixelW_, pixelH_);
    input_->Feed();
    // The scenario's run does not look at quit_, so the process ends here. std::exit does not
    // destroy the locals up the stack, host and app among them, which is why the store is closed
    // by hand first.
    if (quit_ && options_.scenario) {
        // A closed window ends a scenario run too, with what the game saved.
        std::cout << "furrow: window closed\n";
        KeyStore::Close();
        std::exit(130);
    }
}

// A frame's time runs from one call to the next, so it covers tick, drawing and swap together.
void DesktopApp::CountFrame() {
    auto now = Clock::now();
    const auto& s = renderer_->stats();
    statsFrameMs_ += std::chrono::duration<double, std::milli>(now - frameStart_).count();
    frameStart_ = now;
    statsDrawListMs_ += s.drawListMs;
    statsRenderMs_ += s.renderMs;
    statsDrawCalls_ += s.drawCalls + hud_->drawCalls();
    statsTriangles_ += static_cast<long long>(s.triangles);
    ++statsFrames_;
    if (options_.stats && std::chrono::duration<double>(now - statsStart_).count() >= 1.0) PrintStats(now);
}

void DesktopApp::PrintStats(std::chrono::steady_clock::time_point now) {
    // Run's last call can come right after a print has cleared the counters; without this the
    // averages would divide by zero.
    if (statsFrames_ == 0) return;
    const auto& s = renderer_->stats();
    double elapsed = std::chrono::duration<double>(now - statsStart_).count();
    double n = statsFrames_;
    // The figures are averages per frame, except the cameras, which are those of the last frame.
    std::printf("furrow: %.1f fps, frame %.2f ms, draw calls %.0f, triangles %.0f, draw list %.3f ms, "
                "render cpu %.2f ms, hud %.2f ms, cameras %d\n",
                n / elapsed, statsFrameMs_ / n, static_cast<double>(statsDrawCalls_) / n,
                static_cast<double>(statsTriangles_) / n, statsDrawListMs_ / n, statsRenderMs_ / n, statsHudMs_ / n,
                s.cameras);
    std::fflush(stdout);
    statsStart_ = now;
    statsFrames_ = 0;
    statsFrameMs_ = statsDrawListMs_ = statsRenderMs_ = statsHudMs_ = 0;
    statsDrawCalls_ = statsTriangles_ = 0;
}

// The picture goes to a .tmp file first and is then renamed, so an older screenshot stays whole
// until the new one replaces it. The size is the one the last Draw stored.
bool DesktopApp::WriteScreenshot(const std::filesystem::path& file) {
    const int w = pixelW_, h = pixelH_;
    std::vector<uint8_t> png = ReadBackBufferPng(w, h);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The block closes the stream, and so flushes it, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out || png.empty()) {
            std::cerr << "furrow: cannot write screenshot " << file.string() << "\n";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::cerr << "furrow: cannot write screenshot " << file.string() << ": " << ec.message() << "\n";
        return false;
    }
    std::cout << "furrow: screenshot " << w << "x" << h << " written to " << file.string() << "\n";
    return true;
}

} // namespace furrow
