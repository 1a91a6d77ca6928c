// The scenario commands that stand in for another device, before "start":
//   device ram MB | shader LEVEL | gpu MB|unknown | fillrate N|unknown | cpus N
//   device lang CODE (a language code such as "it", or "none")
//   device screen WIDTH HEIGHT DPI
//   device accel 0|1
//   device renderer software|hardware
#include "platform/core/ScenarioCommands.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/render/scene/Screen.h"
#include <cmath>

namespace furrow {
namespace {

bool WholeNumber(const std::string& w, long lo, long hi, int& out) {
    double v = 0;
    if (!ScenarioNumber::Parse(w, v) || v != std::floor(v) || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// Reads the words into the overrides (when `into` is given); the reason
// they are malformed, or "".
std::string Read(const ScenarioArgs& a, DeviceInfo::Overrides* into) {
    DeviceInfo::Overrides o;
    if (a.empty()) return "device takes ram|shader|gpu|fillrate|cpus|lang|screen|accel|renderer and values";
    const std::string& what = a[0];
    int n = 0;
    auto one = [&](long lo, long hi, bool unknown, std::optional<int>& to) -> std::string {
        if (a.size() == 2 && unknown && a[1] == "unknown") {
            to = -1;
            return "";
        }
        if (a.size() != 2 || !WholeNumber(a[1], lo, hi, n))
            return "device " + what + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   (unknown ? " or unknown" : "");
        to = n;
        return "";
    };
    std::string why;
    if (what == "ram") why = one(0, 1 << 24, false, o.ram);
    else if (what == "shader") why = one(0, 100, false, o.shader);
    else if (what == "cpus") why = one(1, 1024, false, o.cpus);
    else if (what == "gpu") why = one(0, 1 << 24, true, o.gpu);
    else if (what == "fillrate") why = one(0, 1 << 24, true, o.fillrate);
    else if (what == "lang") {
        std::string code = a.size() == 2 && a[1] != "none" ? DeviceInfo::LanguageOfLocale(a[1]) : "";
        if (a.size() != 2 || (a[1] != "none" && code.empty()))
            why = "device lang takes a language code (it, de, pt_BR, ...) or none";
        else o.language = code;
    } else if (what == "screen") {
        int w = 0, h = 0;
        double dpi = 0;
        if (a.size() != 4 || !WholeNumber(a[1], 1, 16384, w) || !WholeNumber(a[2], 1, 16384, h) ||
            !ScenarioNumber::Parse(a[3], dpi) || dpi <= 0 || dpi > 2000)
            why = "device screen takes WIDTH HEIGHT DPI";
        else {
            o.screenWidth = w;
            o.screenHeight = h;
            o.dpi = static_cast<float>(dpi);
        }
    } else if (what == "accel") {
        if (a.size() != 2 || (a[1] != "0" && a[1] != "1")) why = "device accel takes 0 or 1";
        else o.accelerometer = a[1] == "1";
    } else if (what == "renderer") {
        if (a.size() != 2 || (a[1] != "software" && a[1] != "hardware")) why = "device renderer takes software or hardware";
        else o.softwareRenderer = a[1] == "software";
    } else {
        why = "device takes ram|shader|gpu|fillrate|cpus|lang|screen|accel|renderer, not '" + what + "'";
    }
    if (!why.empty() || !into) return why;
    // One fact at a time: only what this line names changes.
    DeviceInfo::Overrides& d = *into;
    if (o.ram) d.ram = o.ram;
    if (o.shader) d.shader = o.shader;
    if (o.cpus) d.cpus = o.cpus;
    if (o.gpu) d.gpu = o.gpu;
    if (o.fillrate) d.fillrate = o.fillrate;
    if (o.language) d.language = o.language;
    if (o.screenWidth) {
        d.screenWidth = o.screenWidth;
        d.screenHeight = o.screenHeight;
        d.dpi = o.dpi;
    }
    if (o.accelerometer) d.accelerometer = o.accelerometer;
    if (o.softwareRenderer) d.softwareRenderer = o.softwareRenderer;
    return "";
}

std::string Words(const ScenarioArgs& a) { return Read(a, nullptr); }

CommandResult Device(const ScenarioArgs& a, ScenarioContext&) {
    DeviceInfo::Overrides& o = DeviceInfo::overrides();
    if (std::string why = Read(a, &o); !why.empty()) return CommandResult::Bad(why);
    if (a[0] == "screen") {
        // Without a window the game lays out on the screen it is told of.
        Input::SetScreenSize(*o.screenWidth, *o.screenHeight);
        Screen::SetNativeSize(*o.screenWidth, *o.screenHeight);
        Screen::SetDpi(*o.dpi);
    }
    return CommandResult::Success();
}

} // namespace

FURROW_SCENARIO_COMMAND_BEFORE_START("device", Device)
FURROW_SCENARIO_CHECK("device", Words)

} // namespace furrow
