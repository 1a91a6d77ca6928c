// The small behaviours of the scenes, on objects made here and (for the
// loader, the loading scene and the night glow) in the shipped scenes.
#include "gameplay/AccelerometerCam.h"
#include "gameplay/AutoDestroy.h"
#include "gameplay/BeaconLight.h"
#include "gameplay/DisableEffectUnderWater.h"
#include "gameplay/FakeWheel.h"
#include "gameplay/GameplayParts.h"
#include "gameplay/GlowNightMaterials.h"
#include "gameplay/Hanging.h"
#include "gameplay/InitPosLevels.h"
#include "gameplay/LookAtCam.h"
#include "gameplay/MainGameplay.h"
#include "gameplay/MainLoader.h"
#include "gameplay/RecordingCamera.h"
#include "gameplay/VideoTemp.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/ImageEffects.h"
#include "platform/render/scene/Material.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::testing;

namespace {
// Every frame passes this same step, so 60 frames make one second of game time. The expected
// angles and distances below are worked out from that.
constexpr float kDt = 1.0f / 60;
void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Tick(kDt);
}
// Brings an angle of 0..360 to either side of zero, so that its size can be compared: 350 becomes
// -10, while 180 itself stays 180.
float Signed(float a) { return a > 180 ? a - 360 : a; }
} // namespace

TEST(SceneBehaviours, AHangingSignSwingsEverSmaller) {
    Engine engine;
    GameObject* sign = GameObject::Create("sign");
    Hanging* h = sign->AddComponent<Hanging>();
    float widest = 0, late = 0;
    // Ten seconds of swinging. The first two give the widest angle and nearly the last two the
    // late one; the frames between are held only to the 25 degree limit.
    for (int i = 0; i < 600; ++i) {
        engine.Tick(kDt);
        float z = Signed(sign->transform()->localEulerAngles().z);
        EXPECT_LE(std::fabs(z), 25.01f);
        if (i < 120) widest = std::max(widest, std::fabs(z));
        else if (i > 480) late = std::max(late, std::fabs(z));
    }
    EXPECT_GT(widest, 20.0f);
    EXPECT_LT(late, widest);
    EXPECT_LT(h->hang_angle, 50.0f);
    // Switching hang off must freeze the sign where it is, not bring it back upright. The pose is
    // therefore taken now, in mid swing, and must be exactly the same ten frames later.
    h->hang = false;
    Quaternion rest = sign->transform()->localRotation();
    Frames(engine, 10);
    EXPECT_EQ(sign->transform()->localRotation(), rest);
}

TEST(SceneBehaviours, ABeaconTurns450DegreesASecond) {
    Engine engine;
    GameObject* beacon = GameObject::Create("beacon");
    GameObject* lamp = GameObject::Create("reflektor", beacon->transform());
    beacon->AddComponent<BeaconLight>();
    Frames(engine, 60);
    EXPECT_NEAR(lamp->transform()->localEulerAngles().y, 90.0f, 0.5f);  // 450 = one turn and 90
    // The component's own angle is wrapped too: after a second it reads 90, not 450.
    EXPECT_NEAR(beacon->GetComponent<BeaconLight>()->angle, 90.0f, 0.5f);
}

TEST(SceneBehaviours, AModelWheelTurnsWithItsBodysSpeed) {
    Engine engine;
    GameObject* car = Box("car", {0, 5, 0}, {2, 1, 4});
    Rigidbody* body = Body(car, 1000);
    // Falling would add to the body's speed, and the wheel is compared with the whole magnitude of
    // the velocity, not just its forward part.
    body->SetUseGravity(false);
    GameObject* wheel = GameObject::Create("wheel", car->transform());
    wheel->AddComponent<FakeWheel>()->vehicle = car;
    Steps(engine, 1);
    body->SetVelocity({0, 0, 6});
    // This step lets the new speed reach the wheel before its rotation is noted, so that the next
    // step is one full frame at about 6 m/s, or some 6 degrees.
    Steps(engine, 1);
    Quaternion before = wheel->transform()->localRotation();
    Steps(engine, 1);
    float turned = Quaternion::Angle(before, wheel->transform()->localRotation());
    // Compared with the speed the body has now, not with the 6 it was given, so a little speed
    // lost on the way does not count against the wheel.
    EXPECT_NEAR(turned, body->velocity().magnitude(), 0.05f) << "degrees a frame = metres a second";
}

