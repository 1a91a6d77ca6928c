// A button bound to components' methods by name: a tap runs the calls once,
// on the release; a button is found by the method it calls, also hidden; a
// method no type offers is a load error.
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIClickBinding.h"
#include "platform/ui/UIEvent.h"
#include <gtest/gtest.h>

using namespace furrow;

namespace {
struct TestCounter : Behaviour {
    int count = 0;
    void Count() { ++count; }
    void CountTwice() { count += 2; }
};
FURROW_COMPONENT(TestCounter)
FURROW_UI_METHOD(TestCounter, Count)
FURROW_UI_METHOD(TestCounter, CountTwice)

struct Fixtures {
    Fixtures() { Resources::SetRoot(FURROW_TEST_DIR "/platform/ui/fixtures"); }
    ~Fixtures() { Resources::SetRoot(FURROW_ASSETS_DIR); }
};
} // namespace

TEST(UIClickBinding, ATapCallsEachMethodOnceOnTheRelease) {
    Fixtures f;
    Engine engine;
    ASSERT_TRUE(engine.LoadScene("ClickBindings"));
    auto* counter = GameObject::Find("HUD")->GetComponent<TestCounter>();
    GameObject* door = GameObject::Find("HUD/Door");
    UIClickBinding* close = UIClickBinding::FindCalling("Count");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->gameObject()->name(), "Close");
    EXPECT_TRUE(close->Calls("SetActive"));
    close->button()->Press();
    EXPECT_EQ(counter->count, 0) << "nothing on the press";
    EXPECT_TRUE(door->activeSelf());
    close->button()->Release();
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(door->activeSelf());
    close->button()->Release();  // a release without a press is no tap
    EXPECT_EQ(counter->count, 1);
    // A hidden button is found too, and its tap from code still calls.
    UIClickBinding* hidden = UIClickBinding::FindCalling("CountTwice");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->gameObject()->activeInHierarchy());
    hidden->button()->Press();
    hidden->button()->Release();
    EXPECT_EQ(counter->count, 3);
    EXPECT_EQ(UIClickBinding::FindCalling("Nothing"), nullptr);
}

TEST(UIClickBinding, AMethodNoTypeOffersIsALoadError) {
    Fixtures f;
    Engine engine;
    LogCapture log;
    EXPECT_FALSE(engine.LoadScene("BadClickBinding"));
    EXPECT_TRUE(log.Contains("TestCounter has no action 'NoSuchMethod'"));
}
