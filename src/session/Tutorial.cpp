/*
 * Holds the tutorial's steps as a table and moves the saved step through it. Waiting matches an
 * event against the saved step, Advance shows the matching row and saves the step after it, and
 * MadeLast looks back for the row that led to the current one.
 */
#include "session/Tutorial.h"
#include "save/Level.h"
#include "session/Session.h"

namespace furrow {

namespace {

using E = TutorialEvent;
using T = TutorialTarget;

constexpr TutorialStep kSteps[] = {
    // step  made by               machine  panel  then the minimap points at
    {0, E::FirstPanelClosed, -1, -1, T::MachineAt3},
    {1, E::Hitched, 7, 1, T::Field0},
    {2, E::FieldEntered, -1, 2, T::None},
    {3, E::PloughingDone, -1, 3, T::MachineAt4},
    {4, E::Hitched, 10, 4, T::Field0},
    {5, E::SowingDone, -1, 5, T::None},
    {6, E::VehicleSwitched, -1, 6, T::LastMachine20},
    {7, E::Hitched, 20, 7, T::Field1},
    {8, E::CombineFull, -1, 8, T::LastMachine13},
    {9, E::Hitched, 13, 9, T::SecondVehicle},
    {10, E::CombineUnloaded, -1, 10, T::FirstSellPoint},
    {11, E::LoadSold, -1, 11, T::None},
};

} // namespace

std::span<const TutorialStep> Tutorial::Steps() { return kSteps; }

const TutorialStep* Tutorial::Waiting(TutorialEvent event, int machine_id) {
    const int step = Level::GetTutorial();
    // The step must match too, so an event that comes early or again is ignored: on step 1
    // hitching machine 7 matches, while hitching 10 gives null.
    for (const TutorialStep& s : kSteps)
        if (s.step == step && s.event == event && (s.machine_id < 0 || s.machine_id == machine_id)) return &s;
    return nullptr;
}

const TutorialStep* Tutorial::Advance(Session* session, TutorialEvent event, int machine_id) {
    const TutorialStep* s = Waiting(event, machine_id);
    if (!s) return nullptr;
    if (session) session->ShowTutorialStep(*s);
    // Saved after the showing, so the saved step is still the old one while the session handles
    // the row.
    Level::SetTutorial(s->next());
    return s;
}

bool Tutorial::NotBegun() { return Level::GetTutorial() == 0; }

const TutorialStep* Tutorial::MadeLast() {
    // Step 12 finds row 11; no row has a next() of 0, so step 0 gives null.
    const int step = Level::GetTutorial();
    for (const TutorialStep& s : kSteps)
        if (s.next() == step) return &s;
    return nullptr;
}

} // namespace furrow
