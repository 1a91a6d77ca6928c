#include "FakeSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Localization.h"
#include "save/Level.h"
#include "session/Tutorial.h"
#include <gtest/gtest.h>

using namespace furrow;
using furrow::test::FakeSession;

namespace {

struct TutorialTest : ::testing::Test {
    std::unique_ptr<Engine> engine;
    FakeSession* session = nullptr;
    void SetUp() override {
        KeyStore::ResetInMemory();
        engine = std::make_unique<Engine>();
        session = GameObject::Create("Session")->AddComponent<FakeSession>();
    }
};

constexpr TutorialEvent kEvents[] = {
    TutorialEvent::FirstPanelClosed, TutorialEvent::Hitched,         TutorialEvent::FieldEntered,
    TutorialEvent::PloughingDone,    TutorialEvent::SowingDone,      TutorialEvent::VehicleSwitched,
    TutorialEvent::CombineFull,      TutorialEvent::CombineUnloaded, TutorialEvent::LoadSold,
};
constexpr int kMachineIds[] = {-1, 7, 10, 13, 20};

} // namespace

// Each step from 0 to 11 waits for exactly one event (and, for a hitching,
// one machine); it shows the panel of its own number from 1 to 11 (11 the
// closing text) and none at 0, where the welcome panel has just closed.
TEST_F(TutorialTest, EveryStepWaitsForOneEventAndShowsItsOwnPanel) {
    int expected = 0;
    for (const TutorialStep& s : Tutorial::Steps()) {
        EXPECT_EQ(s.step, expected);
        EXPECT_EQ(s.next(), expected + 1);
        EXPECT_EQ(s.panel, s.step >= 1 ? s.step : -1) << s.step;
        EXPECT_EQ(s.machine_id >= 0, s.event == TutorialEvent::Hitched) << s.step;
        ++expected;
    }
    EXPECT_EQ(expected, Tutorial::kLastStep);
}

// At every step, of all events and hitched machines only the step's own
// makes it: the session shows that row and the key moves on by one;
// anything else leaves the step and the session alone.
TEST_F(TutorialTest, OnlyTheAwaitedEventMakesAStep) {
    for (int step = 0; step <= Tutorial::kLastStep; ++step) {
        for (TutorialEvent e : kEvents) {
            for (int id : kMachineIds) {
                Level::SetTutorial(step);
                session->steps.clear();
                const TutorialStep* made = Tutorial::Advance(session, e, id);
                const TutorialStep* row = step < Tutorial::kLastStep ? &Tutorial::Steps()[static_cast<size_t>(step)] : nullptr;
                bool awaited = row && row->event == e && (row->machine_id < 0 || row->machine_id == id);
                SCOPED_TRACE(testing::Message() << "step " << step << " event " << static_cast<int>(e) << " id " << id);
                if (awaited) {
                    EXPECT_EQ(made, row);
                    EXPECT_EQ(Level::GetTutorial(), step + 1);
                    ASSERT_EQ(session->steps.size(), 1u);
                    EXPECT_EQ(session->steps[0], row);
                } else {
                    EXPECT_EQ(made, nullptr);
                    EXPECT_EQ(Level::GetTutorial(), step) << "the step never moves back or skips";
                    EXPECT_TRUE(session->steps.empty());
                }
            }
        }
    }
}

// The hitching steps name their machine: the plough, the seeder, the wheat
// header and the grain trailer, in that order.
TEST_F(TutorialTest, HitchingStepsWaitForTheirMachine) {
    struct Case { int step, id; TutorialTarget target; };
    const Case cases[] = {
        {1, 7, TutorialTarget::Field0},
        {4, 10, TutorialTarget::Field0},
        {7, 20, TutorialTarget::Field1},
        {9, 13, TutorialTarget::SecondVehicle},
    };
    for (const Case& c : cases) {
        Level::SetTutorial(c.step);
        const TutorialStep* s = Tutorial::Advance(session, TutorialEvent::Hitched, c.id);
        ASSERT_NE(s, nullptr) << c.step;
        EXPECT_EQ(s->target, c.target) << c.step;
        EXPECT_EQ(Level::GetTutorial(), c.step + 1);
    }
}

// Without a controller (a machine hitched in an empty scene) the step is
// still made: only the panel and the destination are left out.
TEST_F(TutorialTest, AStepIsMadeWithoutASession) {
    Level::SetTutorial(2);
    EXPECT_NE(Tutorial::Advance(nullptr, TutorialEvent::FieldEntered), nullptr);
    EXPECT_EQ(Level::GetTutorial(), 3);
    EXPECT_FALSE(Tutorial::NotBegun());
    Level::SetTutorial(0);
    EXPECT_TRUE(Tutorial::NotBegun());
}

// The row that made the saved step: none at 0, the step's own row after.
TEST_F(TutorialTest, TheRowThatMadeTheStepIsKnown) {
    Level::SetTutorial(0);
    EXPECT_EQ(Tutorial::MadeLast(), nullptr);
    for (int step = 1; step <= Tutorial::kLastStep; ++step) {
        Level::SetTutorial(step);
        const TutorialStep* made = Tutorial::MadeLast();
        ASSERT_NE(made, nullptr) << step;
        EXPECT_EQ(made->next(), step);
    }
}

// Each panel tells what the step after it waits for, in every language: the
// welcome and the first job the plough, the panel of a hitching the field,
// the field's the work, and so on to the sale and the closing text.
TEST_F(TutorialTest, EachPanelSaysWhatComesNext) {
    struct Case { int panel; const char* word; };
    const Case cases[] = {
        {0, "plough"}, {Tutorial::kFirstJobPanel, "Reverse"}, {1, "field"},  {2, "Work"},
        {3, "seeder"}, {4, "seed"},    {5, "Next vehicle"}, {6, "header"}, {7, "Work"},
        {8, "trailer"}, {9, "spout"},  {10, "sell point"},  {11, "sold"},
    };
    for (const Case& c : cases) {
        const std::string key = "hud_tutorial_" + std::to_string(c.panel);
        const std::string english(Localization::GetIn("English", key));
        EXPECT_NE(english.find(c.word), std::string::npos) << key << ": " << english;
        for (const std::string& lang : Localization::languages()) {
            EXPECT_TRUE(Localization::Has(lang, key)) << lang << " " << key;
            if (lang != "English") EXPECT_NE(Localization::GetIn(lang, key), english) << lang << " " << key;
        }
    }
    EXPECT_EQ(Tutorial::kFirstJobTarget, TutorialTarget::MachineAt3);
    EXPECT_EQ(Tutorial::Steps()[0].target, Tutorial::kFirstJobTarget) << "closing the welcome leads to the plough too";
}