TEST(SceneBehaviours, ASignTurnsToTheCamera) {
    Engine engine;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({10, 2, 0});
    GameObject* garage = GameObject::Create("GarageCamera");
    garage->transform()->SetPosition({0, 0, -5});
    GameObject* sign = GameObject::Create("sign");
    LookAtCam* l = sign->AddComponent<LookAtCam>();  // the garage's camera by default
    GameObject* other = GameObject::Create("other");
    LookAtCam* o = other->AddComponent<LookAtCam>();
    o->garage_cam = false;
    o->Awake();  // as made from a scene with the field set
    Frames(engine, 1);
    EXPECT_EQ(l->target.get(), garage->transform());
    // The garage's camera lies straight down -z from the sign at the origin, so forward has to be
    // (0, 0, -1).
    EXPECT_NEAR(sign->transform()->forward().z, -1, 1e-4f);
    Vector3 f = other->transform()->forward();
    // The main camera is at (10, 2, 0) from the origin. The squared length is 100 + 4 = 104, which
    // makes forward about (0.981, 0.196, 0): the sign tilts up as well as turning.
    EXPECT_NEAR(f.x, 10 / std::sqrt(104.0f), 1e-3f);
    EXPECT_NEAR(f.y, 2 / std::sqrt(104.0f), 1e-3f);
    // With neither camera there is nothing to turn to.
    engine.DestroyImmediate(garage);
    // This sign keeps the default setting. With the garage's camera destroyed it must stay
    // unturned, even though the object named Main Camera is still there.
    GameObject* lone = GameObject::Create("lone");
    lone->AddComponent<LookAtCam>();
    Frames(engine, 1);
    EXPECT_EQ(lone->transform()->rotation(), Quaternion{});
}

TEST(SceneBehaviours, TheMenuCameraLeansWithTheDevice) {
    Engine engine;
    GameObject* cam = GameObject::Create("cam");
    cam->AddComponent<AccelerometerCam>();
    // The camera eases towards its lean, so five seconds are given for it to settle before the
    // angles are read.
    Frames(engine, 300);
    EXPECT_NEAR(Signed(cam->transform()->localEulerAngles().x), 12, 0.1f);
    EXPECT_NEAR(Signed(cam->transform()->localEulerAngles().y), 60, 0.1f);
    Input::SetAcceleration({0.4f, 1.0f, 0});
    Frames(engine, 300);
    EXPECT_NEAR(Signed(cam->transform()->localEulerAngles().x), 16, 0.1f);
    EXPECT_NEAR(Signed(cam->transform()->localEulerAngles().y), 58, 0.1f);
    // From a little below the horizon it comes straight back up.
    Input::SetAcceleration({0, 0, 0});
    cam->transform()->SetLocalEulerAngles({-10, 60, 0});
    // A single frame, to catch the direction of the first move. The pitch of -10 may be read back
    // as 350, and easing from 350 towards 12 as plain numbers would go down through 340, that is
    // -20, and fail the first check below.
    engine.Tick(kDt);
    float x = Signed(cam->transform()->localEulerAngles().x);
    EXPECT_GT(x, -10);
    EXPECT_LT(x, 0);
}

TEST(SceneBehaviours, TravellingAndCirclingShots) {
    Engine engine;
    GameObject* rec = GameObject::Create("rec");
    rec->transform()->SetEulerAngles({0, 90, 0});  // right is -z
    rec->AddComponent<RecordingCamera>()->dir = 2;
    GameObject* ahead = GameObject::Create("ahead");
    auto* a = ahead->AddComponent<RecordingCamera>();
    a->left_or_right = false;
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({0, 0, 0});
    GameObject* orbit = GameObject::Create("orbit");
    orbit->transform()->SetPosition({0, 0, -30});
    orbit->AddComponent<VideoTemp>()->target = target->transform();
    Frames(engine, 60);
    // One second at dir 2 moves the camera two metres along its right, so dir works as metres a
    // second.
    EXPECT_NEAR(rec->transform()->position().z, -2, 1e-3f);
    // With left_or_right off the shot travels along forward instead, and the untouched dir gives
    // one metre in the second.
    EXPECT_NEAR(ahead->transform()->position().z, 1, 1e-3f);
    Vector3 p = orbit->transform()->position();
    EXPECT_NEAR(p.magnitude(), 30, 0.05f) << "it circles the target";
    EXPECT_GT(std::fabs(p.x), 1.0f);
    // The aim is checked after one more frame, against the position the camera has then. A dot
    // product above 0.999 means it points within about 2.6 degrees of the target.
    Frames(engine, 1);
    Vector3 toTarget = (target->transform()->position() - orbit->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(orbit->transform()->forward(), toTarget), 0.999f);
}

