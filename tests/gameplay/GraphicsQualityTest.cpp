// What the quality tier and the renderer do to the shipped scenes: the
// picture effects (sun shafts, colour grading) are drawn only at the two
// upper tiers and never by a software renderer, and a field's ground is seen
// as far as the tier's view reaches.
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/DrawListBuilder.h"
#include "platform/render/scene/ImageEffects.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/RenderDevice.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include <gtest/gtest.h>
#include <string>

using namespace furrow;

namespace {

constexpr const char* kSoftware = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* kHardware = "NVIDIA GeForce RTX 3060/PCIe/SSE2";

double Probe(const char* name) {
    ProbeValue v;
    if (ScenarioProbes::Resolve(name, v) != ScenarioProbes::Status::Ok) return -1;
    const double* d = std::get_if<double>(&v);
    return d ? *d : -1;
}

// Renderer names as the window build reports them; empty: headless.
void PretendRenderer(const std::string& name) {
    if (name.empty()) RenderDevice::Clear();
    else RenderDevice::Set(name);
}

struct NoFrames : ScenarioContext {
    void RunFrames(int) override {}
    float frameTime() const override { return 1.0f / 60.0f; }
};

CommandResult RunCommand(const char* command, const ScenarioArgs& args) {
    const ScenarioCommands::Handler* h = ScenarioCommands::Find(command);
    if (!h) return CommandResult::Fail(std::string("no command ") + command);
    NoFrames ctx;
    return (*h)(args, ctx);
}

struct InTheGame : ::testing::Test {
    void SetUp() override {
        KeyStore::ResetInMemory();
        KeyStore::SetInt("tutorial", 12);
        ASSERT_TRUE(engine.LoadScene("Gameplay"));
        GameObject* go = GameObject::Find("MainGameplay");
        main = go ? go->GetComponent<MainGameplay>() : nullptr;
        ASSERT_NE(main, nullptr);
        for (int i = 0; i < 120 && !main->go; ++i) engine.Tick(1.0f / 60.0f);
        ASSERT_TRUE(main->go);
        cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        ASSERT_TRUE(cam->GetComponent<SunShafts>());
        ASSERT_TRUE(cam->GetComponent<ColorGrading>());
    }
    void TearDown() override { RenderDevice::Clear(); }

    void SetTier(int tier) {
        Level::SetDeviceRange(tier);
        main->DeviceRange();
    }

    Engine engine;
    MainGameplay* main = nullptr;
    Camera* cam = nullptr;
};

} // namespace

TEST_F(InTheGame, PictureEffectsOnlyAtTheUpperTiersAndNeverOnASoftwareRenderer) {
    struct Renderer { const char* name; bool software; };
    for (Renderer r : {Renderer{"", false}, Renderer{kSoftware, true}, Renderer{kHardware, false}}) {
        PretendRenderer(r.name);
        for (int tier : {-1, 0, 1, 2, 3}) {
            SetTier(tier);
            const double want = tier >= 2 && !r.software ? 1 : 0;
            const std::string what = std::string(*r.name ? r.name : "headless") + ", tier " + std::to_string(tier);
            EXPECT_EQ(Probe("effects.sunshafts"), want) << what;
            EXPECT_EQ(Probe("effects.colorgrading"), want) << what;
            // The tier leaves the effects' own switches (under water) alone.
            EXPECT_TRUE(cam->GetComponent<SunShafts>()->enabled()) << what;
            EXPECT_TRUE(cam->GetComponent<ColorGrading>()->enabled()) << what;
        }
    }
}

TEST_F(InTheGame, TheEffectsOwnSwitchesStillCountWhereTheTierDrawsThem) {
    PretendRenderer(kHardware);
    SetTier(3);
    cam->GetComponent<SunShafts>()->SetEnabled(false);  // as under water
    EXPECT_EQ(Probe("effects.sunshafts"), 0);
    EXPECT_EQ(Probe("effects.colorgrading"), 1);
    cam->GetComponent<SunShafts>()->SetEnabled(true);
    EXPECT_EQ(Probe("effects.sunshafts"), 1);
}

