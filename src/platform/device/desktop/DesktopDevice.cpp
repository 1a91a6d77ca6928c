/*
 * Starts from the operating system's reading and replaces it with what SDL and the current OpenGL
 * context answer. Languages and dots per inch keep the system's values when SDL has nothing
 * usable. The result is logged and returned, not stored, so the caller has to pass it on for the
 * game to see it.
 */
#include "platform/device/desktop/DesktopDevice.h"
#include "platform/core/Log.h"
#include <epoxy/gl.h>
#include <epoxy/glx.h>
#include <cstring>
#include <string>

namespace furrow {
namespace {

// Vendor queries of graphics memory.
constexpr GLenum kNvxDedicatedVideoMemoryKb = 0x9047;  // GL_NVX_gpu_memory_info
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;       // GL_ATI_meminfo

// glGetString returns null on an error, and a std::string must not be built from null.
std::string GlText(GLenum what) {
    const GLubyte* s = glGetString(what);
    return s ? reinterpret_cast<const char*>(s) : "";
}

// Graphics memory in MB, -1 where the driver answers none of the queries.
int GraphicsMemoryMB() {
    // The extension is checked first because an unknown enum would only raise a GL error. The
    // totals are tried before the free-memory figure further down, which is just a lower bound.
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kb = 0;
        glGetIntegerv(kNvxDedicatedVideoMemoryKb, &kb);
        if (kb > 0) return kb / 1024;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // GLX belongs to X11, so it is asked only when SDL itself runs on that driver and a GLX
    // display is current.
    if (driver && std::strcmp(driver, "x11") == 0) {
        Display* dpy = glXGetCurrentDisplay();
        if (dpy && epoxy_has_glx(dpy) && epoxy_has_glx_extension(dpy, DefaultScreen(dpy), "GLX_MESA_query_renderer")) {
            unsigned int mb = 0;
            if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, &mb) && mb > 0)
                return static_cast<int>(mb > (1u << 30) ? (1u << 30) : mb);
        }
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        // Free texture memory only: the total is not offered, so this is
        // what the device has at least.
        GLint info[4] = {0, 0, 0, 0};
        // The query writes four integers, hence the array; only the first, in KB, is used.
        glGetIntegerv(kAtiTextureFreeMemory, info);
        if (info[0] > 0) return info[0] / 1024;
    }
    return -1;
}

} // namespace

DeviceCaps ReadDesktopDevice(SDL_Window* window) {
    DeviceCaps c = DeviceInfo::FromSystem();
    c.systemMemoryMB = SDL_GetSystemRAM();
    c.processorCount = SDL_GetCPUCount() > 0 ? SDL_GetCPUCount() : c.processorCount;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::vector<std::string> langs;
        // SDL ends the list with an entry whose language is null. The list is one allocation, so a
        // single SDL_free releases it, after the codes were copied into strings.
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string code = DeviceInfo::LanguageOfLocale(l->language);
            if (!code.empty()) langs.push_back(code);
        }
        SDL_free(locales);
        // If SDL names no usable language, the ones found in the environment stay.
        if (!langs.empty()) c.languages = langs;
    }
    if (window) {
        // Drawable size is in pixels; on a high-density display the window size may be smaller.
        SDL_GL_GetDrawableSize(window, &c.screenWidth, &c.screenHeight);
        float dpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 && dpi > 0)
            c.screenDpi = dpi;
    }
    c.graphicsDeviceName = GlText(GL_RENDERER);
    c.graphicsDeviceVersion = GlText(GL_VERSION);
    int major = 0, minor = 0;
    bool es = false;
    // A version that can't be read goes in as -1, -1 and yields the lowest class, 20, rather than
    // the 0 that stands for no graphics device.
    if (DeviceInfo::ParseGlVersion(c.graphicsDeviceVersion, major, minor, es))
        c.graphicsShaderLevel = DeviceInfo::ShaderLevelOf(major, minor, es);
    else
        c.graphicsShaderLevel = DeviceInfo::ShaderLevelOf(-1, -1, false);
    c.softwareRenderer = DeviceInfo::IsSoftwareRenderer(c.graphicsDeviceName);
    c.graphicsMemoryMB = GraphicsMemoryMB();
    c.graphicsPixelFillrate = -1;
    // SDL lists sensors only while its sensor subsystem is running; otherwise the count gives no
    // passes and the flag stays false.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) c.accelerometer = true;
    Log::Info("device: {} MB, {} processors, {} ({}), shader level {}, graphics memory {} MB", c.systemMemoryMB,
              c.processorCount, c.graphicsDeviceName, c.graphicsDeviceVersion, c.graphicsShaderLevel,
              c.graphicsMemoryMB);
    return c;
}

} // namespace furrow
