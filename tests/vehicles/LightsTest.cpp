// Lamps, headlight phases, indicators and hazards of a vehicle.
#include "VehicleFixture.h"
#include "platform/render/scene/Light.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/MeshRenderer.h"
#include "vehicles/VehicleLight.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// A single lamp in the other state makes this false, so a half-lit set fails for both values of
// `on`. An empty list also gives false for both, so a vehicle whose lamp list was never filled
// cannot pass a check by having nothing to look at.
bool AllOn(const std::vector<Ref<VehicleLight>>& lamps, bool on) {
    for (const Ref<VehicleLight>& l : lamps)
        if (l->isOn() != on) return false;
    return !lamps.empty();
}

// The test looks at interior first, then doubleMat, then halo, and only the first one set decides
// which material is expected. The name becomes the test's suffix, so it has to be unique and made
// of letters, digits or underscores.
struct LampCase {
    const char* name;
    bool interior, doubleMat, halo, flares;
};

} // namespace

class LampLooks : public VehicleTest, public ::testing::WithParamInterface<LampCase> {};

// What a lamp changes when switched, by its kind.
TEST_P(LampLooks, SwitchesItsOwnLookOnly) {
    const LampCase& c = GetParam();
    auto on = Material::Create();
    auto off = Material::Create();
    // Three separate materials let the pointer comparisons tell "switched on", "switched off" and
    // "never touched" apart.
    auto start = Material::Create();
    GameObject* go = GameObject::Create("Lamp");
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->SetSharedMaterial(start);
    GameObject* flare = GameObject::Create("Flare", go->transform());
    // Dark to begin with, so an active flare later can only come from the lamp.
    flare->SetActive(false);
    auto* lamp = go->AddComponent<VehicleLight>();
    lamp->matOn = on;
    lamp->matOff = off;
    lamp->interior_light = c.interior;
    lamp->doubleMat = c.doubleMat;
    lamp->halo = c.halo;
    lamp->has_flares = c.flares;
    lamp->flares = {flare};
    lamp->interior_color_on = Color{1, 0.5f, 0, 1};

    lamp->TurnLight(true);
    if (c.interior) {
        EXPECT_EQ(mr->sharedMaterial()->color(), (Color{1, 0.5f, 0, 1}));
        EXPECT_FALSE(flare->activeSelf()) << "a cabin lamp leaves its flares alone";
    } else if (c.doubleMat) {
        // The renderer began with one material, so a second slot must have appeared. The ASSERT
        // ends the test before index 1 is read from a list that is too short.
        ASSERT_EQ(mr->sharedMaterials().size(), 2u);
        EXPECT_EQ(mr->sharedMaterials()[0], on);
        EXPECT_EQ(mr->sharedMaterials()[1], on);
    } else if (c.halo) {
        EXPECT_EQ(mr->sharedMaterial(), start.get()) << "a halo has no look of its own";
    } else {
        EXPECT_EQ(mr->sharedMaterial(), on.get());
    }
    // Flares follow has_flares independently of the material: the flared halo keeps its starting
    // material and still lights its flare.
    if (!c.interior) {
        EXPECT_EQ(flare->activeSelf(), c.flares);
    }

    lamp->TurnLight(false);
    // A cabin lamp goes to a dark grey colour when switched off, where the plain and double kinds
    // go to matOff.
    if (c.interior) EXPECT_EQ(mr->sharedMaterial()->color(), (Color{0.1f, 0.1f, 0.1f, 1}));
    else if (c.doubleMat) EXPECT_EQ(mr->sharedMaterials()[1], off);
    else if (c.halo) EXPECT_EQ(mr->sharedMaterial(), start.get());
    else EXPECT_EQ(mr->sharedMaterial(), off.get());
    EXPECT_FALSE(flare->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Kinds, LampLooks,
                         ::testing::Values(LampCase{"plain", false, false, false, false},
                                           LampCase{"flared", false, false, false, true},
                                           LampCase{"double", false, true, false, false},
                                           LampCase{"halo", false, false, true, false},
                                           LampCase{"haloFlared", false, false, true, true},
                                           LampCase{"cabin", true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class Lights : public VehicleTest {
protected:
    Vehicle* v = nullptr;
    Trailer* machine = nullptr;
    VehicleLight* position = nullptr;  // the machine's position lamp

    // The lamps are made and assigned before the first Tick. The machine is joined by setting the
    // vehicle's trailer field directly, and the lamp calls on the vehicle reach it from there. It
    // gets a position lamp and a left indicator only, which is why the header test signals to the
    // left.
    void SetUp() override {
        VehicleTest::SetUp();
        Ground();
        v = Spawn("tractor1");
        machine = Machine(13);
        position = GameObject::Create("PositionLamp", machine->transform())->AddComponent<VehicleLight>();
        machine->pozitii_spate = position;
        machine->blinkers_left = GameObject::Create("BlinkL", machine->transform())->AddComponent<VehicleLight>();
        v->trailer = machine;
        Tick();
    }
    Light* Projector() { return v->projection_light->GetComponent<Light>(); }
    // Local angle in degrees, so the vehicle's own tilt on the ground does not enter the figure.
    float Pitch() { return v->projection_light->transform()->localEulerAngles().x; }
};

TEST_F(Lights, HeadlightPhasesSetProjectorAndBeams) {
    struct Row { int phase; bool projector; float pitch, range; bool low, high, position; };
    // From off: low beam, high beam (low beams stay as they were), off.
    const Row rows[] = {{1, true, 10, 15, true, false, true},
                        {2, true, 5, 50, true, true, true},
                        {0, false, 0, 0, false, false, false},
                        {2, true, 5, 50, false, true, false}};
    // The rows share one vehicle and their order matters, since each starts from the lamps the row
    // before left. Phase 2 touches neither the low beams nor the position lamp: after phase 1 both
    // stay lit, while straight from off, in the last row, both stay dark.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.phase);
        v->Headlights(r.phase);
        EXPECT_EQ(v->headlight_phase, r.phase);
        EXPECT_EQ(v->projection_light->activeSelf(), r.projector);
        // With the projector off, the row's pitch and range are fillers and are not compared.
        if (r.projector) {
            EXPECT_NEAR(Pitch(), r.pitch, 1e-3);
            EXPECT_FLOAT_EQ(Projector()->range, r.range);
        }
        EXPECT_TRUE(AllOn(v->low_beam, r.low));
        EXPECT_TRUE(AllOn(v->high_beam, r.high));
        EXPECT_EQ(position->isOn(), r.position);
    }
    // An unknown phase switches nothing but is remembered.
    v->Headlights(7);
    // The last row left phase 2, so the high beams are still burning here; phase 7 must not put
    // them out.
    EXPECT_EQ(v->headlight_phase, 7);
    EXPECT_TRUE(AllOn(v->high_beam, true));
    EXPECT_EQ(v->HeadlightSwitch(), 7) << "no next phase after an unknown one";
}

TEST_F(Lights, SwitchCyclesAndFlashRestores) {
    EXPECT_EQ(v->HeadlightSwitch(), 1);
    EXPECT_EQ(v->HeadlightSwitch(), 2);
    EXPECT_EQ(v->HeadlightSwitch(), 0);
    v->Blitz(true);  // flash from off: high beams
    EXPECT_TRUE(AllOn(v->high_beam, true));
    EXPECT_NEAR(Pitch(), 5, 1e-3);
    v->Blitz(false);
    EXPECT_FALSE(v->projection_light->activeSelf());
    EXPECT_TRUE(AllOn(v->high_beam, false));
    // Going to high beam straight from off leaves the low beams dark, so the lit ones below come
    // from the flash.
    v->Headlights(2);
    v->Blitz(true);  // flash on high beam: low beams and the short reach
    EXPECT_TRUE(AllOn(v->low_beam, true));
    EXPECT_FLOAT_EQ(Projector()->range, 15);
    // Letting go brings back the phase that was set before the flash: reach 50 again, not off.
    v->Blitz(false);
    EXPECT_FLOAT_EQ(Projector()->range, 50);
}

TEST_F(Lights, HeadersKeepTheirLampsOut) {
    machine->isHeader = true;
    v->Headlights(1);
    v->Blinkers(-1, true);
    EXPECT_FALSE(position->isOn());
    EXPECT_FALSE(machine->blinkers_left->isOn());
    // Same machine and same call as before; only the header flag differs, so the flag alone
    // explains the changed result.
    machine->isHeader = false;
    v->Blinkers(-1, true);
    EXPECT_TRUE(machine->blinkers_left->isOn());
    v->Blinkers(0, false);
    EXPECT_FALSE(machine->blinkers_left->isOn());
    EXPECT_FALSE(v->leftBlinkers || v->rightBlinkers);
}

TEST_F(Lights, BrakeAndReversingLampsFollowPedalAndGear) {
    // The two pedal values straddle the threshold: 0.06 lights the brake lamps and exactly 0.05
    // does not, so a pedal barely touched shows nothing.
    Adapter(*v).brakeValue = 0.06f;
    Tick();
    EXPECT_TRUE(v->brakelights);
    EXPECT_TRUE(AllOn(v->stops, true));
    Adapter(*v).brakeValue = 0.05f;
    Tick();
    EXPECT_TRUE(AllOn(v->stops, false));
    Adapter(*v).GearReverse();
    // The gear change needs time, so the lamps are checked a second later and only once the
    // gearbox reports gear 0, its reverse gear.
    TickSeconds(1);
    ASSERT_EQ(Gearbox(*v).gear(), 0);
    EXPECT_TRUE(v->rearlights);
    EXPECT_TRUE(AllOn(v->rear_lights, true));
    Adapter(*v).GearForward();
    TickSeconds(1);
    EXPECT_TRUE(AllOn(v->rear_lights, false));
}

// Indicators blink with a period of about a second: dark for 0.65 s, lit
// for the rest.
TEST_F(Lights, IndicatorBlinksDarkThenLit) {
    v->TurnSignals(-1);
    ASSERT_TRUE(v->leftBlinkers);
    int lit = 0, frames = 0, switches = 0;
    // Blinking starts with the dark part, so starting from false counts no switch on the first
    // frame.
    bool last = false;
    for (int i = 0; i < 240; ++i) {
        Tick();
        bool on = v->blinkers_left[0]->isOn();
        EXPECT_FALSE(v->blinkers_right[0]->isOn());
        lit += on;
        switches += on != last;
        last = on;
        ++frames;
    }
    // Of 240 frames about 84 should be lit (0.35 of each second); the tolerance allows 12 frames
    // either way.
    EXPECT_NEAR(static_cast<float>(lit) / frames, 0.35f, 0.05f);
    // Each blink switches on once and off once, giving 8; the last one may fall just outside the
    // window.
    EXPECT_NEAR(switches, 8, 1) << "four blinks in four seconds";
    EXPECT_TRUE(v->sound_blink->isPlaying());
    v->TurnSignals(0);
    Tick();
    EXPECT_FALSE(v->blinkers_left[0]->isOn());
    EXPECT_FALSE(v->sound_blink->isPlaying());
}

TEST_F(Lights, HazardsAndTurnSignalsExcludeEachOther) {
    v->TurnSignals(1);
    v->Hazards();
    EXPECT_TRUE(v->hazards);
    EXPECT_FALSE(v->rightBlinkers) << "hazards switch the turn signal off";
    // 0.8 s lies past the 0.65 s of darkness and before the period ends, so both sides must be lit
    // at this moment.
    TickSeconds(0.8f);
    EXPECT_TRUE(AllOn(v->blinkers_left, true));
    EXPECT_TRUE(AllOn(v->blinkers_right, true));
    v->TurnSignals(-1);
    EXPECT_FALSE(v->hazards) << "a turn signal switches the hazards off";
    EXPECT_TRUE(v->leftBlinkers);
    EXPECT_TRUE(v->sound_blink->isPlaying());
    // The first call replaces the running left signal with hazards, the second ends them. Nothing
    // is left blinking, so the sound must stop as well.
    v->Hazards();
    v->Hazards();
    EXPECT_FALSE(v->hazards);
    EXPECT_FALSE(v->sound_blink->isPlaying());
}

// The indicator cancels itself 0.8 s after the heading has turned more than
// 75 degrees from where it was switched on, whichever way round.
TEST_F(Lights, TurnSignalCancelsAfterTheTurn) {
    struct Row { float start, turn; bool cancels; };
    // 74 and 80 degrees enclose the limit. The last row goes from 170 to 240, past 180 where a
    // signed heading jumps to -120; the turn must still count as 70 and not cancel.
    const Row rows[] = {{0, 74, false}, {0, 80, true}, {350, -90, true}, {10, 180, true}, {170, 70, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.turn);
        // Clears the signal a non-cancelling row left on. The start heading is set before
        // TurnSignals(1), because the turn is measured from the heading at that call.
        v->TurnSignals(0);
        v->transform()->SetEulerAngles({0, r.start, 0});
        Tick();
        v->TurnSignals(1);
        v->transform()->SetEulerAngles({0, r.start + r.turn, 0});
        Tick();
        const float passed = Time::time;
        // The last pass may begin just under 0.78 s and adds one frame of 1/60 s, so the final
        // check comes at about 0.797 s, still short of 0.8. The 0.1 s after the loop then carries
        // the time safely past it.
        while (Time::time - passed < 0.78f) {
            Tick();
            EXPECT_TRUE(v->rightBlinkers) << "still on " << Time::time - passed << " s after the turn";
        }
        TickSeconds(0.1f);
        EXPECT_EQ(v->rightBlinkers, !r.cancels);
    }
}

TEST_F(Lights, NewSignalIsNotCancelledByTheOldTurn) {
    v->TurnSignals(1);
    v->transform()->SetEulerAngles({0, 90, 0});
    Tick();
    // Makes sure a cancel is really pending; without it the test would pass with nothing to
    // survive.
    ASSERT_TRUE(v->reset_blinker);
    v->TurnSignals(-1);  // the other side, heading taken afresh
    // Nearly twice the 0.8 s delay, so a leftover countdown from the right signal would have run
    // out by now.
    TickSeconds(1.5f);
    EXPECT_TRUE(v->leftBlinkers);
}
