#pragma once
// The game in a window: an SDL2 window with an OpenGL context (resizable, F11
// full screen, vsync), the renderer, the HUD, input and sound around the same
// GameHost the headless runner uses. Every frame the engine ticks, then the
// scene and the HUD are drawn and the window's events become next frame's
// input.
#include "app/runner/GameHost.h"
#include <SDL.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace furrow {

class GlRenderer;
class HudRenderer;
class SdlAudio;
class SdlInput;

class DesktopApp {
public:
    explicit DesktopApp(const HostOptions& options);
    ~DesktopApp();
    // The exit code, or -1 when no window can be opened.
    int Run();

private:
    bool Open(std::string* why);
    void AfterFrame();     // the engine's frame-end hook
    void Draw();
    void PumpEvents();
    bool WriteScreenshot(const std::filesystem::path& file);
    void CountFrame();
    void PrintStats(std::chrono::steady_clock::time_point now);
    int RunScenario(GameHost& host);
    int RunGame(GameHost& host);

    HostOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<HudRenderer> hud_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<SdlAudio> audio_;
    bool quit_ = false;
    bool screenSaverOff_ = false;
    bool sdlReady_ = false;
    int pixelW_ = 1280, pixelH_ = 720;
    // --stats: per second of wall time.
    std::chrono::steady_clock::time_point statsStart_;
    int statsFrames_ = 0;
    double statsFrameMs_ = 0, statsDrawListMs_ = 0, statsRenderMs_ = 0, statsHudMs_ = 0;
    long long statsDrawCalls_ = 0, statsTriangles_ = 0;
    std::chrono::steady_clock::time_point frameStart_;
};

} // namespace furrow
