// The engine visits a behaviour only for the per-frame callbacks its class
// defines, in the order the behaviours woke, whatever comes live, goes away
// or is destroyed in the middle of a frame's pass; and a search by name finds
// what the scene holds without walking it.
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace furrow;

namespace {

std::vector<std::string>* gLog = nullptr;
void Note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// Only Start: a plant of a field.
struct StartOnly : Behaviour {
    int starts = 0;
    void Start() override { ++starts; }
};
// Every per-frame callback, each with a hook run inside it.
struct Ticker : Behaviour {
    std::string id;
    std::function<void()> onUpdate;
    void Start() override { Note(id + ":Start"); }
    void FixedUpdate() override { Note(id + ":Fixed"); }
    void Update() override {
        Note(id + ":Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note(id + ":Late"); }
};
// Takes Update from a parent class.
struct LateTicker : Ticker {
    void LateUpdate() override { Note(id + ":Late2"); }
};
// A callback hidden from the outside still runs.
class Hidden : public Behaviour {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};
FURROW_COMPONENT(StartOnly)
FURROW_COMPONENT(Ticker)

struct Logged {
    std::vector<std::string> log;
    Logged() { gLog = &log; }
    ~Logged() { gLog = nullptr; }
};

Ticker* MakeTicker(const std::string& id) {
    auto* t = GameObject::Create(id)->AddComponent<Ticker>();
    t->id = id;
    return t;
}

// One ticker per letter, woken in that order, and a frame run.
std::vector<Ticker*> Tickers(Engine& engine, const std::string& ids) {
    std::vector<Ticker*> out;
    for (char c : ids) out.push_back(MakeTicker(std::string(1, c)));
    engine.Tick(1.0f / 60);
    return out;
}

std::vector<std::string> Updates(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& s : log)
        if (s.find(":Update") != std::string::npos) out.push_back(s);
    return out;
}

} // namespace

TEST(FrameVisits, EachClassIsVisitedOnlyForTheCallbacksItDefines) {
    struct Case {
        const char* name;
        unsigned want;
        unsigned got;
    };
    const Case cases[] = {
        {"start only", 0u, FrameCallbacksOf<StartOnly>()},
        {"all three", kAllFrameCallbacks, FrameCallbacksOf<Ticker>()},
        {"inherited", kAllFrameCallbacks, FrameCallbacksOf<LateTicker>()},
        {"hidden update", kUpdateCallback, FrameCallbacksOf<Hidden>()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

    Engine engine;
    GameObject* go = GameObject::Create("plants");
    for (int i = 0; i < 100; ++i) go->AddComponent<StartOnly>();
    auto* hidden = go->AddComponent<Hidden>();
    // Made from a registered name, as a prefab makes them.
    Component* fromFile = go->AddComponent(ComponentRegistry::Create("StartOnly"));
    ASSERT_NE(fromFile, nullptr);
    engine.Tick(1.0f / 60);
    EXPECT_EQ(engine.frameVisits(kUpdateCallback), 1u) << "only the hidden Update is visited";
    EXPECT_EQ(engine.frameVisits(kLateUpdateCallback), 0u);
    EXPECT_EQ(engine.frameVisits(kFixedUpdateCallback), 0u);
    EXPECT_EQ(hidden->updates, 1);
    EXPECT_EQ(static_cast<StartOnly*>(fromFile)->starts, 1) << "Start still comes once before the first frame";

    // A behaviour made without its type known is visited for all three.
    go->AddComponent(std::unique_ptr<Component>(new StartOnly()));
    EXPECT_EQ(engine.frameVisits(kUpdateCallback), 2u);
    EXPECT_EQ(engine.frameVisits(kFixedUpdateCallback), 1u);
}

TEST(FrameVisits, OrderIsTheWakingOrderThroughDisablesAndReenables) {
    Logged l;
    Engine engine;
    auto t = Tickers(engine, "abc");
    Ticker *a = t[0], *b = t[1], *c = t[2];
    // They go away and come back in another order: each keeps its place.
    b->SetEnabled(false);
    c->SetEnabled(false);
    a->gameObject()->SetActive(false);
    engine.Tick(1.0f / 60);
    c->SetEnabled(true);
    b->SetEnabled(true);
    a->gameObject()->SetActive(true);
    l.log.clear();
    Time::fixedDeltaTime = 1.0f / 60;
    engine.Tick(1.0f / 60);
    std::vector<std::string> want = {"a:Fixed", "b:Fixed", "c:Fixed", "a:Update", "b:Update",
                                     "c:Update", "a:Late", "b:Late", "c:Late"};
    EXPECT_EQ(l.log, want);
    EXPECT_EQ(engine.frameVisits(kUpdateCallback), 3u);
}

// Changes in the middle of a pass act as they did when the engine walked all
// behaviours: one disabled before its turn misses it, one enabled behind the
// pass's place waits for the next frame, one enabled ahead of it is visited,
// and the one running may disable itself, or destroy another, without
// anyone being skipped or visited twice.
TEST(FrameVisits, ChangesInTheMiddleOfAPassSkipNoneAndRepeatNone) {
    Logged l;
    Engine engine;
    auto t = Tickers(engine, "abcde");
    Ticker *a = t[0], *b = t[1], *c = t[2], *d = t[3], *e = t[4];
    a->SetEnabled(false);
    e->SetEnabled(false);
    b->onUpdate = [&] {
        b->SetEnabled(false);  // itself
        c->SetEnabled(false);  // the next one
        a->SetEnabled(true);   // behind: next frame
        e->SetEnabled(true);   // ahead: this frame
    };
    l.log.clear();
    engine.Tick(1.0f / 60);
    std::vector<std::string> want = {"b:Update", "d:Update", "e:Update"};
    EXPECT_EQ(Updates(l.log), want);

    // Destroyed at once in the middle of the pass: one ahead of the pass's
    // place is not visited, one behind it shifts nobody out of their turn.
    b->onUpdate = [&] { engine.DestroyImmediate(c->gameObject()); };
    d->onUpdate = [&] { engine.DestroyImmediate(a->gameObject()); };
    c->SetEnabled(true);
    b->SetEnabled(true);
    l.log.clear();
    engine.Tick(1.0f / 60);
    want = {"a:Update", "b:Update", "d:Update", "e:Update"};
    EXPECT_EQ(Updates(l.log), want);
    EXPECT_EQ(engine.frameVisits(kUpdateCallback), 3u);
}

TEST(FrameVisits, AnObjectMadeInAnUpdateStartsBeforeItsFirstUpdateNextFrame) {
    Logged l;
    Engine engine;
    Ticker* a = MakeTicker("a");
    Ticker* made = nullptr;
    a->onUpdate = [&] {
        if (!made) made = MakeTicker("new");
    };
    Time::fixedDeltaTime = 0;  // no fixed steps
    engine.Tick(1.0f / 60);
    engine.Tick(1.0f / 60);
    std::vector<std::string> want = {"a:Start", "a:Update", "a:Late", "new:Start", "a:Update", "new:Update",
                                     "a:Late",  "new:Late"};
    EXPECT_EQ(l.log, want);
}

TEST(FindByName, FindsActiveObjectsByNameAndPathAfterRenamesAndDestroys) {
    Engine engine;
    GameObject* first = GameObject::Create("Marker");
    GameObject* second = GameObject::Create("Marker");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    for (int i = 0; i < 1000; ++i) GameObject::Create("plant");

    EXPECT_EQ(GameObject::Find("Root/Child"), child);
    GameObject* found = GameObject::Find("Marker");
    ASSERT_TRUE(found == first || found == second);
    found->SetActive(false);
    EXPECT_EQ(GameObject::Find("Marker"), found == first ? second : first) << "an inactive one is passed over";
    found->SetActive(true);

    first->SetName("gps_player2");
    EXPECT_EQ(GameObject::Find("gps_player2"), first);
    EXPECT_EQ(GameObject::Find("Marker"), second);
    engine.DestroyImmediate(second);
    EXPECT_EQ(GameObject::Find("Marker"), nullptr);
    EXPECT_EQ(GameObject::Find("Nothing"), nullptr);
    root->SetName("Other");
    EXPECT_EQ(GameObject::Find("Root/Child"), nullptr);
    EXPECT_EQ(GameObject::Find("Other/Child"), child);
    Destroy(first);
    engine.Tick(0.016f);
    EXPECT_EQ(GameObject::Find("gps_player2"), nullptr);
}
