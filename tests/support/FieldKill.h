#pragma once
// Killing the game while it works a field, and checking what the next
// opening finds. One round: a child process (forked, with a game of its own
// on the round's data folder) opens the game, checks every field, then
// works field 0 through its steps on the first tractor (plough, seeder,
// sprayer; a ripe crop is taken back to unploughed ground as a finished
// harvest would), opening the pause menu (a save) now and then, until it is
// killed with SIGKILL:
//  - at a random moment (the parent sends the signal), or
//  - while it opens (the parent sends the signal 0 to 150 ms after the
//    start: the store's backup copy, the removal of leftovers, the loading),
//  - at a step completion (the child arms a thread of its own when the step
//    is one or two stamps from done; it kills the process a random 0 to 4 ms
//    later, so that the kill falls before, in or after the completion's
//    frame and the writing of the pictures that follows it).
// The next round's opening is the check of the last one's kill:
//  - the store opened without being moved aside, and the keys of a save came
//    back whole (every "killcheck" key of one save holds the same serial);
//  - every field's status, painted count (in memory and in its key) and
//    ground picture agree: the count is the number of pixels of the step's
//    colour, below the completion mark;
//  - the temporary files the kill left (a ground picture or a backup copy
//    cut short) are gone.
// A last round opens, checks, and works field 0 until its current step
// completes: every field can be finished.
//
// Used by the suite's kill test (a few dozen kills) and by
// bench/bench_killtest (hundreds). Nothing here may run in a process that
// has a store or a game open: children are forked from it.
#include "app/runner/GameHost.h"
#include "fieldwork/BasicPainting.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "fieldwork/Trailer.h"
#include "platform/core/Log.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/render/scene/Texture2D.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"
#include "platform/store/SafeFolder.h"
#include "save/Level.h"
#include "session/Session.h"
#include "vehicles/Vehicle.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace furrow::killtest {

namespace fs = std::filesystem;

constexpr int kCheckKeys = 64;               // "killcheck0".."killcheck63", one serial per save
constexpr int kCompletionMark = 44000;
constexpr int kPlough = 7, kSeeder = 10, kSprayer = 16;

enum class Mode { RandomMoment, AtCompletion, AtOpening, Final };

// What a child says on its pipe, one line each.
//   open ok <fields>          the opening checked out
//   open BAD <reason>         it did not
//   work                      working from now on
//   armed                     the completion kill is armed
//   finished <status>         (final round) field 0 reached the next step
//   stuck <what>              the child could not go on

inline void Say(int fd, const std::string& line) {
    std::string l = line + "\n";
    ssize_t n = ::write(fd, l.data(), l.size());
    (void)n;
}

// The scenario commands and probes the game registers, from code.
class Driver : public ScenarioContext {
public:
    Driver(GameHost& host, int fd) : host_(host), fd_(fd) {}
    void RunFrames(int n) override {
        for (int i = 0; i < n; ++i) host_.Frame();
    }
    float frameTime() const override { return host_.dt(); }

    bool Cmd(const std::string& name, const ScenarioArgs& args) {
        const ScenarioCommands::Handler* h = ScenarioCommands::Find(name);
        return h && (*h)(args, *this).kind == CommandResult::Ok;
    }
    double Probe(const std::string& name, double none = -1) {
        ProbeValue v;
        if (ScenarioProbes::Resolve(name, v) != ScenarioProbes::Status::Ok) return none;
        const double* d = std::get_if<double>(&v);
        return d ? *d : none;
    }
    void Seconds(float s) { RunFrames(static_cast<int>(s / host_.dt()) + 1); }
    bool Until(const std::string& probe, double value, float timeout) {
        for (int i = 0; i < static_cast<int>(timeout / host_.dt()); ++i) {
            if (Probe(probe) == value) return true;
            host_.Frame();
        }
        return Probe(probe) == value;
    }

    Session* Game() const { return Session::Current(); }
    Map* TheMap() const { return Game() ? Game()->CurrentMap() : nullptr; }
    Farm* Field(int i) const {
        Map* m = TheMap();
        if (!m || i < 0 || i >= static_cast<int>(m->farms.size())) return nullptr;
        return m->farms[static_cast<size_t>(i)].get();
    }
    int MachineIndex(int id) const {
        if (!Game()) return -1;
        const auto& list = Game()->Machineries();
        for (size_t i = 0; i < list.size(); ++i)
            if (const Trailer* t = list[i].get(); t && t->trailer_id == id) return static_cast<int>(i);
        return -1;
    }
    int Towed() { return static_cast<int>(Probe("vehicle[0].trailer_id")); }

