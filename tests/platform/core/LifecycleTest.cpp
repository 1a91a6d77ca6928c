/*
 * Drives an Engine by hand, one Tick per frame, and checks when behaviours get their callbacks,
 * how fixed steps follow scaled time, and when destroyed things really go. Recorder is the shared
 * probe: it writes callbacks with the frame number into a log owned by the test and counts the
 * per-frame ones. The log has to be declared before the engine, so that it is still there when the
 * engine's end fires the last callbacks. Time is static and shared by the tests, so those that
 * change it do so after building their engine.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// Records every callback with the frame it came in.
struct Recorder : Behaviour {
    // Not owned. While it is null Note drops what it is given, so callbacks that run inside
    // AddComponent leave no trace in tests that set the log afterwards.
    std::vector<std::string>* log = nullptr;
    std::string id;
    int fixed = 0, updates = 0, lates = 0;
    void Note(const char* what) { if (log) log->push_back(id + ":" + what + "@" + std::to_string(Time::frameCount)); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixed; }
    // Counts every call but logs the first alone, which keeps the expected logs short however many
    // frames a test runs.
    void Update() override { ++updates; if (updates == 1) Note("Update"); }
    void LateUpdate() override { ++lates; if (lates == 1) Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

} // namespace

TEST(Lifecycle, CallbacksComeInTheDocumentedOrder) {
    std::vector<std::string> log;  // outlives the engine, which still calls OnDestroy
    Engine engine;
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;  // Awake/OnEnable already ran inside AddComponent
    r->id = "a";
    engine.Tick(1.0f / 60);
    engine.Tick(1.0f / 60);
    Destroy(go);
    EXPECT_EQ(r->updates, 2);  // still alive until the end of the frame
    engine.Tick(1.0f / 60);
    // The second frame adds nothing, since Update and LateUpdate log once. Destroy is called after
    // frame 2, but the object goes at the end of the next Tick, hence @3.
    std::vector<std::string> want = {"a:Start@1", "a:Update@1", "a:LateUpdate@1", "a:OnDisable@3", "a:OnDestroy@3"};
    EXPECT_EQ(log, want);
}

TEST(Lifecycle, AwakeWaitsForActivationAndStartForEnabling) {
    std::vector<std::string> log;  // outlives the engine, which still calls OnDestroy
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    // Must come before the component is added: on an active object AddComponent would run Awake at
    // once.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    r->log = &log;
    r->id = "c";
    engine.Tick(0.016f);
    EXPECT_TRUE(log.empty()) << "an inactive object is not awakened";
    // Disabled before the activation, so that Awake and OnEnable, which otherwise come together,
    // can be told apart.
    r->SetEnabled(false);
    parent->SetActive(true);
    engine.Tick(0.016f);
    // Awake runs on activation even while the behaviour is disabled; Start waits for enabling.
    ASSERT_EQ(log, (std::vector<std::string>{"c:Awake@1"}));
    r->SetEnabled(true);
    engine.Tick(0.016f);
    // SetEnabled calls OnEnable on the spot, while the frame count is still 2; Start waits for the
    // pass of frame 3 and comes right before the first Update.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake@1", "c:OnEnable@2", "c:Start@3", "c:Update@3", "c:LateUpdate@3"}));
    parent->SetActive(false);
    // Deactivating the parent reaches the child's behaviour at once, without a Tick in between.
    EXPECT_EQ(log.back(), "c:OnDisable@3");
    int updates = r->updates;
    engine.Tick(0.016f);
    EXPECT_EQ(r->updates, updates) << "inactive behaviours get no Update";
}

TEST(Lifecycle, ObjectsCreatedDuringUpdateStartBeforeTheirFirstUpdate) {
    struct Spawner : Behaviour {
        Recorder* made = nullptr;
        std::vector<std::string>* log = nullptr;
        void Update() override {
            // Makes one object and no more, in the first Update, so the log holds a single spawned
            // recorder.
            if (made) return;
            made = GameObject::Create("spawned")->AddComponent<Recorder>();
            made->log = log;
            made->id = "s";
        }
    };
    std::vector<std::string> log;  // outlives the engine, which still calls OnDestroy
    Engine engine;
    auto* sp = GameObject::Create("spawner")->AddComponent<Spawner>();
    sp->log = &log;
    engine.Tick(0.016f);
    // The object was made during the Update pass of frame 1. It gets neither Update nor LateUpdate
    // in that frame, as its Start has not run yet.
    ASSERT_NE(sp->made, nullptr);
    EXPECT_EQ(sp->made->updates, 0) << "no Update before Start";
    EXPECT_EQ(sp->made->lates, 0);
    engine.Tick(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"s:Start@2", "s:Update@2", "s:LateUpdate@2"}));
}

// One row of the table. wantFixed is the scaled time that has passed divided by the step: 10
// frames of 0.04 s make 0.4 s, which holds 20 steps of 0.02 s.
struct FixedCase {
    float fixedDt, frameDt, timeScale;
    int frames;
    int wantFixed;
};

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSteps, AccumulateScaledTime) {
    const FixedCase& c = GetParam();
    Engine engine;
    // Set after the engine is built, because a new engine runs the static resets.
    Time::fixedDeltaTime = c.fixedDt;
    Time::timeScale = c.timeScale;
    auto* r = GameObject::Create("r")->AddComponent<Recorder>();
    for (int i = 0; i < c.frames; ++i) engine.Tick(c.frameDt);
    EXPECT_EQ(r->fixed, c.wantFixed);
    EXPECT_EQ(r->updates, c.frames) << "Update runs every frame whatever the time scale";
    // Sums of many small floats drift, so the clocks are compared with a tolerance. At half speed
    // 60 frames of 1/60 s give 0.5 s scaled and 1 s unscaled.
    EXPECT_NEAR(Time::time, c.frameDt * c.frames * c.timeScale, 1e-3);
    EXPECT_NEAR(Time::unscaledTime, c.frameDt * c.frames, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, FixedSteps, ::testing::Values(
    FixedCase{0.02f, 1.0f / 60, 1.0f, 60, 50},    // 50 Hz physics under 60 Hz frames
    FixedCase{0.02f, 0.04f, 1.0f, 10, 20},        // two steps in a slow frame
    FixedCase{0.025f, 1.0f / 60, 1.0f, 120, 80},  // 40 Hz
    FixedCase{0.02f, 1.0f / 60, 0.5f, 60, 25},    // half speed: half the steps
    FixedCase{0.02f, 1.0f / 60, 2.0f, 60, 100},   // double speed
    FixedCase{0.02f, 1.0f / 60, 0.0f, 60, 0}));   // paused: no fixed step at all

TEST(Lifecycle, PausedTimeKeepsDeltaZeroButUnscaledRuns) {
    Engine engine;
    Time::timeScale = 0;
    engine.Tick(0.1f);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
    // A paused frame still counts as a frame.
    EXPECT_EQ(Time::frameCount, 1);
}

TEST(Lifecycle, DisablingAComponentDuringUpdateStopsItsLaterCallbacks) {
    struct Disabler : Behaviour {
        Behaviour* target = nullptr;
        void Update() override { target->SetEnabled(false); }
    };
    Engine engine;
    // Made before the recorder on purpose: behaviours are visited in waking order, so the
    // disabler's Update comes first and the recorder misses its own turn in the same frame.
    auto* d = GameObject::Create("d")->AddComponent<Disabler>();
    auto* r = GameObject::Create("r")->AddComponent<Recorder>();
    d->target = r;
    engine.Tick(0.016f);
    EXPECT_EQ(r->updates, 0);
    EXPECT_EQ(r->lates, 0);
}

TEST(Lifecycle, DestroyingAParentTakesChildrenAndFiresEachOnDestroyOnce) {
    std::vector<std::string> log;  // outlives the engine, which still calls OnDestroy
    Engine engine;
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", p->transform());
    auto* rp = p->AddComponent<Recorder>();
    auto* rc = c->AddComponent<Recorder>();
    rp->log = rc->log = &log;
    rp->id = "p";
    rc->id = "c";
    Ref<GameObject> cref(c);
    // The child is queued by itself and again through its parent, and the parent twice. The counts
    // below show that this still gives one OnDestroy each.
    Destroy(c);
    Destroy(p);
    Destroy(p);
    engine.Tick(0.016f);
    EXPECT_FALSE(cref);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p:OnDestroy@1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:OnDestroy@1"), 1);
    EXPECT_EQ(engine.objects().size(), 0u);
    EXPECT_EQ(engine.behaviourCount(), 0u);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Engine engine;
    GameObject* go = GameObject::Create("go");
    auto* r = go->AddComponent<Recorder>();
    // After the Tick the raw pointer r dangles, so the check goes through the Ref, which reads
    // empty once its target is gone.
    Ref<Recorder> ref(r);
    Destroy(r);
    engine.Tick(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine.objects().size(), 1u);
}

TEST(WeakRefs, ReadEmptyOnlyAfterTheEndOfTheFrame) {
    Engine engine;
    GameObject* go = GameObject::Create("go");
    Ref<GameObject> ref(go);
    // The transform is destroyed along with its object, so a reference to it empties at the same
    // time.
    Ref<Transform> tref(go->transform());
    Destroy(go);
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    engine.Tick(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
}

TEST(StaticResets, RunForEveryNewEngine) {
    static int flag = 0;
    // A static local is initialised once, so the reset is registered a single time even if the
    // test is repeated in one process. The lambda needs no capture because flag is static too.
    static bool registered = Engine::AddStaticReset([] { flag = 0; });
    (void)registered;
    {
        Engine engine;
        flag = 7;
    }
    // The second engine is what clears the 7 left behind by the first.
    Engine engine;
    EXPECT_EQ(flag, 0);
}
