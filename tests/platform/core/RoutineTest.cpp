/*
 * Checks coroutine routines against the frame clock: when each kind of wait resumes, how one
 * routine waits for another, and what ends a routine early. Runner's routines push the current
 * frame number into marks, so a test reads off the frames in which the code ran. StartRoutine runs
 * the body up to its first wait at once, which is why marks begin with frame 0, before any Tick.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include <gtest/gtest.h>

using namespace furrow;

namespace {
struct Runner : Behaviour {
    std::vector<int> marks;
    bool flag = false;
    Routine Steps() {
        marks.push_back(Time::frameCount);  // runs at once, inside StartRoutine
        co_await NextFrame{};
        marks.push_back(Time::frameCount);
        co_await WaitSeconds{0.5f};
        marks.push_back(Time::frameCount);
        // The predicate reads flag through this each time it is asked, so the test can release the
        // routine by setting the field.
        co_await WaitUntil{[this] { return flag; }};
        marks.push_back(Time::frameCount);
    }
    Routine Child() {
        co_await NextFrame{};
        co_await NextFrame{};
        // The 100 here and the 200 in Parent show which routine left the mark as well as the
        // frame.
        marks.push_back(100 + Time::frameCount);
    }
    Routine Parent() {
        co_await Child();
        marks.push_back(200 + Time::frameCount);
    }
    Routine Forever() {
        for (;;) {
            marks.push_back(Time::frameCount);
            co_await NextFrame{};
        }
    }
};
} // namespace

TEST(Routines, WaitsResumeOnTheRightFrames) {
    Engine engine;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Steps());
    ASSERT_EQ(r->marks, (std::vector<int>{0}));
    engine.Tick(0.1f);  // frame 1: next frame
    EXPECT_EQ(r->marks.back(), 1);
    for (int i = 0; i < 4; ++i) engine.Tick(0.1f);  // t = 0.5: not yet past 0.1 + 0.5
    EXPECT_EQ(r->marks.size(), 2u);
    engine.Tick(0.1f);  // frame 6, t = 0.6
    EXPECT_EQ(r->marks.back(), 6);
    // The flag is still false in frame 7, so no fourth mark appears; setting it lets frame 8
    // through.
    engine.Tick(0.1f);
    EXPECT_EQ(r->marks.size(), 3u);
    r->flag = true;
    engine.Tick(0.1f);
    EXPECT_EQ(r->marks.back(), 8);
    engine.Tick(0.1f);
    EXPECT_EQ(engine.routineCount(), 0u) << "a finished routine is gone";
}

TEST(Routines, WaitSecondsFreezesWhileTimeScaleIsZero) {
    Engine engine;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Steps());
    engine.Tick(0.1f);
    Time::timeScale = 0;
    for (int i = 0; i < 100; ++i) engine.Tick(0.1f);
    EXPECT_EQ(r->marks.size(), 2u) << "scaled time stood still";
    Time::timeScale = 1;
    // The wait began at 0.1 s and is due at 0.6 s. Five ticks reach that point and the sixth
    // leaves room for rounding.
    for (int i = 0; i < 6; ++i) engine.Tick(0.1f);
    EXPECT_EQ(r->marks.size(), 3u);
}

TEST(Routines, AwaitingARoutineWaitsForItsEnd) {
    Engine engine;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Parent());
    for (int i = 0; i < 4; ++i) engine.Tick(0.016f);
    // The child waits out frames 1 and 2 and ends in frame 2. The parent goes on in frame 3, not
    // in the frame its child ended.
    EXPECT_EQ(r->marks, (std::vector<int>{102, 203}));
}

TEST(Routines, EndWithTheirBehaviourOrItsObjectsDeactivation) {
    Engine engine;
    auto* a = GameObject::Create("a")->AddComponent<Runner>();
    auto* b = GameObject::Create("b")->AddComponent<Runner>();
    auto* c = GameObject::Create("c")->AddComponent<Runner>();
    a->StartRoutine(a->Forever());
    b->StartRoutine(b->Forever());
    c->StartRoutine(c->Forever());
    engine.Tick(0.016f);
    Destroy(a->gameObject());
    b->gameObject()->SetActive(false);
    c->SetEnabled(false);  // disabling the behaviour alone does not stop its routines
    engine.Tick(0.016f);
    engine.Tick(0.016f);
    // Frame 0 comes from StartRoutine and frame 1 from the first Tick; nothing follows the
    // deactivation.
    EXPECT_EQ(b->marks, (std::vector<int>{0, 1}));
    EXPECT_EQ(c->marks.back(), 3);
    b->gameObject()->SetActive(true);
    engine.Tick(0.016f);
    EXPECT_EQ(b->marks.size(), 2u) << "reactivating does not bring a stopped routine back";
    // The one left is c's: a's went with its object and b's with the deactivation.
    EXPECT_EQ(engine.routineCount(), 1u);
}

TEST(Routines, StopRoutineFromInsideItselfIsSafe) {
    struct SelfStop : Behaviour {
        RoutineHandle h;
        int runs = 0;
        Routine Loop() {
            for (;;) {
                ++runs;
                // Called while this very routine is running. The body carries on to its next
                // co_await and is not resumed after that, so runs stays at 3 through the remaining
                // ticks.
                if (runs == 3) StopAllRoutines();
                co_await NextFrame{};
            }
        }
    };
    Engine engine;
    auto* s = GameObject::Create("s")->AddComponent<SelfStop>();
    s->h = s->StartRoutine(s->Loop());
    for (int i = 0; i < 5; ++i) engine.Tick(0.016f);
    EXPECT_EQ(s->runs, 3);
    EXPECT_EQ(engine.routineCount(), 0u);
}