    // One save, as the pause menu makes it, with the serial of this save in
    // every check key (set in the same frame, so in the same commit).
    void Save(int serial) {
        for (int k = 0; k < kCheckKeys; ++k) KeyStore::SetInt("killcheck" + std::to_string(k), serial);
        Cmd("press", {"BtnPause"});
        Cmd("press", {"PauseBtnResume"});
    }

    // The first tractor tows implement `id` and works field 0 on auto drive;
    // empty when it does, else what went wrong.
    std::string WorkWith(int id, bool fromStart = false) {
        int index = MachineIndex(id);
        if (index < 0) return "no machine " + std::to_string(id);
        if (Towed() != id) {
            if (Towed() >= 0) {
                Cmd("teleport", {"vehicle", "0", "5", "0.5", "-70", "90"});
                Seconds(0.5f);
                Cmd("press", {"BtnDetachMachinery"});
                if (!Until("vehicle[0].trailer_id", -1, 2)) return "machine " + std::to_string(Towed()) + " stays hitched";
                Cmd("teleport", {"vehicle", "0", "0", "0.5", "-40", "90"});
            }
            // A hitch takes when the machine's trigger comes onto the tractor's
            // hitch; one that already stood there is brought again.
            for (int attempt = 0; attempt < 3 && Towed() != id; ++attempt) {
                if (attempt > 0) {
                    Cmd("teleport", {"machine", std::to_string(index), "20", "0.5", std::to_string(-60 - 8 * attempt), "90"});
                    Seconds(0.5f);
                }
                Cmd("teleport", {"machine", std::to_string(index), "hitch", "0"});
                Until("vehicle[0].trailer_id", id, 2);
            }
            if (Towed() != id) {
                const std::string m = "machine[" + std::to_string(index) + "].";
                return "machine " + std::to_string(id) + " does not hitch (tows " + std::to_string(Towed()) + "; at " +
                       std::to_string(Probe(m + "x")) + " " + std::to_string(Probe(m + "y")) + " " +
                       std::to_string(Probe(m + "z")) + " up " + std::to_string(Probe(m + "up")) + "; tractor at " +
                       std::to_string(Probe("vehicle[0].x")) + " " + std::to_string(Probe("vehicle[0].z")) + " up " +
                       std::to_string(Probe("vehicle[0].up")) + ")";
            }
        }
        // On the field already (where the last save left it), the auto
        // drive goes on from the nearest point of the route.
        if (fromStart || Probe("vehicle[0].farm") != 0) {
            Cmd("teleport", {"vehicle", "0", "field", "0"});
            Seconds(1);
        }
        // The seeder sows the crop chosen for the field: wheat, through the
        // seed panel's button (shown or not, it chooses for this field).
        if (id == kSeeder && (Probe("panel.Panel_SeedType") == 1 || Level::GetSeedType(0) < 0))
            Cmd("press", {"BtnSeedTypeWheat"});
        if (Probe("vehicle[0].working") != 1) Cmd("press", {"BtnWork"});
        if (Probe("vehicle[0].auto_driving") != 1) Cmd("press", {"BtnAutoDrive"});
        if (Probe("vehicle[0].working") != 1)
            return "does not work (farm " + std::to_string(static_cast<int>(Probe("vehicle[0].farm"))) + ", seed " +
                   std::to_string(Level::GetSeedType(0)) + ")";
        return "";
    }

    // A crop at status 3 (sprayed) or 4 grows ripe and is harvested: the
    // field ends as a harvest ends it, on the ground a ripe crop leaves.
    void HarvestAtOnce(Farm& f) {
        f.SetPlantsStage(0);
        f.ResetFarm();
        if (BasicPainting* p = BasicPainting::Find()) p->resetTexture(f, p->defaultColor);
    }

private:
    GameHost& host_;
    int fd_;
};

