// Clips, the clip player and the state machine on small prefabs of an arm:
// the poses they write, their blends, their timing with the game's clock,
// and the load errors of bad clip and controller files.
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace furrow;

namespace {

constexpr float kDt = 1.0f / 60;

// Runs each test on fixture prefabs with an empty clip library. The library is cleared before and
// after because it is shared: a clip loaded by one test could otherwise answer a lookup by name in
// the next. The engine is a member, so it exists before SetUp runs and lasts until after TearDown.
class Anim : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(FURROW_TEST_DIR "/platform/anim/fixtures");
        ClipLibrary::Clear();
    }
    void TearDown() override {
        Resources::SetRoot(FURROW_ASSETS_DIR);
        ClipLibrary::Clear();
    }
    // Returns null when the prefab does not load. Otherwise it runs one frame, so the components
    // have started before the test touches them.
    GameObject* Make(const char* prefab) {
        GameObject* g = Instantiate(Resources::Load(prefab), Vector3::zero(), Quaternion::identity());
        if (g) engine.Tick(kDt);
        return g;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. 0.5 s divided by kDt may come out slightly under
        // 30, and plain truncation would then run 29 frames.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) engine.Tick(kDt);
    }
    static float Pitch(GameObject* arm) {
        // Euler angles are read as 0 to 360, so a pitch just below zero shows up near 360. Mapping
        // 359 to -1 lets the tests compare with a small tolerance around 0.
        float x = arm->transform()->Find("Elbow")->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    Engine engine;
};

} // namespace

// ------------------------------------------------------------------ clips

TEST(AnimClip, KeysRunStraightBetweenThemAndHoldOutside) {
    ClipCurve c;
    // The keys are unevenly spaced to show that the blend uses the time between neighbours: at 2,
    // half way from 1 to 3, y is half of 20. Times before the first key or after the last return
    // that key's value.
    c.keys = {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {3, {10, 20, 0}}};
    EXPECT_FLOAT_EQ(c.Evaluate(-1).x, 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f).x, 2.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(2).y, 10);
    EXPECT_FLOAT_EQ(c.Evaluate(9).y, 20);
}

TEST(AnimClip, WrapModesTable) {
    struct Case { WrapMode mode; float t; float expected; };
    for (Case k : {Case{WrapMode::Loop, 2.5f, 0.5f}, Case{WrapMode::Loop, -0.5f, 1.5f},
                   Case{WrapMode::PingPong, 2.5f, 1.5f}, Case{WrapMode::PingPong, 4.5f, 0.5f},
                   Case{WrapMode::Clamp, 7, 2}, Case{WrapMode::Once, -1, 0}}) {
        // The clip length is 2. Loop takes 2.5 to 0.5 and -0.5 to 1.5; PingPong runs back from the
        // end, so 2.5 gives 1.5, and its full period is 4, so 4.5 gives 0.5. Clamp and Once stop
        // at the ends, 7 at 2 and -1 at 0.
        EXPECT_FLOAT_EQ(AnimationClip::WrapTime(k.t, 2, k.mode), k.expected) << static_cast<int>(k.mode) << " " << k.t;
    }
}

