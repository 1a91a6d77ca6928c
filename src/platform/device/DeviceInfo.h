#pragma once
// What the device the game runs on can do: system memory, processors, the
// graphics device (shader level, graphics memory, fill rate), the screen and
// the languages the player prefers, and whether it has an accelerometer.
//
// The window build reads these from SDL and from its OpenGL context when the
// window opens (platform/device/desktop) and hands them over with
// SetDetected; without a window (tests, scenarios, the headless demo) they
// come from the operating system, with no graphics device. Tests and
// scenarios override single facts ("device ram 3000" before "start").
//
// Facts nobody can know are -1: graphics memory where the driver offers no
// query, the fill rate (no graphics interface reports it).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct DeviceCaps {
    int systemMemoryMB = 0;
    int processorCount = 1;
    // Graphics: the shader class the context runs (see ShaderLevelOf), its
    // memory in MB (-1 unknown) and its fill rate in megapixels per second
    // (-1 unknown).
    int graphicsShaderLevel = 0;
    int graphicsMemoryMB = -1;
    int graphicsPixelFillrate = -1;
    std::string graphicsDeviceName;     // "" without a graphics device
    std::string graphicsDeviceVersion;  // "OpenGL 4.5 (Core Profile) Mesa ..."
    bool softwareRenderer = false;      // the pictures are drawn by the CPU
    // The screen in pixels and its dots per inch.
    int screenWidth = 1280, screenHeight = 720;
    float screenDpi = 96;
    // The languages the player prefers, most wanted first, as lower-case
    // language codes ("it", "pt"); empty when the system says nothing.
    std::vector<std::string> languages;
    bool accelerometer = false;

    // The first preferred language, "" when none.
    std::string language() const { return languages.empty() ? std::string() : languages.front(); }
};

class DeviceInfo {
public:
    // The device as the game sees it: what was detected (or read from the
    // system), with the overrides on top.
    static DeviceCaps Caps();

    // The window build's reading of the device (replaces the system's).
    static void SetDetected(const DeviceCaps& caps);
    // What the operating system alone tells: memory, processors, the
    // locale's language, no graphics device; the screen the app knows.
    static DeviceCaps FromSystem();

    // Overrides for tests and scenarios; a new engine clears them.
    struct Overrides {
        std::optional<int> ram, shader, gpu, fillrate, cpus;
        std::optional<std::string> language;
        std::optional<int> screenWidth, screenHeight;
        std::optional<float> dpi;
        std::optional<bool> accelerometer;
        std::optional<bool> softwareRenderer;
    };
    static Overrides& overrides();
    static void ClearOverrides();

    // The shader class of an OpenGL (or OpenGL ES) context by its version:
    // GL 2.x 30, 3.0-3.1 35, 3.2-3.3 40, 4.0-4.2 46, 4.3 and later 50;
    // ES 2.0 25, ES 3.0 35, ES 3.1 45, ES 3.2 50; older or unreadable 20.
    static int ShaderLevelOf(int major, int minor, bool es);
    // Major and minor from a GL_VERSION text ("4.5 (Core Profile) Mesa",
    // "OpenGL ES 3.2 NVIDIA"); false when it holds no version.
    static bool ParseGlVersion(std::string_view text, int& major, int& minor, bool& es);
    // The language code of a locale name: "it_IT.UTF-8" -> "it", "pt-BR" ->
    // "pt", "C" / "POSIX" / "" -> "".
    static std::string LanguageOfLocale(std::string_view locale);
    // Renderers that draw on the CPU (llvmpipe, softpipe, swrast, ...).
    static bool IsSoftwareRenderer(std::string_view rendererName);
};

} // namespace furrow