// "effects on" shows them wherever (pictures compared on this machine's
// software renderer); "effects off" hides them again at any tier.
TEST_F(InTheGame, TheEffectsCommandComparesPicturesOnAnyRenderer) {
    PretendRenderer(kSoftware);
    SetTier(0);
    ASSERT_EQ(Probe("effects.sunshafts"), 0);
    ASSERT_EQ(RunCommand("effects", {"on"}).kind, CommandResult::Ok);
    EXPECT_EQ(Probe("effects.sunshafts"), 1);
    EXPECT_EQ(Probe("effects.colorgrading"), 1);
    ASSERT_EQ(RunCommand("effects", {"off"}).kind, CommandResult::Ok);
    EXPECT_EQ(Probe("effects.sunshafts"), 0);
    EXPECT_EQ(Probe("effects.colorgrading"), 0);
    PretendRenderer(kHardware);
    SetTier(3);
    EXPECT_EQ(Probe("effects.sunshafts"), 0) << "switched off by the command";
    EXPECT_EQ(RunCommand("effects", {"sometimes"}).kind, CommandResult::Malformed);
}

// Every field's ground stays in the main view from near the field out to
// the far end of the tier's view (the camera 30 m up, looking at the field).
TEST_F(InTheGame, FieldGroundsAreDrawnAsFarAsTheViewReachesAtEveryTier) {
    ASSERT_TRUE(main->map);
    const auto& farms = main->map->farms;
    ASSERT_FALSE(farms.empty());
    DrawListBuilder builder;
    DrawList list;
    for (int tier : {-1, 0, 1, 2, 3}) {
        SetTier(tier);
        const float view = cam->farClipPlane;
        ASSERT_GT(view, 1000) << "tier " << tier;
        for (float at : {60.0f, 160.0f, 450.0f, view * 0.5f, view * 0.95f}) {
            for (const Ref<Farm>& farm : farms) {
                ASSERT_TRUE(farm && farm->field);
                auto* ground = farm->field->GetComponent<MeshRenderer>();
                ASSERT_NE(ground, nullptr);
                const Vector3 centre = ground->transform()->position();
                // From the map's middle outward, so the camera looks across the map.
                Vector3 out = Vector3{centre.x, 0, centre.z};
                out = out.magnitude() > 1 ? out.normalized() : Vector3{1, 0, 0};
                cam->transform()->SetPosition(centre - out * at + Vector3{0, 30, 0});
                cam->transform()->LookAt(centre);
                builder.Build(DrawView::Of(*cam, 16.0f / 9.0f), list);
                bool drawn = false;
                for (const DrawBatch& b : list.batches)
                    drawn = drawn || (b.material == ground->sharedMaterialPtr().get() && b.count > 0);
                EXPECT_TRUE(drawn) << farm->gameObject()->name() << "'s ground at " << at << " m, tier " << tier;
            }
        }
    }
}

// The menu's own camera carries the effects too: they follow the tier the
// player has, as in the game.
TEST(InTheMenu, PictureEffectsFollowTheTier) {
    for (int tier : {0, 2}) {
        KeyStore::ResetInMemory();
        Level::SetDeviceRange(tier);
        Engine engine;
        RenderDevice::Set(kHardware);
        ASSERT_TRUE(engine.LoadScene("MainMenu"));
        for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);
        ASSERT_TRUE(Camera::main() && Camera::main()->GetComponent<SunShafts>());
        EXPECT_EQ(Probe("effects.sunshafts"), tier >= 2 ? 1 : 0) << "tier " << tier;
        EXPECT_EQ(Probe("effects.colorgrading"), tier >= 2 ? 1 : 0) << "tier " << tier;
        RenderDevice::Clear();
    }
}
