// The vehicle's other controls and effects: handbrake, engine brake, cruise
// control, repair, the stop routine, exhaust and dust, mirrors, and what the
// lowest quality tier leaves out.
#include "VehicleFixture.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/render/scene/RenderTexture.h"
#include "vehicles/RearCameraDelayer.h"

using namespace furrow;
using namespace furrow::test;

class Controls : public VehicleTest {
protected:
    Vehicle* v = nullptr;
    void SetUp() override {
        VehicleTest::SetUp();
        Ground();
        v = Spawn("tractor5");
        Tick();
    }
    void DriveTo(float kmh) {
        Adapter(*v).GearForward();
        Adapter(*v).gas = 1;
        for (int i = 0; i < 60 * 30 && Adapter(*v).vehicleSpeed_Km < kmh; ++i) Tick();
        ASSERT_GE(Adapter(*v).vehicleSpeed_Km, kmh);
    }
};

TEST_F(Controls, HandbrakeTogglesAndEndsCruising) {
    v->cruiseControl = true;
    v->cruise_speed = 8;
    v->Handbrake();
    EXPECT_TRUE(v->handbrake);
    EXPECT_EQ(Adapter(*v).handbrakeValue, 1);
    EXPECT_FALSE(v->cruiseControl);
    EXPECT_EQ(v->cruise_speed, 0);
    EXPECT_TRUE(v->sound_handbrake_on->isPlaying());
    v->Handbrake();
    EXPECT_FALSE(v->handbrake);
    EXPECT_EQ(Adapter(*v).handbrakeValue, 0);
    EXPECT_TRUE(v->sound_handbrake_off->isPlaying());
}

TEST_F(Controls, CruiseControlOnlyAboveTenWithTheEngineRunning) {
    v->CruiseControl(true);
    EXPECT_FALSE(v->cruiseControl) << "standing still";
    DriveTo(12);
    v->engine_on = false;
    v->CruiseControl(true);
    EXPECT_FALSE(v->cruiseControl) << "engine off";
    v->engine_on = true;
    v->CruiseControl(true);
    EXPECT_TRUE(v->cruiseControl);
    EXPECT_NEAR(v->cruise_speed, v->rigidbody->speed(), 1e-4);
    Adapter(*v).brakeValue = 1;  // braking switches it off
    Tick();
    EXPECT_FALSE(v->cruiseControl);
}

TEST_F(Controls, EngineBrakeHoldsAboveFifteenOnly) {
    DriveTo(25);
    Adapter(*v).gas = 0;
    v->EngineBrake(true);
    Tick();
    EXPECT_FLOAT_EQ(Adapter(*v).brakeValue, 0.1f);
    EXPECT_TRUE(v->sound_enginebrake->isPlaying());
    for (int i = 0; i < 60 * 30 && Adapter(*v).vehicleSpeed_Km > 15; ++i) Tick();
    Tick();
    EXPECT_FLOAT_EQ(Adapter(*v).brakeValue, 0) << "at 15 km/h or less it lets go";
    EXPECT_FALSE(v->sound_enginebrake->isPlaying());
    Adapter(*v).brakeValue = 0.7f;
    v->EngineBrake(false);
    EXPECT_FLOAT_EQ(Adapter(*v).brakeValue, 0);
}

TEST_F(Controls, RepairRestoresPowerAndTorque) {
    Drivetrain& d = Gearbox(*v);
    const float power = d.maxPower, torque = d.maxTorque;
    d.maxPower *= 0.5f;
    d.maxTorque *= 0.25f;
    v->Repair();
    EXPECT_FLOAT_EQ(d.maxPower, power);
    EXPECT_FLOAT_EQ(d.maxTorque, torque);
}

TEST_F(Controls, StopRoutineHoldsTheVehicleForASecond) {
    DriveTo(20);
    v->StopMe();
    EXPECT_TRUE(v->rigidbody->isKinematic());
    EXPECT_EQ(v->rigidbody->velocity(), Vector3::zero());
    EXPECT_EQ(v->rigidbody->drag(), 0);
    EXPECT_EQ(Adapter(*v).gas, 0);
    TickSeconds(0.9f);
    EXPECT_TRUE(v->rigidbody->isKinematic());
    TickSeconds(0.2f);
    EXPECT_FALSE(v->rigidbody->isKinematic());
}

TEST_F(Controls, ExhaustSmokesAboveItsEngineSpeed) {
    ParticleSystem* smoke = v->smoke_system.get();
    Tick();
    EXPECT_FALSE(smoke->isPlaying()) << "idling";
    ASSERT_LT(Gearbox(*v).rpm(), v->smoke_rpm);
    DriveTo(5);
    for (int i = 0; i < 600 && Gearbox(*v).rpm() <= v->smoke_rpm + 50; ++i) Tick();
    Tick();
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_FLOAT_EQ(smoke->startLifetime, 3);
    EXPECT_EQ(smoke->maxParticles(), 50);
    Adapter(*v).gas = 0;
    Adapter(*v).brakeValue = 1;
    for (int i = 0; i < 600 && Gearbox(*v).rpm() > v->smoke_rpm - 50; ++i) Tick();
    Tick();
    EXPECT_FALSE(smoke->isPlaying());
}

TEST_F(Controls, SmokyEnginesSmokeFromAThousand) {
    Vehicle* old = Spawn("tractor0", {30, 0.05f, 0});
    Tick();
    EXPECT_TRUE(old->smokey_vehicle);
    EXPECT_EQ(old->smoke_rpm, 1000);
    EXPECT_EQ(v->smoke_rpm, 1600);
}

