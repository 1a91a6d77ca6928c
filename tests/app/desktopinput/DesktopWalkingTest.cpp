// Walking on the desktop: the shipped gameplay scene, the player out of the
// tractor, played with the window build's input (hand-made SDL key, mouse
// and pad events through SdlInput, no window). W, S, A and D walk and strafe,
// the pad's left stick walks, the mouse dragged over the world and the pad's
// right stick look; none of it reaches the parked tractor.
#include "SdlEvents.h"
#include "app/desktop/SdlInput.h"
#include "gameplay/InputButton.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/store/KeyStore.h"
#include "platform/walker/Walker.h"
#include "save/Level.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace furrow;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kW = 1280, kH = 720;

class DesktopWalking : public ::testing::Test {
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
        Level::SetDrivingMode(1);
        ASSERT_TRUE(engine->LoadScene("Gameplay"));
        for (int i = 0; i < 120; ++i) Frame();
        main = MainGameplay::Find();
        ASSERT_TRUE(main && main->go);
        // Out of the tractor by the HUD's get-out button.
        InputButton* out = InputButton::FindBound("BtnDriverInOut");
        ASSERT_NE(out, nullptr);
        out->OnPress(true);
        out->OnPress(false);
        Run(0.5f);
        ASSERT_TRUE(main->driver_exist);
        walker = main->driver_fps_script.get();
        ASSERT_NE(walker, nullptr);
        body = walker->transform();
    }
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
    // How far the walker went since `from`, along its own forward and right
    // axes as they stood then.
    Vector2 Walked(const Vector3& from, const Vector3& forward, const Vector3& right) const {
        Vector3 d = body->position() - from;
        return {Vector3::Dot(d, right), Vector3::Dot(d, forward)};
    }
    float Yaw() const {
        Vector3 f = body->forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlInput> input;
    MainGameplay* main = nullptr;
    Walker* walker = nullptr;
    Transform* body = nullptr;
};

} // namespace

// Each key walks its way while held, and the walker stops when it is let
// go; the tractor stands still meanwhile.
TEST_F(DesktopWalking, KeysWalkAndStrafe) {
    struct Case { SDL_Scancode key; float along, across; const char* name; };
    const Case cases[] = {
        {SDL_SCANCODE_W, 1, 0, "W"}, {SDL_SCANCODE_S, -1, 0, "S"},
        {SDL_SCANCODE_D, 0, 1, "D"}, {SDL_SCANCODE_A, 0, -1, "A"},
        {SDL_SCANCODE_UP, 1, 0, "Up"},
    };
    VehicleController* tractor = main->CurrentVehicle()->vehicleController.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 from = body->position(), fwd = body->forward(), right = body->right();
        Send(KeyPress(true, c.key));
        Run(1.0f);
        Send(KeyPress(false, c.key));
        Run(0.1f);
        const Vector2 w = Walked(from, fwd, right);
        EXPECT_NEAR(w.y, c.along * walker->speed, 0.6f);
        EXPECT_NEAR(w.x, c.across * walker->speed, 0.6f);
        const Vector3 stop = body->position();
        Run(0.5f);
        EXPECT_LT(Vector3::Distance(stop, body->position()), 0.01f) << "let go, the walker stops";
        EXPECT_EQ(tractor->gas, 0) << "the keys walk; the tractor gets no gas";
    }
}

// The pad: the left stick pushed up walks forward, the right stick turns.
TEST_F(DesktopWalking, ThePadWalksAndLooks) {
    SdlInput::PadState pad{};
    pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = -32767;
    const Vector3 from = body->position(), fwd = body->forward(), right = body->right();
    for (int i = 0; i < 60; ++i) {
        input->ApplyPads({pad});
        engine->Tick(kDt);
    }
    EXPECT_NEAR(Walked(from, fwd, right).y, walker->speed, 0.6f);
    pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = 0;
    pad.axes[SDL_CONTROLLER_AXIS_RIGHTX] = 32767;
    const float yaw = Yaw();
    for (int i = 0; i < 30; ++i) {
        input->ApplyPads({pad});
        engine->Tick(kDt);
    }
    const float turned = std::fmod(Yaw() - yaw + 540.0f, 360.0f) - 180.0f;
    EXPECT_GT(turned, 30) << "the right stick to the right turns right";
    EXPECT_LT(turned, 90);
}

// The mouse dragged over the world turns the walker and tilts its eye:
// right turns right, up looks up.
TEST_F(DesktopWalking, TheMouseLooks) {
    const float yaw = Yaw();
    const int x = kW / 2, y = kH / 2;
    Send(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Send(Mouse(SDL_MOUSEMOTION, x + i * 20, y - i * 8));
        Frame();
    }
    Send(Mouse(SDL_MOUSEBUTTONUP, x + 200, y - 80));
    Frame();
    const float turned = std::fmod(Yaw() - yaw + 540.0f, 360.0f) - 180.0f;
    EXPECT_GT(turned, 20) << "200 px to the right";
    EXPECT_LT(main->rotateVertical, -5) << "80 px up looks up";
}