// Checks the opened game; empty when everything agrees, else the reasons.
inline std::string CheckOpening(Driver& d, const std::vector<std::string>& log, std::string& summary) {
    std::ostringstream bad, fields;
    for (const std::string& l : log)
        if (l.find("moved it aside") != std::string::npos || l.find("not readable") != std::string::npos)
            bad << "the store was damaged: " << l << "; ";
    const int serial = KeyStore::GetInt("killcheck0", 0);
    for (int k = 1; k < kCheckKeys; ++k)
        if (KeyStore::GetInt("killcheck" + std::to_string(k), 0) != serial)
            bad << "killcheck" << k << " holds " << KeyStore::GetInt("killcheck" + std::to_string(k), 0)
                << " beside " << serial << " (a save came back in part); ";
    Map* map = d.TheMap();
    if (!map) return "no map after the opening";
    for (size_t i = 0; i < map->farms.size(); ++i) {
        Farm* f = map->farms[i].get();
        if (!f || !f->tmpTexture) continue;
        const int status = f->Status();
        const int key = Level::GetFarmPaintedPixels(f->farm_id);
        fields << " f" << f->farm_id << ":" << status << "/" << f->paintedPixels;
        if (status < 0 || status > 4) {
            bad << "field " << f->farm_id << " has status " << status << "; ";
            continue;
        }
        if (status > 2) continue;  // nothing is painted on a sprayed or ready field
        // Ploughing and spraying paint the plough colour, sowing the seed colour.
        const BasicPainting* painter = BasicPainting::Find();
        const Color c = status == 1 ? (painter ? painter->seed : BasicPainting::kSeedColor)
                                    : (painter ? painter->plow : BasicPainting::kPlowColor);
        int shown = 0;
        for (const Color& px : f->tmpTexture->pixels()) shown += BasicPainting::SameColor(px, c) ? 1 : 0;
        if (f->paintedPixels != shown || key != shown || shown >= kCompletionMark)
            bad << "field " << f->farm_id << " status " << status << ": count " << f->paintedPixels << ", key " << key
                << ", picture shows " << shown << "; ";
    }
    summary = "serial " + std::to_string(serial) + fields.str();
    return bad.str();
}

