/*
 * Builds a game state by writing a scenario script and playing it through a headless host. The
 * script first sets saved keys, then starts Gameplay, so the scene comes up from those keys; the
 * full farm then goes on to hitch, move and start the combine with further commands. Opening a
 * game parses this text and runs it on a host over its own temporary folder, and either step can
 * fail with its messages handed back. A separate program-wide folder is set as the default data
 * directory.
 */
#include "support/FullFarm.h"
#include "app/runner/Scenario.h"
#include "platform/core/Log.h"
#include "platform/store/DataDir.h"
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace furrow::bench {

TempDataDir::TempDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "furrow-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside tmpl itself, so the string holds the real folder name only
    // after this call.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary data folder");
    path_ = tmpl;
}

TempDataDir::~TempDataDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

namespace {
// Every benchmark program links this: whatever a benchmark opens without a
// folder of its own lands in this one, never in the player's saved game.
struct ProgramDataDir {
    // As a member it is built before the constructor body, which needs its path.
    TempDataDir dir;
    ProgramDataDir() { DataDir::Set(dir.path()); }
};
const ProgramDataDir gProgramDataDir;
} // namespace

std::string SetupScript(Game game, int deviceRange) {
    std::ostringstream s;
    s << "set tutorial int 12\n";
    s << "set devicerange int " << deviceRange << "\n";
    s << "set shadowshigh int 1\n";
    if (game == Game::FullFarm) {
        s << "set savedonce int 1\n";
        // Sunflower, wheat, corn, oat, wheat, sunflower, corn, oat.
        const int seeds[8] = {2, 0, 1, 3, 0, 2, 1, 3};
        for (int f = 0; f < 8; ++f) {
            s << "set ownedfarm" << f << " int 1\n";
            s << "set status" << f << " int 4\n";
            s << "set farmseedtype" << f << " int " << seeds[f] << "\n";
            s << "set stage" << f << " int 3\n";
        }
        // Every roster id, parked in rows across the yard, facing east.
        for (int id = 0; id <= 28; ++id) {
            // Five to a row: id 7 gives row 1, column 2, so x is -38 and z is -44.
            int row = id / 5, col = id % 5;
            s << "set ownedvehicle" << id << " int 1\n";
            s << "set vehicle_pos_x" << id << " float " << (-62 + col * 12) << "\n";
            s << "set vehicle_pos_y" << id << " float 0.5\n";
            s << "set vehicle_pos_z" << id << " float " << (-60 + row * 16) << "\n";
            s << "set vehicle_rot_x" << id << " float 0\n";
            s << "set vehicle_rot_y" << id << " float 90\n";
            s << "set vehicle_rot_z" << id << " float 0\n";
        }
        s << "set drivingvehicle int " << kFullFarmCombine << "\n";
    }
    s << "start Gameplay\n";
    s << "wait 2\n";
    if (game == Game::FullFarm) {
        // The wheat header (id 20, the 14th machine) onto the combine, and to work on field 1.
        s << "expect vehicles.count == 12\n";
        // 12 vehicles and 17 machines make up the 29 ids, 0 to 28; a changed roster stops here,
        // before the fixed index 13 below picks another machine.
        s << "expect machines.count == 17\n";
        s << "expect current.index == " << kFullFarmCombine << "\n";
        s << "teleport machine 13 hitch " << kFullFarmCombine << "\n";
        // The header must be attached before the combine is moved to the field.
        s << "until machine[13].attached == 1 timeout 3\n";
        s << "teleport vehicle " << kFullFarmCombine << " field 1\n";
        s << "wait 1\n";
        s << "press BtnWork\n";
        s << "press BtnAutoDrive\n";
        s << "wait 2\n";
        s << "expect current.working == 1\n";
    }
    return s.str();
}

bool PlayedGame::Open(Game game, std::string* why, int deviceRange) {
    Log::SetConsoleLevel(LogLevel::Error);
    HostOptions o;
    o.headless = true;
    o.dataDir = data.path();
    host = std::make_unique<GameHost>(o);
    Scenario sc;
    std::string error;
    if (!sc.Parse(SetupScript(game, deviceRange), "setup", o.dt, &error)) {
        if (why) *why = error;
        return false;
    }
    std::ostringstream out;
    if (sc.Run(*host, out) != Scenario::Passed) {
        if (why) *why = out.str();
        return false;
    }
    return true;
}

} // namespace furrow::bench