TEST(AnimClip, BadClipsNameTheField) {
    struct Case { const char* doc; const char* mention; };
    // Each document has one fault, so the expected text can only come from that check. Key times
    // must lie within the clip and strictly increase: two keys at 0.5 are refused. A misspelt
    // field such as 'curvs' is an error too, not an empty clip.
    const Case cases[] = {
        {R"({"name":"a","length":1,"curves":[{"property":"localPosition","keys":[[0,[0,0,0]],[2,[1,1,1]]]}]})",
         "curves[0].keys[1]: time 2 is outside the clip"},
        {R"({"name":"a","length":1,"curves":[{"property":"localPosition","keys":[[0.5,[0,0,0]],[0.5,[1,1,1]]]}]})",
         "curves[0].keys[1]: time 0.5 does not come after"},
        {R"({"name":"a","length":1,"curves":[{"property":"colour","keys":[[0,[0,0,0]]]}]})", "curves[0].property"},
        {R"({"name":"a","length":-1,"curves":[]})", "length: -1 is out of range"},
        {R"({"name":"a","length":1,"wrap":"bounce","curves":[]})", "wrap:"},
        {R"({"name":"a","length":1,"curves":[{"property":"localScale","keys":[[0,[0,0]]]}]})", "curves[0].keys[0]: expected [time, [x, y, z]]"},
        {R"({"name":"a","length":1,"curvs":[]})", "unknown field 'curvs'"},
    };
    for (const Case& c : cases) {
        AnimationClip clip;
        std::string error;
        EXPECT_FALSE(AnimationClip::Parse(nlohmann::json::parse(c.doc), clip, error)) << c.doc;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
}

// ------------------------------------------------------------- clip player

TEST_F(Anim, APlayedClipTurnsItsObjectWithTheClockAndHoldsTheLastFrame) {
    GameObject* arm = Make("Prefabs/arm");
    ASSERT_NE(arm, nullptr);
    Animation* a = arm->GetComponent<Animation>();
    ASSERT_EQ(a->GetClipCount(), 3);
    EXPECT_FALSE(a->isPlaying()) << "playAutomatically is off";
    EXPECT_TRUE(a->Play("raise"));
    Run(0.5f);
    // The arm turns 90 degrees a second, so one frame is 1.5 degrees. That is the tolerance,
    // leaving room for a clip that starts a frame early or late.
    EXPECT_NEAR(Pitch(arm), 45, 1.5f);
    Run(1.0f);
    EXPECT_NEAR(Pitch(arm), 90, 0.01f) << "clamp holds the end";
    EXPECT_TRUE(a->IsPlaying("raise"));
    // Paused, nothing moves.
    a->Play("lower");
    // The engine still ticks, but scaled time stands still, so "lower" stays at its first pose of
    // 90 degrees. The scale is static and must return to 1 for the next half second to bring the
    // arm to 45.
    Time::timeScale = 0;
    Run(0.5f);
    EXPECT_NEAR(Pitch(arm), 90, 0.01f);
    Time::timeScale = 1;
    Run(0.5f);
    EXPECT_NEAR(Pitch(arm), 45, 1.5f);
    // A name that is not among the component's clips makes Play return false.
    EXPECT_FALSE(a->Play("wave"));
}

TEST_F(Anim, PlayStillHoldsTheFirstFrame) {
    GameObject* arm = Make("Prefabs/arm");
    Animation* a = arm->GetComponent<Animation>();
    // The pose is written inside the call, before another tick. The state is then enabled at full
    // weight with speed 0, so it keeps driving the arm while its time does not advance.
    ASSERT_TRUE(a->PlayStill("lower"));
    EXPECT_NEAR(Pitch(arm), 90, 0.01f) << "at once";
    Run(2);
    EXPECT_NEAR(Pitch(arm), 90, 0.01f);
    AnimationState* s = a->State("lower");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->speed, 0);
    EXPECT_EQ(s->weight, 1);
    EXPECT_TRUE(s->enabled);
}

TEST_F(Anim, ACrossFadeBlendsTheTwoPosesOverItsTime) {
    GameObject* arm = Make("Prefabs/arm");
    Animation* a = arm->GetComponent<Animation>();
    a->PlayStill("lower");  // 90 degrees up
    a->CrossFade("raise", 1.0f);
    // The state's speed is changed after CrossFade has started it. With both clips frozen, the
    // fade weights alone move the arm: half way through, 0.5 * 90 + 0.5 * 0 gives 45 degrees.
    a->State("raise")->speed = 0;  // "raise" holds its start: 0 degrees
    Run(0.5f);
    EXPECT_NEAR(Pitch(arm), 45, 2.0f) << "half way through the fade";
    EXPECT_NEAR(a->State("lower")->weight, 0.5f, 0.02f);
    // Together with the first half second this passes the end of the 1 s fade, where the outgoing
    // clip is stopped and not merely left at weight 0.
    Run(0.6f);
    EXPECT_NEAR(Pitch(arm), 0, 0.01f);
    EXPECT_FALSE(a->IsPlaying("lower")) << "faded out and stopped";
}

TEST_F(Anim, AClipPlayedOnceEndsAndItsObjectGoesBackToRest) {
    GameObject* arm = Make("Prefabs/arm");
    Animation* a = arm->GetComponent<Animation>();
    Transform* hand = arm->transform()->Find("Elbow/Hand");
    a->Play("nod");
    Run(0.25f);
    EXPECT_NEAR(hand->localScale().x, 2, 0.1f);
    // By 0.75 s the clip has run out. Unlike "raise", which holds its last frame, it lets go of
    // the hand, and the scale it drove returns from about 2 to 1.
    Run(0.5f);
    EXPECT_FALSE(a->IsPlaying("nod"));
    EXPECT_FLOAT_EQ(hand->localScale().x, 1);
    EXPECT_FLOAT_EQ(hand->localPosition().y, 1) << "what no clip drives keeps its place";
}

// ----------------------------------------------------------- state machine