// The child: never returns.
[[noreturn]] inline void Child(const fs::path& data, Mode mode, std::uint32_t seed, int fd) {
    Log::SetConsoleLevel(LogLevel::Error);
    std::vector<std::string> log;
    Log::SetCapture(&log);
    std::mt19937 rng(seed);
    HostOptions o;
    o.headless = true;
    o.dataDir = data;
    o.seed = seed;
    auto* host = new GameHost(o);  // never destroyed: the process is killed or _exits
    std::string why;
    if (!host->Start("Gameplay", &why)) {
        Say(fd, "stuck the gameplay scene: " + why);
        _exit(3);
    }
    Driver d(*host, fd);
    d.Seconds(2);
    std::string summary;
    std::string bad = CheckOpening(d, log, summary);
    Say(fd, bad.empty() ? "open ok " + summary : "open BAD " + bad);
    Log::SetCapture(nullptr);
    if (!bad.empty()) _exit(1);

    // The sprayer joins from the next opening on (owned, parked in the yard).
    if (Level::GetOwnedVehicle(kSprayer) != 1) {
        Level::SetOwnedVehicle(kSprayer, 1);
        Level::SetVehiclePos(kSprayer, 10, 0.5f, -60);
    }
    int serial = KeyStore::GetInt("killcheck0", 0);
    Farm* field = d.Field(0);
    if (!field) {
        Say(fd, "stuck no field 0");
        _exit(3);
    }
    const int startStatus = field->Status();
    Say(fd, "work");
    bool armed = false;
    int nextSave = std::uniform_int_distribution<int>(30, 240)(rng);
    int lastStatus = -1, frames = 0, idle = 0;
    // Work that paints nothing for a while (the route ended, the tractor
    // is stuck) starts again from the field's start.
    int lastPixels = -1, still = 0, restarts = 0;
    for (;;) {
        const int status = field->Status();
        if (field->paintedPixels == lastPixels && status <= 2) {
            if (++still > 40000) {  // 11 minutes: more than a whole loop of the field's route
                still = 0;
                if (++restarts > 2) {
                    Say(fd, "stuck field 0 paints nothing at status " + std::to_string(status) + " with " +
                                std::to_string(field->paintedPixels) + " pixels (tractor working " +
                                std::to_string(d.Probe("vehicle[0].working")) + ", auto " +
                                std::to_string(d.Probe("vehicle[0].auto_driving")) + ", " +
                                std::to_string(d.Probe("vehicle[0].speed_kmh")) + " km/h, up " +
                                std::to_string(d.Probe("vehicle[0].up")) + ", tows " + std::to_string(d.Towed()) + ")");
                    _exit(3);
                }
                // From the start of the route again, the machine hitched anew.
                if (restarts == 2) {
                    d.Cmd("press", {"BtnWork"});
                    d.Cmd("teleport", {"vehicle", "0", "5", "0.5", "-70", "90"});
                    d.Seconds(0.5f);
                    d.Cmd("press", {"BtnDetachMachinery"});
                    d.Seconds(1);
                }
                const int implement = status == 0 ? kPlough : status == 1 ? kSeeder : kSprayer;
                d.WorkWith(implement, true);
            }
        } else {
            still = restarts = 0;
            lastPixels = field->paintedPixels;
        }
        if (mode == Mode::Final && status != startStatus) {
            Say(fd, "finished " + std::to_string(status));
            delete host;  // a clean quit: the store and pictures written out
            _exit(0);
        }
        if (status != lastStatus || d.Probe("vehicle[0].working") != 1) {
            lastStatus = status;
            const int implement = status == 0 ? kPlough : status == 1 ? kSeeder : kSprayer;
            if (status >= 3 || (status == 2 && d.MachineIndex(kSprayer) < 0)) {
                d.HarvestAtOnce(*field);
            } else if (std::string no = d.WorkWith(implement); no.empty()) {
                idle = 0;
            } else if (++idle > 5) {
                Say(fd, "stuck cannot work field 0 at status " + std::to_string(status) + ": " + no);
                _exit(3);
            }
        }
        if (mode == Mode::AtCompletion && !armed && status <= 2 && field->paintedPixels >= kCompletionMark - 1500) {
            armed = true;
            const int us = std::uniform_int_distribution<int>(0, 4000)(rng);
            Say(fd, "armed");
            std::thread([us] {
                std::this_thread::sleep_for(std::chrono::microseconds(us));
                ::kill(::getpid(), SIGKILL);
            }).detach();
        }
        host->Frame();
        if (++frames >= nextSave) {
            d.Save(++serial);
            frames = 0;
            nextSave = std::uniform_int_distribution<int>(30, 240)(rng);
        }
    }
}

struct Figures {
    int rounds = 0;
    int randomKills = 0;
    int completionKills = 0;
    int openingKills = 0;  // kills while the game opened (before or after its check)
    int openingsChecked = 0;
    int disagreeing = 0;   // openings whose fields did not agree (or a save came back in part)
    int stuck = 0;         // children that could not work or did not finish
    int finished = 0;      // final rounds that completed a step
    int leftoversFound = 0;  // temporary files of writes cut short, found after the kills
    int leftoversKept = 0;   // of those, still there after the next opening
    int leftoversAtEnd = 0;  // temporary files after the final round's clean quit
    std::vector<std::string> problems;
};

// Reads what the child says until it has said `want` (or it died), within
// `timeoutMs`. Appends every line to `lines`.
inline bool ReadUntil(int fd, const std::string& want, int timeoutMs, std::vector<std::string>& lines,
                      std::string& buffer) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
            lines.push_back(buffer.substr(0, nl));
            buffer.erase(0, nl + 1);
            if (lines.back().rfind(want, 0) == 0) return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buf[512];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        buffer.append(buf, static_cast<size_t>(n));
    }
}

// The temporary files of writes cut short in the data folder: of a whole
// file (ground pictures, the store restored from a backup) and of a backup
// copy of the store.
inline std::vector<fs::path> Leftovers(const fs::path& data) {
    std::vector<fs::path> found;
    for (const fs::path& folder : {data, data / "persistent", data / "backups"}) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (SafeFolder::IsTemporaryName(name) || (name.front() == '.' && name.ends_with(".unfinished")))
                found.push_back(it->path());
        }
    }
    return found;
}