TEST_F(Controls, OffRoadWheelsRaiseDustAboveTen) {
    ASSERT_TRUE(v->isOffroad);
    DriveTo(11);
    Tick();
    EXPECT_TRUE(v->smoking_tyres);
    for (const Ref<ParticleSystem>& p : v->wheels_smoke) EXPECT_TRUE(p->isPlaying());
    Adapter(*v).gas = 0;
    Adapter(*v).brakeValue = 1;
    TickSeconds(5);
    EXPECT_FALSE(v->smoking_tyres);
    for (const Ref<ParticleSystem>& p : v->wheels_smoke) EXPECT_FALSE(p->isPlaying());
}

TEST_F(Controls, MinimapMarkerFloatsAboveTheVehicle) {
    DriveTo(10);
    Tick();
    const Vector3 icon = v->icon_minimap_instance->transform()->position();
    const Vector3 at = v->transform()->position();
    EXPECT_FLOAT_EQ(icon.y, 1005);
    EXPECT_NEAR(icon.x, at.x, 1e-3);
    EXPECT_NEAR(icon.z, at.z, 1e-3);
}

// Mirrors by the "rendermirrors" setting and the quality tier. The side
// cameras draw now and then through their throttles, the central one too
// where it has a picture to draw into; switched off, every throttle stops
// whatever the tier (a vehicle switched away from keeps no mirror running).
TEST_F(Controls, MirrorsFollowSettingAndTier) {
    Camera* l = v->RearCamL.get();
    Camera* c = v->RearCamCentral.get();
    ASSERT_NE(c, nullptr) << "tractor5 has a central mirror";
    ASSERT_NE(v->rearcamdelayer_c.get(), nullptr);
    // Made on a high tier, where the cab keeps its central mirror.
    v->central_cam_container->SetActive(true);
    struct Row { int render, tier; bool on, centralPicture, central, looping; };
    const Row rows[] = {
        {0, 2, true, true, false, false},   // mirrors not rendered at all
        {1, 2, true, true, true, true},
        {1, 2, true, false, false, true},   // a central mirror with no picture stays off
        {1, 0, true, true, false, true},    // the lowest tiers have no central mirror
        {1, 2, false, true, false, false},  // off stops the throttles on the high tiers too
        {1, 1, false, true, false, false},
    };
    auto picture = RenderTexture::Create(64, 32);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.render << " " << r.tier << " " << r.on << " " << r.centralPicture);
        c->SetTargetTexture(r.centralPicture ? picture : nullptr);
        // From mirrors in use on a high tier...
        Level::SetRenderMirrors(1);
        Level::SetDeviceRange(2);
        v->SwitchMirrors(true);
        Tick();
        // ...to the row's setting.
        Level::SetRenderMirrors(r.render);
        Level::SetDeviceRange(r.tier);
        v->SwitchMirrors(r.on);
        EXPECT_EQ(v->rearcamdelayer_c->render_camera, r.central);
        EXPECT_EQ(v->rearcamdelayer_l->render_camera, r.looping);
        EXPECT_EQ(v->rearcamdelayer_r->render_camera, r.looping);
        int drawn = 0, central = 0;
        for (int i = 0; i < 60; ++i) {
            Tick();
            drawn += l->enabled();
            central += c->enabled();
        }
        if (r.looping) EXPECT_GT(drawn, 0) << "the throttle draws the mirror now and then";
        else EXPECT_LE(drawn, 2) << "at most a last picture";
        if (r.central) EXPECT_GT(central, 0);
        else EXPECT_LE(central, 1);
        if (r.looping) EXPECT_LT(drawn, 30) << "a throttled mirror never draws every frame";
    }
}

// Mirrors switched on while their throttle waits for its next turn keep the
// throttle's rate from the first frame: nothing switches the cameras on
// behind the throttle's back (they drew every frame until its next turn).
TEST_F(Controls, MirrorsSwitchedOnAgainKeepTheirRateFromTheFirstFrame) {
    Level::SetRenderMirrors(1);
    Level::SetDeviceRange(1);  // a quarter of a second between pictures
    Camera* l = v->RearCamL.get();
    Camera* r = v->RearCamR.get();
    v->SwitchMirrors(true);
    for (int i = 0; i < 3; ++i) Tick();  // the loop waits now
    v->SwitchMirrors(false);
    v->SwitchMirrors(true);
    int drawn = 0;
    for (int i = 0; i < 30; ++i) {  // half a second
        Tick();
        drawn += l->enabled() + r->enabled();
    }
    EXPECT_GE(drawn, 2) << "both mirrors draw";
    EXPECT_LE(drawn, 6) << "at most three pictures each in half a second";
    // And neither ever draws into the window without its picture.
    EXPECT_TRUE(l->targetOnly);
    EXPECT_TRUE(r->targetOnly);
    EXPECT_FALSE(l->draws() && !l->targetTexture());
}

TEST_F(VehicleTest, LowestTierLeavesOutShadowAndCentralMirror) {
    Level::SetDeviceRange(0);
    Vehicle* v = Spawn("pickup1");
    EXPECT_FALSE(v->shadow->activeSelf());
    EXPECT_FALSE(v->central_cam_container->activeSelf());
    Level::SetDeviceRange(2);
    Vehicle* w = Spawn("pickup1", {20, 0.05f, 0});
    EXPECT_TRUE(w->shadow->activeSelf());
    EXPECT_TRUE(w->central_cam_container->activeSelf());
}