TEST(SceneBehaviours, LevelsLineUpWithTheirAnchor) {
    Engine engine;
    GameObject* parent = GameObject::Create("row");
    parent->transform()->SetPosition({100, 0, 0});
    GameObject* anchor = GameObject::Create("anchor", parent->transform());
    anchor->transform()->SetLocalPosition({-7, 3, 4});
    GameObject* local = GameObject::Create("local", parent->transform());
    local->transform()->SetLocalPosition({20, 5, 9});
    local->AddComponent<InitPosLevels>()->anchor_left_point = anchor->transform();
    GameObject* world = GameObject::Create("world");
    world->transform()->SetPosition({1, 2, 3});
    auto* w = world->AddComponent<InitPosLevels>();
    w->anchor_left_point = anchor->transform();
    w->need_local = false;
    Frames(engine, 1);
    // Only x comes from the anchor, here its local -7. The level keeps its own height of 5 and its
    // z becomes 0; the anchor's y and z are not copied.
    EXPECT_EQ(local->transform()->localPosition(), Vector3(-7, 5, 0));
    // In world space the anchor's x is 100 - 7 = 93. Again y stays as it was and z is set to 0.
    EXPECT_EQ(world->transform()->position(), Vector3(93, 2, 0));
}

TEST(SceneBehaviours, OnlyTheUpperTiersKeepTheirDetail) {
    for (int tier : {-1, 0, 1, 2, 3}) {
        // A new engine for each tier, so that an object left from the tier before cannot be found
        // by name.
        Engine engine;
        KeyStore::ResetInMemory();
        Level::SetDeviceRange(tier);
        GameObject* detail = GameObject::Create("detail");
        // The child shows that the whole branch goes with its parent, not just the object that
        // carries the component.
        GameObject::Create("child", detail->transform());
        detail->AddComponent<AutoDestroy>();
        Frames(engine, 1);
        EXPECT_EQ(GameObject::Find("detail") != nullptr, tier >= 2) << "tier " << tier;
        EXPECT_EQ(GameObject::Find("child") != nullptr, tier >= 2) << "tier " << tier;
    }
}

// Two water boxes that overlap: the sun shafts come back only once the
// camera has left the last of them, whether it hears the triggers through
// a body of its own or looks round itself.
TEST(SceneBehaviours, SunShaftsComeBackOnlyAfterTheLastWater) {
    for (bool probe : {true, false}) {
        Engine engine;
        // Along x, WaterA covers -5 to 5 and WaterB 3 to 13, so both hold the camera between 3 and
        // 5. The pond covers 18 to 22.
        GameObject* a = Box("WaterA", {0, 0, 0}, {10, 4, 10}, true);
        GameObject* b = Box("WaterB", {8, 0, 0}, {10, 4, 10}, true);
        GameObject* dry = Box("Pond", {20, 0, 0}, {4, 4, 4}, true);  // a trigger with another tag
        a->SetTag("Water");
        b->SetTag("Water");
        GameObject* cam = GameObject::Create("cam");
        cam->transform()->SetPosition({-20, 0, 0});
        SunShafts* shafts = cam->AddComponent<SunShafts>();
        auto* under = cam->AddComponent<DisableEffectUnderWater>();
        under->SunShaftsEffect = shafts;
        if (probe) {
            under->probe_radius = 0.3f;
        } else {
            cam->AddComponent<SphereCollider>()->SetIsTrigger(true);
            Body(cam, 1, true);
        }
        struct Stop { float x; int inside; bool on; };
        // The route enters one box, then both, then leaves them one by one. The last two stops
        // jump into both at once and out of both at once, so the count must also manage a change
        // of two in one move.
        for (Stop s : {Stop{-2, 1, false}, {4, 2, false}, {11, 1, false}, {14, 0, true}, {20, 0, true},
                       {4, 2, false}, {-20, 0, true}}) {
            cam->transform()->SetPosition({s.x, 0, 0});
            Steps(engine, 3);
            EXPECT_EQ(under->inside(), s.inside) << (probe ? "probe" : "body") << " at x " << s.x;
            EXPECT_EQ(shafts->enabled(), s.on) << (probe ? "probe" : "body") << " at x " << s.x;
        }
        // A water box that goes while the camera is in it counts no more.
        cam->transform()->SetPosition({-2, 0, 0});
        Steps(engine, 3);
        ASSERT_FALSE(shafts->enabled());
        // At x -2 only WaterA holds the camera. It is destroyed without the camera moving, so the
        // count has to fall to zero with no ordinary way out of the box.
        engine.DestroyImmediate(a);
        Steps(engine, 3);
        EXPECT_TRUE(shafts->enabled()) << (probe ? "probe" : "body");
        (void)dry;
    }
}