// One round on `data`; the child is killed by the parent (random moment),
// kills itself (completion) or finishes (final).
inline void Round(const fs::path& data, Mode mode, std::uint32_t seed, Figures& fig, std::mt19937& rng) {
    int fds[2];
    if (::pipe(fds) != 0) {
        fig.problems.push_back("no pipe");
        return;
    }
    // What the last kill left; the opening of this round clears it.
    const std::vector<fs::path> leftovers = Leftovers(data);
    fig.leftoversFound += static_cast<int>(leftovers.size());
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) {
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
        }
        Child(data, mode, seed, fds[1]);
    }
    ::close(fds[1]);
    ++fig.rounds;
    std::vector<std::string> lines;
    std::string buffer;
    const int openingMs = mode == Mode::AtOpening ? std::uniform_int_distribution<int>(0, 150)(rng) : 30000;
    bool opened = ReadUntil(fds[0], "open", openingMs, lines, buffer);
    if (opened) {
        for (const fs::path& p : leftovers) {
            std::error_code ec;
            if (fs::exists(fs::symlink_status(p, ec))) {
                ++fig.leftoversKept;
                fig.problems.push_back("round " + std::to_string(fig.rounds) + ": " + p.string() +
                                       " is still there after the opening");
            }
        }
        ++fig.openingsChecked;
        if (lines.back().rfind("open ok", 0) != 0) {
            ++fig.disagreeing;
            fig.problems.push_back("round " + std::to_string(fig.rounds) + ": " + lines.back());
        }
    }
    bool working = opened && mode != Mode::AtOpening && ReadUntil(fds[0], "work", 30000, lines, buffer);
    switch (mode) {
    case Mode::RandomMoment:
        if (working) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1'200'000)(rng)));
            ::kill(pid, SIGKILL);
        }
        break;
    case Mode::AtOpening: break;
    case Mode::AtCompletion:
    case Mode::Final:
        if (working) ReadUntil(fds[0], mode == Mode::Final ? "finished" : "armed", 120000, lines, buffer);
        break;
    }
    // Whatever it is doing now, it goes.
    if (mode != Mode::Final) {
        if (mode == Mode::AtCompletion) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // What is left in the pipe.
    char rest[512];
    for (ssize_t n; (n = ::read(fds[0], rest, sizeof rest)) > 0;) buffer.append(rest, static_cast<size_t>(n));
    for (size_t nl; (nl = buffer.find('\n')) != std::string::npos; buffer.erase(0, nl + 1))
        lines.push_back(buffer.substr(0, nl));
    ::close(fds[0]);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    bool armedSeen = false, finishedSeen = false;
    for (const std::string& l : lines) {
        armedSeen = armedSeen || l == "armed";
        finishedSeen = finishedSeen || l.rfind("finished", 0) == 0;
        if (l.rfind("stuck", 0) == 0) {
            ++fig.stuck;
            fig.problems.push_back("round " + std::to_string(fig.rounds) + ": " + l);
        }
    }
    if (mode == Mode::Final) {
        if (finishedSeen && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++fig.finished;
        else if (opened && lines.back().rfind("open ok", 0) == 0) {
            ++fig.stuck;
            fig.problems.push_back("final round: field 0 did not finish its step");
        }
    } else if (mode == Mode::AtOpening) {
        if (killed) ++fig.openingKills;
    } else if (killed && working) {
        if (mode == Mode::AtCompletion && armedSeen) ++fig.completionKills;
        else ++fig.randomKills;
    }
}

// `kills` rounds on a fresh data folder, about a third of them at step
// completions, then the final round; with `openingKills` that many more
// rounds, spread among them, are killed while the game opens.
inline Figures Run(const fs::path& data, int kills, std::uint32_t seed, int openingKills = 0) {
    Figures fig;
    std::mt19937 rng(seed);
    std::mt19937 openings(seed ^ 0x5eedu);
    for (int k = 0; k < kills; ++k) {
        Mode m = std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? Mode::AtCompletion : Mode::RandomMoment;
        Round(data, m, seed * 7919u + static_cast<std::uint32_t>(k), fig, rng);
        // As many as asked for, spread over the run.
        const int due = (k + 1) * openingKills / kills - k * openingKills / kills;
        for (int o = 0; o < due; ++o) Round(data, Mode::AtOpening, seed * 7919u + 104729u + static_cast<std::uint32_t>(k), fig, openings);
    }
    Round(data, Mode::Final, seed * 7919u + static_cast<std::uint32_t>(kills), fig, rng);
    fig.leftoversAtEnd = static_cast<int>(Leftovers(data).size());
    return fig;
}

} // namespace furrow::killtest
