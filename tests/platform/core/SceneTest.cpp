/*
 * Loads scenes and prefabs from the test's own fixture folder and checks the objects, fields and
 * references that come out, and that a bad file is refused whole with a message naming the place.
 * TestProbe stands in for a game component: Configure reads one field of each kind, and Awake
 * counts wake-ups in a static counter. The Scenes fixture points Resources at the fixtures, clears
 * that counter and gives each test a new engine. BadScenes reuses it to run one test body over
 * tables of broken files.
 */
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include <gtest/gtest.h>

using namespace furrow;

namespace {
struct TestProbe : Behaviour {
    // Shared by all probes, so it also counts those in objects the test holds no pointer to. SetUp
    // has to clear it, or counts would carry over between tests.
    static inline int awakes = 0;
    float speed = 1;
    int count = 0;
    std::string label;
    Ref<GameObject> target;
    Ref<TestProbe> peer;
    std::vector<Ref<GameObject>> points;
    Color tint;
    Vector3 offset;
    bool targetSeenInAwake = false;
    // The names must match the keys in the fixture files. A key that no Read asks for is reported
    // as an unknown field, as the BadField case expects for 'spede'.
    void Configure(Config& c) override {
        c.Read("speed", speed);
        c.Read("count", count);
        c.Read("label", label);
        c.Read("target", target);
        c.Read("peer", peer);
        c.Read("points", points);
        c.Read("tint", tint);
        c.Read("offset", offset);
    }
    void Awake() override {
        ++awakes;
        // Taken down during Awake because a check after the load could not tell whether the
        // reference was there in time.
        targetSeenInAwake = static_cast<bool>(target);
    }
};
// Registers the type under its name, which is how a scene file can ask for it.
FURROW_COMPONENT(TestProbe)

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(FURROW_TEST_DIR "/platform/core/fixtures");
        TestProbe::awakes = 0;
    }
    // The root is global, so it goes back to the real assets for the tests that run after this
    // one.
    void TearDown() override { Resources::SetRoot(FURROW_ASSETS_DIR); }
    Engine engine;
};
} // namespace

TEST_F(Scenes, LoadBuildsObjectsComponentsFieldsAndReferences) {
    ASSERT_TRUE(engine.LoadScene("Good"));
    EXPECT_EQ(engine.activeScene()->name, "Good");
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(root->transform()->position(), Vector3(1, 2, 3));
    auto* p = root->GetComponent<TestProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->typeName(), "TestProbe");
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->label, "hello");
    EXPECT_TRUE(p->targetSeenInAwake) << "references are resolved before anything wakes";
    // The target is reached through the reference because it is inactive, and GameObject::Find
    // passes inactive objects over.
    EXPECT_EQ(p->target->name(), "Hand");
    EXPECT_FALSE(p->target->activeSelf());
    // The reference is typed as a component, so it leads to the probe on the object and not to the
    // object itself.
    EXPECT_EQ(p->peer.get(), GameObject::Find("Other")->GetComponent<TestProbe>());
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[0]->name(), "Arm");
    EXPECT_TRUE(p->points[0]->isStatic()) << "scenery marked static";
    EXPECT_FALSE(root->isStatic());
    // Colours are kept as 0 to 1 floats, so a green of 128 reads as 128 / 255, about 0.502.
    EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->offset, Vector3(0, 1, 0));
    // The nested prefab resolves its own references and takes the scene's name and position.
    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(crate->GetComponent<TestProbe>()->target->name(), "Lid");
    EXPECT_EQ(crate->GetComponent<TestProbe>()->count, 7);
    // One wake-up each for the probes on Root, Other and Crate.
    EXPECT_EQ(TestProbe::awakes, 3);
}

