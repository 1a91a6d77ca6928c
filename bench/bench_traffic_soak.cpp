// The road traffic over a long game, headless at quality tier 3: the game
// opens on map 0 and the driven vehicle (so the main camera that the traffic
// centres on) is carried round the map at about 15 m/s over the ring, the
// main roads, the spurs and the village. Every game minute the program checks
// that the spawners' counts equal the objects out of the pool "Traffic",
// that no two participants have touched, that none stands still while
// nothing holds it, that none is overdue past its despawn distance, that the
// pool never ran dry, and (after the first 10 minutes) that the process's
// memory does not grow.
//
//     build/default/bench/bench_traffic_soak [--minutes 120] [--seed N]
//
// Prints one line a minute and a summary; exits 1 when a check failed. Not
// part of the test suite (a short run of the same is tests/scenarios/
// traffic_soak_short.txt).
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/SpawnPool.h"
#include "platform/store/KeyStore.h"
#include "session/Session.h"
#include "traffic/AI_Traffic.h"
#include "traffic/AI_TrafficBikes.h"
#include "traffic/AI_TrafficHumans.h"
#include "traffic/CaleFerata.h"
#include "traffic/CedeazaTrecerea.h"
#include "traffic/Semafor.h"
#include "traffic/Tram.h"
#include "traffic/TrecerePietoni.h"
#include "traffic/TrafficParticipant.h"
#include "traffic/TrafficPool.h"
#include "vehicles/Vehicle.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace furrow;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The tour: corners of a route over the roads (x, z), flown round and round
// 25 m up (the vehicle is made kinematic, so it meets nothing on its way).
const std::vector<Vector3> kTour = {
    {-100, 0, -40},  {-100, 0, -600}, {300, 0, -600}, {300, 0, -900}, {300, 0, -600}, {600, 0, -600},
    {600, 0, 120},   {-100, 0, 120},  {-100, 0, 250}, {-300, 0, 250}, {-500, 0, 250}, {-300, 0, 250},
    {-300, 0, 600},  {-600, 0, 600},  {-600, 0, -60}, {-430, 0, -60}, {-600, 0, -60}, {-600, 0, -600},
    {-100, 0, -600}, {-100, 0, 120},  {-300, 0, 120}, {-300, 0, 50},  {-300, 0, 120}, {280, 0, 120},
    {280, 0, 230},   {280, 0, 120},   {600, 0, 120},  {600, 0, 600},  {-100, 0, 600}, {-100, 0, -40},
};
constexpr float kFlyHeight = 25;

long ResidentKiB() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

struct Census {
    int cars = 0, bikes = 0, humans = 0, out = 0, misses = 0, stuck = 0, beyond = 0;
    float longestStand = 0;  // seconds, held or not
    int total() const { return cars + bikes + humans; }
};

// A participant held this long is held for good: the longest a light, the
// level crossing or the give-way should keep one is well under it.
constexpr float kHeldTooLong = 180;

template <class T>
T* Named(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}

// The map's regulators and what the program watches of them over a minute.
struct Regulators {
    Semafor* village = Named<Semafor>("Village");
    Semafor* tramLights = Named<Semafor>("TramCrossing");
    CedeazaTrecerea* giveWay = Named<CedeazaTrecerea>("GiveWay0");
    TrecerePietoni* walker = Named<TrecerePietoni>("PedestrianCrossing");
    CaleFerata* crossing = Named<CaleFerata>("Crossing0");
    Tram* tram = Named<Tram>("Tram");
    bool found() const { return village && tramLights && giveWay && walker && crossing && tram; }

    // Counted over the current minute.
    int lightTurns = 0, giveWayBusy = 0;
    float walked = 0;
    int lastVillage = -1, lastTram = -1;
    bool lastBusy = false;
    Vector3 lastWalker{};

    Vector3 WalkerAt() const {
        GameObject* h = walker->human.get();
        return h ? h->transform()->position() : Vector3{};
    }
    void Start() {
        lastVillage = village->semOn;
        lastTram = tramLights->semOn;
        lastWalker = WalkerAt();
    }
    // Each frame.
    void Look() {
        if (village->semOn != lastVillage) ++lightTurns;
        if (tramLights->semOn != lastTram) ++lightTurns;
        lastVillage = village->semOn;
        lastTram = tramLights->semOn;
        if (giveWay->isBusy && !lastBusy) ++giveWayBusy;
        lastBusy = giveWay->isBusy;
        Vector3 at = WalkerAt();
        walked += Vector3::Distance(at, lastWalker);
        lastWalker = at;
    }
    void NewMinute() {
        lightTurns = giveWayBusy = 0;
        walked = 0;
    }
};

Census Count() {
    Census c;
    auto* cars = GameObject::Find("AI_Traffic");
    auto* bikes = GameObject::Find("AI_TrafficBike");
    auto* humans = GameObject::Find("AI_TrafficHumans");
    if (cars) c.cars = cars->GetComponent<AI_Traffic>()->totalCars;
    if (bikes) c.bikes = bikes->GetComponent<AI_TrafficBikes>()->totalBikes;
    if (humans) c.humans = humans->GetComponent<AI_TrafficHumans>()->totalHumans;
    if (SpawnPool* pool = traffic::Pool()) {
        c.out = pool->Out();
        c.misses = pool->Misses();
    }
    const float now = Time::time;
    traffic::ForEachOut<TrafficParticipant>([&](TrafficParticipant& p) {
        if (!p.go) return;
        if (p.StillFor(now) > 60 || p.StandingFor(now) > kHeldTooLong) ++c.stuck;
        if (p.BeyondFor(now) > 3.05f) ++c.beyond;
        c.longestStand = std::max(c.longestStand, p.StandingFor(now));
    });
    return c;
}

} // namespace