TEST_F(Anim, ParametersMoveTheMachineFromStateToState) {
    GameObject* arm = Make("Prefabs/arm_machine");
    ASSERT_NE(arm, nullptr);
    Animator* m = arm->GetComponent<Animator>();
    EXPECT_EQ(m->currentState(), "Rest");
    EXPECT_TRUE(m->HasParameter("Up"));
    m->SetBool("Up", true);
    // Both conditions have to hold for the step from "Rest" to "Raise", so Up alone moves nothing
    // however long it is set.
    Run(0.3f);
    EXPECT_EQ(m->currentState(), "Rest") << "effort is still 0";
    m->SetFloat("effort", 1);
    // One frame is enough for the transition to start. currentState names the target from that
    // moment on, while IsInTransition tells that the blend is still going.
    Run(kDt);
    EXPECT_EQ(m->currentState(), "Raise");
    EXPECT_TRUE(m->IsInTransition());
    Run(2);
    EXPECT_FALSE(m->IsInTransition());
    EXPECT_NEAR(Pitch(arm), 90, 0.01f);
    m->SetBool("Up", false);
    // The extra frame is for the machine to notice that Up is false; the half second after it
    // takes the arm from 90 to 45 degrees.
    Run(0.5f + kDt);
    EXPECT_EQ(m->currentState(), "Lower");
    EXPECT_NEAR(Pitch(arm), 45, 2.0f);
    // Unknown names change nothing.
    m->SetBool("Nothing", true);
    // Setting an unknown parameter does not create it, so reading it back still gives false.
    EXPECT_FALSE(m->GetBool("Nothing"));
    EXPECT_FALSE(m->CrossFade("Nowhere", 0.1f));
}

TEST_F(Anim, ATriggerIsUsedUpAndAnExitTimeEndsALoopAtItsEnd) {
    GameObject* arm = Make("Prefabs/arm_machine");
    Animator* m = arm->GetComponent<Animator>();
    m->SetTrigger("Wave");
    Run(kDt * 2);
    EXPECT_EQ(m->currentState(), "Swing");
    EXPECT_FALSE(m->GetBool("Wave")) << "the trigger was used";
    // The loop has not come round after this second, so the machine must still be in "Swing". A
    // further 1.1 s carries it past the loop's end, where the exit time lets it go back.
    Run(1.0f);
    EXPECT_NEAR(arm->transform()->localPosition().z, 4, 0.2f);
    EXPECT_EQ(m->currentState(), "Swing");
    Run(1.1f);
    EXPECT_EQ(m->currentState(), "Rest") << "back once the loop came round";
}

TEST_F(Anim, CrossFadeByNameGoesStraightToAState) {
    GameObject* arm = Make("Prefabs/arm_machine");
    Animator* m = arm->GetComponent<Animator>();
    m->SetBool("Up", true);  // else "Raise" goes on to "Lower"
    // "effort" is not set here, so the normal transition out of "Rest" could not fire. CrossFade
    // by name goes past those conditions.
    ASSERT_TRUE(m->CrossFade("Raise", 0.1f));
    Run(1.2f);
    EXPECT_EQ(m->currentState(), "Raise");
    EXPECT_NEAR(Pitch(arm), 90, 0.01f);
    // Normalized time is 1 at the clip's end. A state that holds its last frame is not reset or
    // stopped there, so the value may go beyond 1.
    EXPECT_GE(m->currentNormalizedTime(), 1);
}

// ---------------------------------------------------------------- load errors

TEST_F(Anim, BadContentIsALoadErrorNamingTheFileAndTheField) {
    struct Case { const char* prefab; std::vector<const char*> mention; };
    const Case cases[] = {
        {"Prefabs/bad_time", {"bad_time.json", "clips[0]", "curves[0].keys[1]", "outside the clip"}},
        {"Prefabs/ghost", {"ghost.json", "clips[0]", "no object 'Shoulder'"}},
        {"Prefabs/missing_param", {"missing_param.json", "controller", "transitions[0].when[0]", "no parameter 'Up'"}},
        {"Prefabs/no_clip", {"no_clip.json", "clips[0]", "clip: no clip named 'wave'"}},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps one prefab's messages from satisfying the next one's
        // checks.
        LogCapture log;
        size_t before = engine.objects().size();
        EXPECT_EQ(Instantiate(Resources::Load(c.prefab), Vector3::zero(), Quaternion::identity()), nullptr) << c.prefab;
        // A failed load must leave no half-built objects behind, so the object count is the same
        // as before.
        EXPECT_EQ(engine.objects().size(), before);
        std::string all;
        for (auto& l : log.lines) all += l + "\n";
        for (const char* m : c.mention) EXPECT_NE(all.find(m), std::string::npos) << m << " in:\n" << all;
    }
}