TEST_F(Scenes, SingleReplacesAdditiveAddsAsyncTakesAFrame) {
    ASSERT_TRUE(engine.LoadScene("Good"));
    ASSERT_TRUE(engine.LoadScene("Additive", LoadSceneMode::Additive));
    EXPECT_NE(GameObject::Find("Root"), nullptr);
    EXPECT_NE(GameObject::Find("Extra"), nullptr);
    EXPECT_EQ(engine.activeScene()->name, "Good") << "an additive load keeps the active scene";

    GameObject* keeper = GameObject::Create("Keeper");
    // Marks the object to outlive the single load below, which takes Root away.
    engine.DontDestroyOnLoad(keeper);
    auto op = engine.LoadSceneAsync("Additive");
    // The call only queues the load: the old scene stays whole until the next Tick swaps it.
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("Root"), nullptr);
    engine.Tick(0.016f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(GameObject::Find("Root"), nullptr) << "a single load replaces the other scenes";
    EXPECT_NE(GameObject::Find("Extra"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(engine.activeScene()->name, "Additive");
}

TEST_F(Scenes, InstantiateBuildsAPrefabAtAPose) {
    const Prefab* p = Resources::Load("Prefabs/crate");
    ASSERT_NE(p, nullptr);
    // The same pointer comes back, so the second call was served from the cache.
    EXPECT_EQ(Resources::Load("Prefabs/crate"), p) << "parsed once";
    GameObject* a = Instantiate(p, {1, 0, 0}, Quaternion::Euler(0, 90, 0));
    GameObject* b = Instantiate(p, {2, 0, 0}, Quaternion::identity());
    ASSERT_TRUE(a && b);
    // References inside a prefab are resolved per copy; two copies sharing one lid would fail
    // here.
    EXPECT_NE(a->GetComponent<TestProbe>()->target.get(), b->GetComponent<TestProbe>()->target.get());
    EXPECT_EQ(a->prefabPath(), "Prefabs/crate");
    // A turn about the vertical axis leaves heights alone, so the lid stays at 1 above an object
    // placed at height 0.
    EXPECT_NEAR(a->transform()->Find("Lid")->position().y, 1.0f, 1e-5);
    EXPECT_EQ(Resources::Load("Prefabs/none"), nullptr);
    // A path that climbs out of the root gives null, the same answer as a missing prefab.
    EXPECT_EQ(Resources::Load("../secrets"), nullptr);
}

TEST_F(Scenes, NullReferencesReadAsNone) {
    ASSERT_TRUE(engine.LoadScene("NullRefs"));
    auto* p = GameObject::Find("A")->GetComponent<TestProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->target);
    EXPECT_FALSE(p->peer);
    // A null entry keeps its slot in the list, so the entry after it is still found at index 1.
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_FALSE(p->points[0]);
    EXPECT_EQ(p->points[1].get(), GameObject::Find("A"));
}

// A scene that must fail to load, with pieces of text that must all turn up in the log. The pieces
// may be spread over several log lines and come in any order.
struct BadCase {
    const char* scene;
    std::vector<const char*> mustMention;
};

class BadScenes : public Scenes, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadScenes, NameTheFileAndThePlaceAndLoadNothing) {
    // A good scene goes first, so the test can show that a failed load leaves the current scene
    // and its objects in place.
    ASSERT_TRUE(engine.LoadScene("Additive"));
    size_t before = engine.objects().size();
    // Starts after the good load, so the captured lines belong to the bad file.
    LogCapture log;
    EXPECT_FALSE(engine.LoadScene(GetParam().scene));
    EXPECT_EQ(engine.objects().size(), before) << "a bad file leaves no object behind";
    EXPECT_EQ(engine.activeScene()->name, "Additive");
    // The single wake-up is from the probe in the Additive scene loaded above.
    EXPECT_EQ(TestProbe::awakes, 1) << "nothing of the bad file woke up";
    std::string all;
    for (auto& l : log.lines) all += l + "\n";
    for (const char* m : GetParam().mustMention) EXPECT_NE(all.find(m), std::string::npos) << m << " in:\n" << all;
}

// Syntax errors are expected with file and line, errors in the content with the object or field.
// BadField wants two complaints from one file, so loading must not stop at the first wrong field.
// List indices count from zero: points[1] is the second entry.
INSTANTIATE_TEST_SUITE_P(Table, BadScenes, ::testing::Values(
    BadCase{"BadSyntax", {"BadSyntax.json:3:"}},
    BadCase{"UnknownType", {"UnknownType.json", "A/B", "NoSuchThing"}},
    BadCase{"BadField", {"BadField.json", "speed", "expected a number", "unknown field 'spede'"}},
    BadCase{"BadRef", {"BadRef.json", "A/Nowhere"}},
    BadCase{"BadList", {"BadList.json", "points: expected an array"}},
    BadCase{"BadListItem", {"BadListItem.json", "points[1]", "A/Nowhere"}},
    BadCase{"BadPeer", {"BadPeer.json", "peer: object 'B' has no component of the expected type"}},
    BadCase{"Missing", {"Missing", "not found"}}));

// Values that do not fit what reads them are load errors with the place,
// never an abort or a value quietly cut to fit.
INSTANTIATE_TEST_SUITE_P(Values, BadScenes, ::testing::Values(
    BadCase{"NumberBeyondADouble", {"NumberBeyondADouble.json:1:", "number overflow", "1e400"}},
    BadCase{"NumberBeyondAFloat", {"NumberBeyondAFloat.json", "object 'A'", "speed: number beyond the range of a float"}},
    BadCase{"CountBeyondAnInt", {"CountBeyondAnInt.json", "object 'A'", "count: integer out of range"}},
    BadCase{"CountBeyondAnInt64", {"CountBeyondAnInt64.json", "count: integer out of range"}},
    BadCase{"OffsetBeyondAFloat", {"OffsetBeyondAFloat.json", "offset: expected [x, y, z]"}},
    BadCase{"PositionBeyondAFloat", {"PositionBeyondAFloat.json", "object 'A'", "'position' must be [x, y, z]"}},
    BadCase{"LayerBeyondAnInt", {"LayerBeyondAnInt.json", "'layer' must be an integer 0 to 31"}},
    BadCase{"LayerBeyondAnInt64", {"LayerBeyondAnInt64.json", "'layer' must be an integer 0 to 31"}},
    BadCase{"StaticNotABool", {"StaticNotABool.json", "object 'A'", "'static' must be true or false"}},
    BadCase{"NameNotAText", {"NameNotAText.json", "object 'A/?'", "'name' must be a string"}},
    BadCase{"RootNameNotAText", {"RootNameNotAText.json", "object '?'", "'name' must be a string"}},
    BadCase{"PrefabNameNotAText", {"PrefabNameNotAText.json", "object 'A'", "Prefabs/unnamed", "with a \"name\""}},
    BadCase{"PrefabInsideItself", {"loop.json", "object 'Loop/Inner'", "prefab 'Prefabs/loop' includes itself"}},
    BadCase{"NestedTooDeep", {"NestedTooDeep.json:1:", "nested deeper than 128 levels"}}),
    [](const auto& info) { return std::string(info.param.scene); });
