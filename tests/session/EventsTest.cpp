#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "session/Events.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace furrow;

namespace {

struct Ping {
    int value;
};

std::vector<std::pair<int, int>> g_heard;  // (listener, value)

struct Listener : Behaviour {
    int id = 0;
    GameObject* alsoDestroy = nullptr;     // destroyed from inside the handler
    Listener* subscribeOnHearing = nullptr;  // subscribed from inside the handler
    void OnPing(const Ping& p) {
        g_heard.emplace_back(id, p.value);
        if (alsoDestroy) furrow::Destroy(alsoDestroy);
        if (subscribeOnHearing) Events<Ping>::Subscribe<&Listener::OnPing>(subscribeOnHearing);
    }
};

struct EventsTest : ::testing::Test {
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        engine = std::make_unique<Engine>();
        g_heard.clear();
    }
    Listener* Make(int id) {
        Listener* l = GameObject::Create("L" + std::to_string(id))->AddComponent<Listener>();
        l->id = id;
        return l;
    }
};

} // namespace

TEST_F(EventsTest, ListenersHearInTheOrderTheySubscribed) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    Events<Ping>::Subscribe<&Listener::OnPing>(b);
    Events<Ping>::Subscribe<&Listener::OnPing>(a);
    EXPECT_EQ(Events<Ping>::Raise({7}), 2);
    EXPECT_EQ(g_heard, (std::vector<std::pair<int, int>>{{2, 7}, {1, 7}}));
}

TEST_F(EventsTest, SubscribingTwiceHearsOnce) {
    Listener* a = Make(1);
    Events<Ping>::Subscribe<&Listener::OnPing>(a);
    Events<Ping>::Subscribe<&Listener::OnPing>(a);
    EXPECT_EQ(Events<Ping>::Raise({1}), 1);
    EXPECT_EQ(g_heard.size(), 1u);
}

TEST_F(EventsTest, ADestroyedOrUnsubscribedListenerHearsNothingMore) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    Events<Ping>::Subscribe<&Listener::OnPing>(a);
    Events<Ping>::Subscribe<&Listener::OnPing>(b);
    furrow::Destroy(a->gameObject());
    engine->Tick(1.0f / 60.0f);  // destroys are carried out at the end of the frame
    Events<Ping>::Unsubscribe(b);
    EXPECT_EQ(Events<Ping>::Raise({3}), 0);
    EXPECT_TRUE(g_heard.empty());
    EXPECT_EQ(Events<Ping>::Count(), 0);
}

// A listener subscribed while an event is delivered hears the next one; one
// destroyed by another's handler still hears the event under way (destroys
// wait for the end of the frame) and nothing after it.
TEST_F(EventsTest, ChangesDuringDeliveryTakeEffectSafely) {
    Listener* a = Make(1);
    Listener* late = Make(2);
    Listener* doomed = Make(3);
    a->subscribeOnHearing = late;
    Events<Ping>::Subscribe<&Listener::OnPing>(a);
    Events<Ping>::Subscribe<&Listener::OnPing>(doomed);
    EXPECT_EQ(Events<Ping>::Raise({1}), 2);
    a->subscribeOnHearing = nullptr;
    a->alsoDestroy = doomed->gameObject();
    EXPECT_EQ(Events<Ping>::Raise({2}), 3);
    a->alsoDestroy = nullptr;
    engine->Tick(1.0f / 60.0f);
    EXPECT_EQ(Events<Ping>::Raise({3}), 2);
    EXPECT_EQ(g_heard, (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {1, 2}, {3, 2}, {2, 2}, {1, 3}, {2, 3}}));
}

// Listeners of a finished game are gone for the next one: a new engine
// starts with nobody listening.
TEST_F(EventsTest, ANewEngineStartsWithNoListeners) {
    Events<Ping>::Subscribe<&Listener::OnPing>(Make(1));
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Events<Ping>::Raise({1}), 0);
}