// The gameplay scene switches the lamps' glow off as it opens; the glow
// comes back with Init(true), each material's own.
TEST(SceneBehaviours, TheNightGlowOfTheLampsInTheGame) {
    Engine engine;
    KeyStore::ResetInMemory();
    KeyStore::SetInt("tutorial", 12);
    ASSERT_TRUE(engine.LoadScene("Gameplay"));
    MainGameplay* m = engine.FindObjectOfType<MainGameplay>();
    ASSERT_TRUE(m);
    // Waits for the opening to finish, for at most two seconds of game time.
    for (int i = 0; i < 120 && !m->go; ++i) engine.Tick(kDt);
    ASSERT_TRUE(m->glow_night_script);
    // The same handle is read before and after Init(true), so the check holds only if the script
    // changes the shared material itself and not a copy of it.
    auto lamp = Material::Load("Materials/LampGlow");
    EXPECT_EQ(lamp->GetColor("_EmissionColor"), Color(0, 0, 0, 1));
    m->glow_night_script->Init(true);
    Color glow = lamp->GetColor("_EmissionColor");
    EXPECT_GT(glow.r, 0.9f);
    EXPECT_GT(glow.g, 0.7f);
    // The camera carries its effects and the switch.
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->GetComponent<SunShafts>());
    EXPECT_TRUE(cam->GetComponent<ColorGrading>());
    EXPECT_TRUE(cam->GetComponent<DisableEffectUnderWater>());
}

TEST(MainLoader, NamesAreTrimmedAndCheckedLikeResourcePaths) {
    Engine engine;
    // Spaces and the newline round a name are dropped, and the empty piece after the last comma
    // gives no entry.
    EXPECT_EQ(MainLoader::Names(" hay_stack ,billboard,\n", "t"), (std::vector<std::string>{"hay_stack", "billboard"}));
    EXPECT_EQ(MainLoader::Names(",,  ,", "t"), std::vector<std::string>{});
    // A name with a slash, a dot alone or a space inside is skipped without ending the list, so g
    // is still read after four bad entries.
    EXPECT_EQ(MainLoader::Names("a,../b,c/d,.,e f,g", "t"), (std::vector<std::string>{"a", "g"}));
}

TEST(MainLoader, KeepsItsListsLoaded) {
    Engine engine;
    // The counts below cover the whole cache, so prefabs that nothing holds are cleared out first.
    Resources::UnloadUnusedAssets();
    GameObject* go = GameObject::Create("MainLoader");
    MainLoader* l = go->AddComponent<MainLoader>();
    // No frame has run yet: adding the component is enough to finish the loading.
    EXPECT_TRUE(l->done);
    EXPECT_EQ(l->prefabs.size(), 4u);
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedPrefabCount(), 4u) << "held while the loader lives";
    // The map's list names two of them: the others are let go and unloaded.
    l->Reload();
    EXPECT_TRUE(l->done);
    EXPECT_EQ(l->pf, (std::vector<std::string>{"hay_stack", "billboard"}));
    ASSERT_EQ(l->prefabs.size(), 2u);
    // No unload is called here between Reload and the count, so Reload itself must drop the
    // prefabs that left the list.
    EXPECT_EQ(Resources::CachedPrefabCount(), 2u);
    l->LoadVegetation();
    EXPECT_EQ(l->vegPrefabs.size(), 3u);
    l->LoadVegetation();
    EXPECT_EQ(l->vegPrefabs.size(), 3u) << "a second call loads nothing twice";
    engine.DestroyImmediate(go);
    // Destroying the loader gives up its hold on the vegetation as well as on the listed prefabs,
    // so this unload must leave nothing.
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedPrefabCount(), 0u);
}

TEST(LoadGameplay, OpensTheSceneTheFlagNames) {
    for (int flag : {0, 1, 7}) {
        Engine engine;
        KeyStore::ResetInMemory();
        KeyStore::SetInt("tutorial", 12);
        Level::loadGame = flag;
        // The result is not kept, so the prefab stays in the cache with no holder and should be
        // gone once the next scene is open.
        ASSERT_TRUE(Resources::Load("Vegetation/pine"));
        ASSERT_TRUE(engine.LoadScene("LoadGameplay"));
        // The loading scene hands over to the next one within these two frames.
        Frames(engine, 2);
        // Only 1 opens the game. Any other value, such as 7, falls back to the menu just as 0
        // does.
        EXPECT_EQ(engine.activeScene()->name, flag == 1 ? "Gameplay" : "MainMenu") << flag;
        EXPECT_EQ(Resources::Held("Vegetation/pine"), nullptr) << "nothing held it: it was unloaded";
        // The flag is static and outlives the engine, so it is put back for the tests that follow.
        Level::loadGame = 0;
    }
}

// A stored volume outside 0..1 never reaches the mixer as it is.
TEST(SceneBehaviours, TheGamesVolumeReachesTheMixerWithinItsRange) {
    Engine engine;
    // NaN has a case of its own because comparisons with it are false, so an ordinary clamp may
    // let it through. It must come out as full volume, like the values above 1.
    for (auto [stored, heard] : {std::pair{3.5f, 1.0f}, {-1.0f, 0.0f}, {NAN, 1.0f}, {INFINITY, 1.0f}, {0.3f, 0.3f}}) {
        GameplayParts::SetMasterVolume(stored);
        EXPECT_EQ(AudioListener::volume, heard) << stored;
    }
}
