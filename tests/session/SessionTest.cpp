#include "FakeSession.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include <gtest/gtest.h>
#include <memory>

using namespace furrow;
using furrow::test::FakeSession;

// The game's controller is found without its object's name: the one made
// last while it lives, none once it is gone or a new engine starts.
TEST(Session, CurrentIsTheControllerMadeLastWhileItLives) {
    auto engine = std::make_unique<Engine>();
    EXPECT_EQ(Session::Current(), nullptr);
    FakeSession* a = GameObject::Create("AnyName")->AddComponent<FakeSession>();
    EXPECT_EQ(Session::Current(), a);
    FakeSession* b = GameObject::Create("Other")->AddComponent<FakeSession>();
    EXPECT_EQ(Session::Current(), b);
    furrow::Destroy(b->gameObject());
    engine->Tick(1.0f / 60.0f);
    EXPECT_EQ(Session::Current(), nullptr);
    GameObject::Create("Again")->AddComponent<FakeSession>();
    Session::paused = Session::global_go = true;
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Session::Current(), nullptr);
    EXPECT_FALSE(Session::paused);
    EXPECT_FALSE(Session::global_go);
}
