// Driving the game on the desktop: the shipped gameplay scene, played with
// the window build's input (hand-made SDL key, mouse and pad events through
// SdlInput, no window), in each steering mode. The desktop has no tilt
// sensor: in the tilt modes the keys and the pad's stick steer.
#include "SdlEvents.h"
#include "app/desktop/SdlInput.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISlider.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "save/Level.h"
#include "vehicles/UISteeringWheel.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace furrow;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kW = 1280, kH = 720;

float Yaw(const Transform& t) {
    Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

class DesktopDriving : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Resources::SetRoot(FURROW_ASSETS_DIR);
        KeyStore::ResetInMemory();
        engine = std::make_unique<Engine>();
        input = std::make_unique<SdlInput>();
        input->SetWindowSize(kW, kH, kW, kH);
        Input::SetScreenSize(kW, kH);
        Level::SetTutorial(12);
        Level::SetSetDrivingPopup(1);
        Level::SetDrivingMode(GetParam());
        Prepare();
        ASSERT_TRUE(engine->LoadScene("Gameplay"));
        for (int i = 0; i < 240; ++i) Frame();  // the opening, the engine started, the wheel shown
        main = MainGameplay::Find();
        ASSERT_TRUE(main && main->go);
        v = main->CurrentVehicle();
        ASSERT_NE(v, nullptr);
        // Out on the ring road, facing north.
        v->transform()->SetPositionAndRotation({600, 0.5f, -400}, Quaternion::identity());
        v->rigidbody->SetVelocity(Vector3::zero());
        Run(1);
    }
    // Settings of the player before the game opens.
    virtual void Prepare() {}
    void TearDown() override {
        input.reset();
        engine.reset();
        Input::SetTiltSensor(true);
    }
    void Frame() {
        input->Feed();
        engine->Tick(kDt);
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) Frame();
    }
    void Send(const SDL_Event& e) { input->Handle(e); }
    float Kmh() const { return v->rigidbody->velocity().magnitude() * 3.6f; }
    // Heading change to the right (clockwise seen from above) since `from`.
    float Turned(float from) const {
        return std::fmod(Yaw(*v->transform()) - from + 540.0f, 360.0f) - 180.0f;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlInput> input;
    MainGameplay* main = nullptr;
    Vehicle* v = nullptr;
};

} // namespace

// W and D: the tractor drives off and turns right in every mode (in the
// wheel mode the mouse turns the on-screen wheel instead of D; in the real
// mode the clutch key C and the gear key E pull away first).
TEST_P(DesktopDriving, KeysAndMouseDriveAndSteer) {
    const int mode = GetParam();
    EXPECT_FALSE(Input::hasTiltSensor());
    if (mode == 3) {
        Send(KeyPress(true, SDL_SCANCODE_C));
        Run(0.2f);
        Send(KeyPress(true, SDL_SCANCODE_E));
        Send(KeyPress(false, SDL_SCANCODE_E));
        Run(0.6f);
        EXPECT_EQ(v->vehicleController->drivetrain()->gear(), 2) << "first gear, by hand";
        Send(KeyPress(true, SDL_SCANCODE_W));
        Run(0.3f);
        Send(KeyPress(false, SDL_SCANCODE_C));
    } else {
        Send(KeyPress(true, SDL_SCANCODE_W));
    }
    Run(4);
    EXPECT_TRUE(v->engine_on);
    EXPECT_GT(Kmh(), 5);
    const float heading = Yaw(*v->transform());
    if (mode == 2) {
        UISteeringWheel* wheel = main->hud.ui_steering_wheel.get();
        ASSERT_TRUE(wheel && wheel->gameObject()->activeInHierarchy()) << "the wheel is on screen in the wheel mode";
        UIScreenRect r = wheel->GetComponent<UIRect>()->screenRect();
        Vector2 c = r.center();
        const int cx = static_cast<int>(c.x), cy = kH - static_cast<int>(c.y);
        const int radius = static_cast<int>(r.width * 0.4f);
        // Grab the top of the wheel and turn it half round clockwise.
        Send(Mouse(SDL_MOUSEBUTTONDOWN, cx, cy - radius));
        Frame();
        for (int i = 1; i <= 20; ++i) {
            float a = 0.157f * static_cast<float>(i);
            Send(Mouse(SDL_MOUSEMOTION, cx + static_cast<int>(radius * std::sin(a)),
                       cy - static_cast<int>(radius * std::cos(a))));
            Frame();
        }
        EXPECT_GT(wheel->wheelAngle, 150) << "turned clockwise";
        EXPECT_GT(v->vehicleController->steering(), 0.25f);
        Run(1.5f);
        Send(Mouse(SDL_MOUSEBUTTONUP, cx, cy + radius));
    } else {
        Send(KeyPress(true, SDL_SCANCODE_D));
        Run(mode == 1 ? 3.0f : 1.5f);  // the buttons' steering comes in over 2 s
        Send(KeyPress(false, SDL_SCANCODE_D));
    }
    Frame();
    EXPECT_GT(Turned(heading), 10) << "steered right";
    EXPECT_GT(v->transform()->up().y, 0.95f);
}

