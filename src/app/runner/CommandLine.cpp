#include "app/runner/CommandLine.h"
#include "app/runner/Scenario.h"
#include "platform/core/Log.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/core/Time.h"
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>

namespace furrow {
namespace {
DesktopMain& Desktop() {
    static DesktopMain d;
    return d;
}

int RunDemo(const HostOptions& options) {
    GameHost host(options);
    std::string scene = GameHost::DefaultScene();
    std::string error;
    std::cout << "furrow: headless demo of scene '" << scene << "'\n";
    if (!host.Start(scene, &error)) {
        std::cout << "furrow: " << error << "\n";
        return 1;
    }
    int frames = options.frames >= 0 ? options.frames : 600;
    host.engine().Tick(options.dt);
    for (int i = 1; i < frames; ++i) host.Frame();
    std::cout << "furrow: ran " << Time::frameCount << " frames (" << Time::time << " s of game time), "
              << host.engine().objects().size() << " objects, " << host.engine().behaviourCount() << " behaviours\n";
    // A few facts a player would look at, where the game offers them.
    std::string facts;
    for (const char* p : {"scene", "money", "vehicles.count", "machines.count", "current.id", "current.engine_on",
                          "current.speed_kmh", "current.fuel", "paused"}) {
        ProbeValue v;
        if (ScenarioProbes::Resolve(p, v) == ScenarioProbes::Status::Ok)
            facts += std::string(facts.empty() ? "" : " ") + p + "=" + ScenarioProbes::Format(v);
    }
    if (!facts.empty()) std::cout << "furrow: " << facts << "\n";
    return 0;
}
} // namespace

bool RegisterDesktopMain(DesktopMain f) {
    Desktop() = std::move(f);
    return true;
}

int RunHeadless(const HostOptions& options) {
    if (!options.scenario) return RunDemo(options);
    std::ifstream in(*options.scenario);
    if (!in) {
        std::cerr << "furrow: cannot read scenario " << options.scenario->string() << "\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Scenario s;
    std::string error;
    if (!s.Parse(ss.str(), options.scenario->filename().string(), &error)) {
        std::cerr << error << "\n";
        return 2;
    }
    GameHost host(options);
    int rc = s.Run(host, std::cout);
    std::cout.flush();
    return rc;
}

int RunFromCommandLine(int argc, char** argv) {
    CLI::App app{"Furrow: a farming game"};
    HostOptions o;
    std::string dataDir, scenario, screenshot;
    bool version = false;
    app.add_flag("--headless", o.headless, "run without a window, at a fixed frame time");
    app.add_option("--frames", o.frames, "run this many frames, then stop")->check(CLI::NonNegativeNumber);
    app.add_option("--dt", o.dt, "frame time in seconds (default 1/60)")->check(CLI::Range(1e-4f, 1.0f));
    app.add_option("--data-dir", dataDir, "folder of the saved game and settings");
    app.add_option("--seed", o.seed, "seed of the random source");
    app.add_option("--scenario", scenario, "play a scenario file");
    app.add_option("--screenshot", screenshot, "write the window to this PNG after the run, then exit");
    app.add_flag("--stats", o.stats, "print frame time, draw calls and triangles each second");
    app.add_flag("--version", version, "print the version");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }
    if (version) {
        std::cout << "furrow " << FURROW_VERSION << "\n";
        return 0;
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
