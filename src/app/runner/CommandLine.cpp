/*
 * Turns the command line into HostOptions and picks what runs. A desktop entry registered
 * beforehand gets the options first unless the run is headless; when there is none, or it returns
 * a negative code, control falls to RunHeadless, which plays the given scenario or else the demo.
 * Both of those build a GameHost, give up at once if another game holds the data folder, and pass
 * an exit code back to main. A scenario is parsed before its host exists, so a malformed one ends
 * without opening the store.
 */
#include "app/runner/CommandLine.h"
#include "app/runner/Scenario.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/core/Time.h"
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace furrow {
namespace {
// The entry is built on the first call, so a registration during static initialisation works
// whatever order the source files are initialised in; an empty function means none was registered.
DesktopMain& Desktop() {
    static DesktopMain d;
    return d;
}

// A few facts a player would look at, where the game offers them.
std::string Facts(std::initializer_list<const char*> probes) {
    std::string facts;
    for (const char* p : probes) {
        ProbeValue v;
        // A probe with no value now is left out, so the result can be empty; with only the first
        // of scene and money known it reads scene=Gameplay.
        if (ScenarioProbes::Resolve(p, v) == ScenarioProbes::Status::Ok)
            facts += std::string(facts.empty() ? "" : " ") + p + "=" + ScenarioProbes::Format(v);
    }
    return facts;
}

// The scene the engine shows now.
std::string SceneNow() {
    ProbeValue v;
    return ScenarioProbes::Resolve("scene", v) == ScenarioProbes::Status::Ok ? ScenarioProbes::Format(v) : "";
}

// The short headless demo, the way a player starts: the intro, the main
// menu, Career into the game; once the opening has finished it drives the
// first vehicle ahead for a few seconds with the gas pedal, and says what
// happened. It saves nothing (the game saves on pause, refuel and jobs only).
int RunDemo(const HostOptions& options) {
    GameHost host(options);
    if (host.dataFolderInUse()) {
        std::cout << "furrow: " << host.dataFolderProblem() << "\n";
        return GameHost::kDataFolderInUse;
    }
    std::string scene = GameHost::DefaultScene();
    std::string error;
    std::cout << "furrow: headless demo from scene '" << scene << "'\n";
    if (!host.Start(scene, &error)) {
        std::cout << "furrow: " << error << "\n";
        return host.stopped() ? GameHost::kContentExit : 1;
    }
    // Lets the scenario commands press, hold and release run against this host; frames they run
    // through it are not counted in frame below.
    struct Ctx : ScenarioContext {
        GameHost& h;
        explicit Ctx(GameHost& host) : h(host) {}
        void RunFrames(int n) override { for (int i = 0; i < n; ++i) h.Frame(); }
        float frameTime() const override { return h.dt(); }
    } ctx(host);
    // The budget for the whole demo, shared by its stages through frame; 0 is a valid count and
    // lets the loops below run none.
    const int frames = options.frames >= 0 ? options.frames : 900;
    // About one second in frames, rounded down: a frame time of 0.25 gives 4. At least 1, because
    // it divides below.
    const int second = std::max(1, static_cast<int>(1.0f / options.dt));
    int frame = 0;
    auto runUntil = [&](auto done, int limit) {
        // Stops at the stage's limit, the demo's budget or the app's quit; the final done() tells
        // whether the goal was met. A condition that is false throughout makes it a plain wait.
        for (int n = 0; n < limit && frame < frames && !done() && !host.ended(); ++n, ++frame) host.Frame();
        return done();
    };
    const ScenarioCommands::Handler* press = ScenarioCommands::Find("press");
    // Without a main menu in about ten seconds the button press is skipped and the demo goes on
    // with whatever scene is up.
    if (runUntil([] { return SceneNow() == "MainMenu"; }, 10 * second)) {
        std::cout << "furrow: main menu open; " << Facts({"playtimes", "devicerange", "ui.language"}) << "\n";
        runUntil([] { return false; }, second / 2);
        if (press && (*press)({"BtnCareer"}, ctx).kind == CommandResult::Ok) std::cout << "furrow: Career\n";
    }
    runUntil([] { return SceneNow() == "Gameplay"; }, 10 * second);
    runUntil([] {
        ProbeValue v;
        return ScenarioProbes::Resolve("current.engine_on", v) == ScenarioProbes::Status::Ok &&
               ScenarioProbes::Format(v) == "1";
    }, 5 * second);
    // The tour's first seconds, as a player watches them before driving off.
    runUntil([] { return false; }, 2 * second);
    std::cout << "furrow: opened: " << host.engine().objects().size() << " objects, "
              << host.engine().behaviourCount() << " behaviours; "
              << Facts({"scene", "money", "vehicles.count", "machines.count", "current.id", "current.engine_on",
                        "current.fuel"})
              << "\n";
    const ScenarioCommands::Handler* hold = ScenarioCommands::Find("hold");
    const ScenarioCommands::Handler* release = ScenarioCommands::Find("release");
    // The pedal is pressed only when a release command exists too, so that it can be let go after
    // the loop.
    bool driving = SceneNow() == "Gameplay" && hold && release && (*hold)({"PedalGasPress"}, ctx).kind == CommandResult::Ok;
    if (driving) std::cout << "furrow: holding the gas pedal\n";
    for (int start = frame; frame < frames && !host.ended(); ++frame) {
        host.Frame();
        if (driving && (frame - start) % second == 0) {
            std::string f = Facts({"current.speed_kmh", "current.gear", "current.rpm"});
            if (!f.empty()) std::cout << "furrow:   " << f << "\n";
        }
    }
    if (driving) (*release)({"PedalGasPress"}, ctx);
    // Checked after the loops, since a stopped host turns further Frame calls into no-ops and the
    // loops count on to their limits.
    if (host.stopped()) {
        std::cout << "furrow: the game stopped: " << host.stopReason() << "\n";
        return GameHost::kContentExit;
    }
    std::cout << "furrow: ran " << Time::frameCount << " frames (" << Time::time << " s of game time); "
              << Facts({"scene", "current.speed_kmh", "current.fuel", "paused"}) << "\n";
    return 0;
}
} // namespace

// The true result lets a registration initialise a static variable; a later registration replaces
// an earlier one.
bool RegisterDesktopMain(DesktopMain f) {
    Desktop() = std::move(f);
    return true;
}

int RunHeadless(const HostOptions& options) {
    // Nothing is played: the sounds the window build would synthesise stand
    // in silent, and only sounds missing there too are reported.
    AudioClip::SetFallback(&AudioClip::SilentBasicSound);
    if (!options.scenario) return RunDemo(options);
    std::ifstream in(*options.scenario);
    if (!in) {
        std::cerr << "furrow: cannot read scenario " << options.scenario->string() << "\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Scenario s;
    s.SetFolder(options.scenario->has_parent_path() ? options.scenario->parent_path().string() : ".");
    std::string error;
    // The frame time is needed already here because waits in seconds become frame counts; it must
    // be the one the host runs with.
    if (!s.Parse(ss.str(), options.scenario->filename().string(), options.dt, &error)) {
        std::cerr << error << "\n";
        return 2;
    }
    GameHost host(options);
    if (host.dataFolderInUse()) {
        std::cout << "furrow: " << host.dataFolderProblem() << "\n";
        return GameHost::kDataFolderInUse;
    }
    int rc = s.Run(host, std::cout);
    if (options.stats) std::cout << host.stats().Summary();
    std::cout.flush();
    return rc;
}

int RunFromCommandLine(int argc, char** argv) {
    CLI::App app{"Furrow: a farming game"};
    HostOptions o;
    std::string dataDir, scenario, screenshot, window;
    bool version = false;
    app.add_flag("--headless", o.headless, "run without a window, at a fixed frame time");
    app.add_option("--frames", o.frames, "run this many frames, then stop")->check(CLI::NonNegativeNumber);
    app.add_option("--dt", o.dt, "frame time in seconds (default 1/60)")->check(CLI::Range(1e-4f, 1.0f));
    app.add_option("--data-dir", dataDir, "folder of the saved game and settings");
    app.add_option("--seed", o.seed, "seed of the random source");
    app.add_option("--scenario", scenario, "play a scenario file");
    app.add_option("--screenshot", screenshot, "write the window to this PNG after the run, then exit");
    app.add_flag("--stats", o.stats,
                 "window: print frame time, draw calls and triangles each second; headless: the frames' game work at the end");
    app.add_option("--window", window, "size of the window when it opens, WIDTHxHEIGHT (default 1280x720)");
    app.add_flag("--version", version, "print the version");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help or the error; a help request gives 0, and other codes are folded into 2.
        int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }
    if (version) {
        std::cout << "furrow " << FURROW_VERSION << "\n";
        return 0;
    }
    if (!window.empty()) {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // The fourth field catches trailing characters: 1280x720 yields 3 fields, 1280x720p yields
        // 4 and 1280 yields 1. The count is tested first, so unread values are not judged.
        if (std::sscanf(window.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 160 ||
            h < 120 || w > 16384 || h > 16384) {
            std::cerr << "furrow: --window takes WIDTHxHEIGHT, 160x120 to 16384x16384\n";
            return 2;
        }
        o.windowWidth = w;
        o.windowHeight = h;
    }
    if (!dataDir.empty()) o.dataDir = dataDir;
    if (!scenario.empty()) o.scenario = scenario;
    if (!screenshot.empty()) o.screenshot = screenshot;
    Log::SetConsoleLevel(o.headless ? LogLevel::Warn : LogLevel::Info);

    if (!o.headless) {
        if (Desktop()) {
            int rc = Desktop()(o);
            if (rc >= 0) return rc;
        } else {
            std::cout << "furrow: this build has no window yet; playing the headless demo instead\n";
        }
    }
    return RunHeadless(o);
}

} // namespace furrow
