#pragma once
// The tutorial of the first game, as one table: each step (the key
// "tutorial", 0 to 12) waits for one event; when it comes the step is made:
// the tutorial panel of the step shows, saying what to do next, the minimap
// and the marker in the world point where the player goes next, and the key
// moves on by one. The step only grows.
//
// Panel k is shown as step k is made and tells what step k + 1 waits for;
// panel 0 (the welcome) is shown by the camera tour, panel 11 is the closing
// text shown with the first sale, and panel 12 is the first job, shown once
// the tour has handed the game over (the steering mode chosen).
#include <cstdint>
#include <span>

namespace furrow {

class Session;

enum class TutorialEvent : uint8_t {
    FirstPanelClosed,  // the player closed the first tutorial panel
    Hitched,           // a machine (of the step's id) was hitched
    FieldEntered,      // the driven vehicle entered a field
    PloughingDone,
    SowingDone,
    VehicleSwitched,   // the player drove another vehicle
    CombineFull,       // the combine's tank filled while it worked
    CombineUnloaded,   // the combine's grain went into the trailer (its tank
                       // empty or the trailer full)
    LoadSold,
};

// Where the minimap points once a step is made.
enum class TutorialTarget : uint8_t {
    None,
    MachineAt3,      // the machine at index 3 of the roster's machineries (the plough)
    Field0,          // the map's field 0
    Field1,
    MachineAt4,      // the machine at index 4 of the roster's machineries
    LastMachine20,   // the last machine with roster id 20 (the wheat header)
    LastMachine13,   // the last machine with roster id 13 (the grain trailer)
    SecondVehicle,   // the vehicle at index 1 of the roster's vehicles
    FirstSellPoint,  // the map's first sell point
};

struct TutorialStep {
    int step;             // the step waiting
    TutorialEvent event;  // what makes it
    int machine_id;       // for Hitched: the roster id hitched
    int panel;            // the tutorial panel shown; -1 none
    TutorialTarget target;
    int next() const { return step + 1; }
};

class Tutorial {
public:
    static constexpr int kLastStep = 12;
    // The panel of the first job: hitch the plough.
    static constexpr int kFirstJobPanel = 12;
    // Where the first job leads.
    static constexpr TutorialTarget kFirstJobTarget = TutorialTarget::MachineAt3;

    static std::span<const TutorialStep> Steps();
    // The row the saved step waits on when `event` (with a hitched machine's
    // id) comes, or null when this event does not make it.
    static const TutorialStep* Waiting(TutorialEvent event, int machine_id = -1);
    // Makes the saved step when `event` is what it waits for: the session (if
    // any) shows the step's panel and destination, and the key moves on.
    // The row made, or null.
    static const TutorialStep* Advance(Session* session, TutorialEvent event, int machine_id = -1);
    // The first game has not begun its tutorial (the camera tour is due).
    static bool NotBegun();
    // The row that made the saved step (what the player is doing now and
    // where it leads), or null on step 0.
    static const TutorialStep* MadeLast();
};

} // namespace furrow