int main(int argc, char** argv) {
    int minutes = 120;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--minutes")) minutes = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    Random::Seed(seed);
    Engine engine;
    KeyStore::ResetInMemory();
    KeyStore::SetInt("tutorial", 12);
    KeyStore::SetInt("devicerange", 3);
    if (!engine.LoadScene("Gameplay")) {
        std::fprintf(stderr, "no gameplay scene\n");
        return 2;
    }
    for (int i = 0; i < 600 && !Session::global_go; ++i) engine.Tick(kDt);
    Session* main = Session::Current();
    Vehicle* driven = main ? main->CurrentVehicle() : nullptr;
    if (!driven) {
        std::fprintf(stderr, "the game did not open\n");
        return 2;
    }

    Regulators regs;
    if (!regs.found()) {
        std::fprintf(stderr, "a regulator is missing from the map\n");
        return 2;
    }
    regs.Start();
    if (Rigidbody* rb = driven->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
    size_t leg = 0;
    float along = 0;
    const float speed = 15;
    int failures = 0;
    long rss10 = -1, rssMax = 0;
    auto wall0 = std::chrono::steady_clock::now();
    std::printf("minute cars bikes humans out collisions stuck beyond misses longest_stand_s light_turns "
                "giveway_busy walker_m tram_laps trains train_touches tram_touches rss_MiB wall_s\n");
    int trainsAt5MinutesAgo[5] = {0, 0, 0, 0, 0};
    int lapsAt5MinutesAgo[5] = {0, 0, 0, 0, 0};
    float longestStand = 0;
    for (int minute = 1; minute <= minutes; ++minute) {
        auto w0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 3600; ++f) {
            // Every half second the vehicle moves on along the tour.
            if (f % 30 == 0) {
                Vector3 a = kTour[leg], b = kTour[(leg + 1) % kTour.size()];
                float len = Vector3::Distance(a, b);
                along += speed * 0.5f;
                while (along > len) {
                    along -= len;
                    leg = (leg + 1) % kTour.size();
                    a = kTour[leg];
                    b = kTour[(leg + 1) % kTour.size()];
                    len = Vector3::Distance(a, b);
                }
                Vector3 d = (b - a) / len;
                Vector3 at = a + d * along + Vector3(0, kFlyHeight, 0);
                driven->transform()->SetPositionAndRotation(at, Quaternion::LookRotation(d));
            }
            engine.Tick(kDt);
            regs.Look();
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        Census c = Count();
        int touches = TrafficParticipant::Collisions();
        long rss = ResidentKiB();
        if (minute == 10) rss10 = rss;
        if (minute > 10) rssMax = std::max(rssMax, rss);
        const int trains = regs.crossing->TrainsPassed(), laps = regs.tram->Laps();
        const int trainTouches = TrafficParticipant::TrainTouches(), tramTouches = regs.tram->Touches();
        // Still at work: the lights turned, the walker walked; after five
        // minutes a train and a lap within the last five.
        const int slot = minute % 5;
        bool idle = regs.lightTurns == 0 || regs.walked < 1 ||
                    (minute > 5 && (trains == trainsAt5MinutesAgo[slot] || laps == lapsAt5MinutesAgo[slot]));
        trainsAt5MinutesAgo[slot] = trains;
        lapsAt5MinutesAgo[slot] = laps;
        longestStand = std::max(longestStand, c.longestStand);
        bool bad = c.total() != c.out || touches != 0 || c.stuck != 0 || c.beyond != 0 || c.misses != 0 ||
                   trainTouches != 0 || tramTouches != 0 || regs.tram->Straying() > 0.5f || idle;
        if (bad) ++failures;
        std::printf("%6d %4d %5d %6d %3d %10d %5d %6d %6d %15.1f %11d %12d %8.0f %9d %6d %13d %12d %7.1f %6.2f%s\n",
                    minute, c.cars, c.bikes, c.humans, c.out, touches, c.stuck, c.beyond, c.misses, c.longestStand,
                    regs.lightTurns, regs.giveWayBusy, regs.walked, laps, trains, trainTouches, tramTouches,
                    rss / 1024.0, wall, bad ? "  <- FAIL" : "");
        regs.NewMinute();
        std::fflush(stdout);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    long growth = rss10 >= 0 && rssMax > 0 ? rssMax - rss10 : 0;
    std::printf("summary: %d game minutes in %.0f s of wall time (%.2f ms a frame); failed minutes %d; "
                "memory after minute 10: %.1f MiB, at most %.1f MiB later (+%ld KiB); %d trains, %d tram laps, "
                "longest stand %.0f s\n",
                minutes, wall, wall * 1000.0 / (minutes * 3600.0), failures, rss10 / 1024.0, rssMax / 1024.0, growth,
                regs.crossing->TrainsPassed(), regs.tram->Laps(), longestStand);
    bool memoryGrew = minutes > 20 && growth > 2048;
    if (memoryGrew) std::printf("memory grew by more than 2 MiB after minute 10\n");
    return failures == 0 && !memoryGrew ? 0 : 1;
}
