/*
 * Builds the description of the device in layers: the reading handed to SetDetected, or else a new
 * one from the operating system, then the render device's own word on software drawing, then the
 * overrides. Caps returns a copy, so a change made afterwards shows only in the next call. The
 * helpers for locale names and OpenGL versions work on plain text and numbers and need neither a
 * window nor a context.
 */
#include "platform/device/DeviceInfo.h"
#include "platform/core/Engine.h"
#include "platform/render/scene/RenderDevice.h"
#include "platform/render/scene/Screen.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace furrow {
namespace {

// Empty until SetDetected fills it; while it is empty, Caps asks the system again on each call.
std::optional<DeviceCaps>& Detected() {
    static std::optional<DeviceCaps> d;
    return d;
}

// Only the overrides are dropped here; a detected reading stays in place.
FURROW_STATIC_RESET([] { DeviceInfo::ClearOverrides(); })

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The locale the system's messages are in: the first of LANGUAGE (a list),
// LC_ALL, LC_MESSAGES, LANG that is set.
std::vector<std::string> SystemLanguages() {
    std::vector<std::string> out;
    // Keeps the first mention of a code, so the order of preference survives: "de_AT" followed by
    // "de_DE" and "en_GB" gives de, en.
    auto add = [&](std::string_view locale) {
        std::string code = DeviceInfo::LanguageOfLocale(locale);
        if (!code.empty() && std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
    };
    const char* lc_all = std::getenv("LC_ALL");
    if (lc_all && *lc_all) {
        add(lc_all);
        return out;
    }
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view l(list);
        while (!l.empty()) {
            size_t colon = l.find(':');
            add(l.substr(0, colon));
            // The last entry has no colon. Without this break, npos + 1 would wrap to 0, nothing
            // would be removed and the loop would not end.
            if (colon == std::string_view::npos) break;
            l.remove_prefix(colon + 1);
        }
    }
    // These come behind the LANGUAGE entries as further choices; a code already listed is not
    // added again.
    for (const char* var : {"LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) add(v);
    return out;
}

} // namespace

DeviceInfo::Overrides& DeviceInfo::overrides() {
    static Overrides o;
    return o;
}

void DeviceInfo::ClearOverrides() { overrides() = Overrides{}; }

void DeviceInfo::SetDetected(const DeviceCaps& caps) { Detected() = caps; }

DeviceCaps DeviceInfo::FromSystem() {
    DeviceCaps c;
    long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for what it can't tell, and the memory then stays 0. The product is
    // formed in long long because long may have only 32 bits: 1048576 pages of 4096 bytes make
    // 4096 MB. The cap keeps the result within int.
    if (pages > 0 && pageSize > 0)
        c.systemMemoryMB = static_cast<int>(std::min<long long>(static_cast<long long>(pages) * pageSize / (1024 * 1024),
                                                                1 << 30));
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown.
    c.processorCount = n > 0 ? static_cast<int>(n) : 1;
    c.screenWidth = Screen::nativeWidth();
    c.screenHeight = Screen::nativeHeight();
    c.screenDpi = Screen::dpi();
    c.languages = SystemLanguages();
    return c;
}

DeviceCaps DeviceInfo::Caps() {
    DeviceCaps c = Detected() ? *Detected() : FromSystem();
    // What draws the game says itself whether it is a software renderer.
    if (RenderDevice::GetClass() != RenderDevice::kNone)
        c.softwareRenderer = RenderDevice::GetClass() == RenderDevice::kSoftware;
    // Applied last, so an override also wins over what the render device says of itself.
    const Overrides& o = overrides();
    if (o.ram) c.systemMemoryMB = *o.ram;
    if (o.shader) c.graphicsShaderLevel = *o.shader;
    if (o.gpu) c.graphicsMemoryMB = *o.gpu;
    if (o.fillrate) c.graphicsPixelFillrate = *o.fillrate;
    if (o.cpus) c.processorCount = *o.cpus;
    // An empty string here means a player without any preferred language, which differs from an
    // unset override that leaves the list as read.
    if (o.language) c.languages = o.language->empty() ? std::vector<std::string>{} : std::vector<std::string>{*o.language};
    if (o.screenWidth) c.screenWidth = *o.screenWidth;
    if (o.screenHeight) c.screenHeight = *o.screenHeight;
    if (o.dpi) c.screenDpi = *o.dpi;
    if (o.accelerometer) c.accelerometer = *o.accelerometer;
    if (o.softwareRenderer) c.softwareRenderer = *o.softwareRenderer;
    return c;
}

int DeviceInfo::ShaderLevelOf(int major, int minor, bool es) {
    struct Row { int major, minor, level; };
    // First row the version reaches, from the top.
    static constexpr Row kDesktop[] = {{4, 3, 50}, {4, 0, 46}, {3, 2, 40}, {3, 0, 35}, {2, 0, 30}};
    static constexpr Row kEs[] = {{3, 2, 50}, {3, 1, 45}, {3, 0, 35}, {2, 0, 25}};
    auto pick = [&](const auto& rows) {
        // The rows must stay sorted from newest to oldest, as the first match wins. Desktop 3.1
        // fails 4.3, 4.0 and 3.2, then reaches 3.0 and gives 35.
        for (const Row& r : rows)
            if (major > r.major || (major == r.major && minor >= r.minor)) return r.level;
        return 20;
    };
    // Needed for a negative minor: 4 with -1 would otherwise pass the 3.2 row on its major alone
    // and give 40.
    if (major < 0 || minor < 0) return 20;
    return es ? pick(kEs) : pick(kDesktop);
}

// Skips to the first digit, then wants digits, a dot and digits. On failure the outputs may
// already be partly written: es is set in any case, and major once its digits are read.
bool DeviceInfo::ParseGlVersion(std::string_view text, int& major, int& minor, bool& es) {
    es = text.find("OpenGL ES") != std::string_view::npos;
    size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    auto number = [&](int& out) {
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        out = 0;
        int digits = 0;
        // Four digits at most, so the number can't overflow int. With a longer major such as
        // "12345.6" the dot check then meets the 5 and the parse fails.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 4) {
            out = out * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        return true;
    };
    if (!number(major)) return false;
    if (i >= text.size() || text[i] != '.') return false;
    ++i;
    return number(minor);
}

std::string DeviceInfo::LanguageOfLocale(std::string_view locale) {
    // Without a separator end is npos and substr takes the whole name. "de_AT@euro" is cut to
    // "de", while "C" and "POSIX" fall to the length check below.
    size_t end = locale.find_first_of("_-.@");
    std::string code = Lower(locale.substr(0, end));
    if (code.size() < 2 || code.size() > 3) return {};
    for (char c : code)
        if (c < 'a' || c > 'z') return {};
    return code;
}

bool DeviceInfo::IsSoftwareRenderer(std::string_view rendererName) {
    // One list of software rasterisers for the whole game: the renderer's.
    return RenderDevice::ClassOf(rendererName) == RenderDevice::kSoftware;
}

} // namespace furrow