// The pad: the right trigger drives, the left stick steers, as far as they
// are pushed, in every mode.
TEST_P(DesktopDriving, ThePadDrivesAndSteers) {
    const int mode = GetParam();
    SdlInput::PadState pad{};
    auto apply = [&] { input->ApplyPads({pad}); };
    if (mode == 3) {
        pad.buttons[SDL_CONTROLLER_BUTTON_LEFTSTICK] = true;  // the clutch
        apply();
        Frame();
        pad.buttons[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER] = true;  // a gear up
        apply();
        Frame();
        pad.buttons[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER] = false;
        apply();
        Run(0.6f);
        EXPECT_EQ(v->vehicleController->drivetrain()->gear(), 2);
    }
    pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 32767;
    apply();
    Run(0.3f);
    if (mode == 3) {
        pad.buttons[SDL_CONTROLLER_BUTTON_LEFTSTICK] = false;
        apply();
    }
    for (int i = 0; i < 240; ++i) {
        apply();
        Frame();
    }
    EXPECT_GT(Kmh(), 5);
    const float heading = Yaw(*v->transform());
    pad.axes[SDL_CONTROLLER_AXIS_LEFTX] = 16000;  // half way to the right
    for (int i = 0; i < 120; ++i) {
        apply();
        Frame();
    }
    EXPECT_GT(v->vehicleController->steering(), 0.2f);
    EXPECT_LT(v->vehicleController->steering(), 0.8f) << "as far as the stick is pushed";
    EXPECT_GT(Turned(heading), 5);
    pad = {};
    apply();
    Run(0.6f);  // (the buttons mode brings the wheels back over a second)
    EXPECT_EQ(v->vehicleController->steering(), 0) << "the stick let go: straight on";
}

// The slider pedals: the mouse pulls the gas slider down and the tractor
// drives; let go, the slider springs back to rest and the gas is off.
class DesktopSliders : public DesktopDriving {
protected:
    void Prepare() override { Level::SetSliderPedals(1); }
};

TEST_P(DesktopSliders, TheGasSliderSpringsBackWhenLetGo) {
    UISlider* gas = main->slider_gas.get();
    ASSERT_TRUE(gas && gas->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(gas->value(), 1) << "at rest";
    UIScreenRect r = gas->GetComponent<UIRect>()->screenRect();
    const int x = static_cast<int>(r.center().x);
    const int top = kH - static_cast<int>(r.yMax()) + 4, low = kH - static_cast<int>(r.y) - 4;
    Send(Mouse(SDL_MOUSEBUTTONDOWN, x, top));
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Send(Mouse(SDL_MOUSEMOTION, x, top + (low - top) * i / 10));
        Frame();
    }
    Run(3);
    EXPECT_LT(gas->value(), 0.2f);
    EXPECT_GT(v->vehicleController->gas, 0.8f);
    EXPECT_GT(Kmh(), 5);
    Send(Mouse(SDL_MOUSEBUTTONUP, x, low));
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(gas->value(), 1) << "sprung back";
    EXPECT_FLOAT_EQ(v->vehicleController->gas, 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DesktopSliders, ::testing::Values(1));

std::string ModeName(const ::testing::TestParamInfo<int>& i) {
    const char* names[] = {"Tilt", "Buttons", "Wheel", "Real"};
    return names[i.param];
}
INSTANTIATE_TEST_SUITE_P(Modes, DesktopDriving, ::testing::Values(0, 1, 2, 3), ModeName);
