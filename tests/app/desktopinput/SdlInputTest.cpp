// The window build's input: hand-made SDL events (no window, no video)
// go through SdlInput and come out as what the game reads from Input.
#include "app/desktop/SdlInput.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// `which` tells a real mouse from the mouse events SDL makes out of touches, which carry
// SDL_TOUCH_MOUSEID. The button state follows from the type, so a press and a release cannot
// contradict it.
SDL_Event MouseButton(uint32_t type, int x, int y, uint8_t clicks = 1, uint8_t button = SDL_BUTTON_LEFT,
                      uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Press(int x, int y, uint8_t clicks = 1) { return MouseButton(SDL_MOUSEBUTTONDOWN, x, y, clicks); }
SDL_Event Release(int x, int y) { return MouseButton(SDL_MOUSEBUTTONUP, x, y); }
// No button mask is set here, so a motion counts as a drag only because of a Press handled before
// it.
SDL_Event Motion(int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// x and y are fractions of the window, with y counted from the top. `ms` is the event's own time,
// so the double tap cases run without waiting: a finger down at 1200 after an up at 1050, 12.8 px
// away, is tap 2. One at 1400 is too late, and one at 1500 after an up at 1450 is soon enough but
// 128 px away, so both count as tap 1.
SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y, uint32_t ms = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.timestamp = ms;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Only the scancode is filled in, so keys are matched by their place on the keyboard and not by
// the letter they type. A nonzero `repeat` marks the key-downs sent again while a key is held.
SDL_Event KeyEvent(uint32_t type, SDL_Scancode code, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    return e;
}
// A flipped direction means y arrives with its sign reversed, so the same y must zoom the other
// way.
SDL_Event Wheel(int32_t y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}
// dDist is the change in the distance between the fingers, positive when they spread. No finger
// events go with it, so the zoom has to come from the gesture alone.
SDL_Event Pinch(float dDist) {
    SDL_Event e{};
    e.type = SDL_MULTIGESTURE;
    e.mgesture.type = SDL_MULTIGESTURE;
    e.mgesture.dDist = dDist;
    e.mgesture.numFingers = 2;
    return e;
}

// Turns the phase into text so that a failed check prints "Moved" and not a bare number.
const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// Positions are in pixels from the bottom left, and `delta` is the way gone since the frame
// before. tapCount defaults to 1, so a row names it only for a double tap.
struct ExpectedTouch {
    int fingerId;
    TouchPhase phase;
    Vector2 position, delta;
    int tapCount = 1;
};
// The events handled before one Feed and the touches the game must see after it. Touches are
// compared by index, so their order counts: a finger that reuses id 0 is still listed after the
// older touch with id 1. A press and release in one frame show only Began, and Ended waits for the
// next frame, or the game would miss the click.
struct Frame {
    std::vector<SDL_Event> events;
    std::vector<ExpectedTouch> touches;
};
struct TouchScript {
    const char* name;
    std::vector<Frame> frames;
};

// Input is static and shared by the whole test program, so it is reset on both sides of each test.
// The SdlInput member needs no reset, as gtest builds a new fixture for each test.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // One frame as the desktop loop runs it: the events, then Feed, then
    // the engine's frame begins.
    void Step(const std::vector<SDL_Event>& events = {}) {
        for (const auto& e : events) input.Handle(e);
        input.Feed();
        Input::BeginFrame();
    }
    // The list is the complete state of the pads: an empty list means none is connected, while
    // Pad({}) is a connected pad at rest. The state stays in force through later calls of Step
    // until the next Pads.
    void Pads(const std::vector<SdlInput::PadState>& pads) {
        input.ApplyPads(pads);
        Step();
    }
    SdlInput input;
};

void ExpectTouches(const std::vector<ExpectedTouch>& want) {
    // This has to be an ASSERT: it leaves the function on a wrong count, so the loop below cannot
    // index past the end of `want`. The caller still goes on with its next frame.
    ASSERT_EQ(Input::touchCount(), static_cast<int>(want.size()));
    for (int i = 0; i < Input::touchCount(); ++i) {
        SCOPED_TRACE("touch " + std::to_string(i));
        const Touch& t = Input::GetTouch(i);
        const ExpectedTouch& w = want[static_cast<size_t>(i)];
        EXPECT_EQ(t.fingerId, w.fingerId);
        EXPECT_STREQ(PhaseName(t.phase), PhaseName(w.phase));
        EXPECT_FLOAT_EQ(t.position.x, w.position.x);
        EXPECT_FLOAT_EQ(t.position.y, w.position.y);
        EXPECT_FLOAT_EQ(t.deltaPosition.x, w.delta.x);
        EXPECT_FLOAT_EQ(t.deltaPosition.y, w.delta.y);
        EXPECT_EQ(t.tapCount, w.tapCount);
    }
}

} // namespace

// The window is 640 x 360 in window coordinates and 1280 x 720 in pixels (a
// high-density screen): mouse positions double and y counts from the bottom.
TEST_F(SdlInputTest, MouseAndFingersBecomeTouches) {
    using P = TouchPhase;
    // Worked through: Press(100, 50) gives x = 100 * 2 = 200 and y = 720 - 50 * 2 = 620. The two
    // motions of one frame merge into a single Moved at (240, 660) with delta (40, 40), positive y
    // being up. A finger at (0.25, 0.25) gives 0.25 * 1280 = 320 and 0.75 * 720 = 540.
    const std::vector<TouchScript> scripts = {
        {"press, hold, drag, release",
         {{{Press(100, 50)}, {{0, P::Began, {200, 620}, {0, 0}}}},
          {{}, {{0, P::Stationary, {200, 620}, {0, 0}}}},
          {{Motion(110, 40), Motion(120, 30)}, {{0, P::Moved, {240, 660}, {40, 40}}}},
          {{}, {{0, P::Stationary, {240, 660}, {0, 0}}}},
          {{Release(125, 30)}, {{0, P::Ended, {250, 660}, {10, 0}}}},
          {{}, {}}}},
        {"a click between two frames is seen Began, then Ended",
         {{{Press(10, 350), Release(10, 350)}, {{0, P::Began, {20, 20}, {0, 0}}}},
          {{}, {{0, P::Ended, {20, 20}, {0, 0}}}},
          {{}, {}}}},
        {"a double click is a double tap",
         {{{Press(320, 180, 2)}, {{0, P::Began, {640, 360}, {0, 0}, 2}}}}},
        {"moving without a press, other buttons and touch-made mouse events are no touch",
         {{{Motion(5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 1, SDL_BUTTON_RIGHT),
            MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
           {}}}},
        {"fingers in normalised coordinates, each with its own id",
         {{{Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f, 1000)}, {{0, P::Began, {320, 540}, {0, 0}}}},
          {{Finger(SDL_FINGERDOWN, 2002, 0.75f, 0.5f, 2000)},
           {{0, P::Stationary, {320, 540}, {0, 0}}, {1, P::Began, {960, 360}, {0, 0}}}},
          {{Finger(SDL_FINGERMOTION, 2002, 0.5f, 0.75f, 2100)},
           {{0, P::Stationary, {320, 540}, {0, 0}}, {1, P::Moved, {640, 180}, {-320, -180}}}},
          {{Finger(SDL_FINGERUP, 1001, 0.25f, 0.25f, 2200)},
           {{0, P::Ended, {320, 540}, {0, 0}}, {1, P::Stationary, {640, 180}, {0, 0}}}},
          // The freed id goes to the next finger.
          {{Finger(SDL_FINGERDOWN, 3003, 0.0f, 1.0f, 3000)},
           {{1, P::Stationary, {640, 180}, {0, 0}}, {0, P::Began, {0, 0}, {0, 0}}}}}},
        {"a second tap soon and near is a double tap",
         {{{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, 1000), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f, 1050)},
           {{0, P::Began, {640, 360}, {0, 0}}}},
          // The first tap's Ended still holds id 0 this frame.
          {{Finger(SDL_FINGERDOWN, 7, 0.51f, 0.5f, 1200)},
           {{0, P::Ended, {640, 360}, {0, 0}}, {1, P::Began, {652.8f, 360}, {0, 0}, 2}}}}},
        {"a second tap too late or too far is a single tap",
         {{{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, 1000), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f, 1050)},
           {{0, P::Began, {640, 360}, {0, 0}}}},
          {{Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f, 1400)}, {{0, P::Ended, {640, 360}, {0, 0}}, {1, P::Began, {640, 360}, {0, 0}}}},
          {{Finger(SDL_FINGERUP, 8, 0.5f, 0.5f, 1450), Finger(SDL_FINGERDOWN, 9, 0.6f, 0.5f, 1500)},
           {{1, P::Ended, {640, 360}, {0, 0}}, {0, P::Began, {768, 360}, {0, 0}}}}}},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        Input::Reset();
        // A new SdlInput for each script, so that finger ids, a held button or the time of the
        // last tap cannot leak into the next one. Step is not used here because it feeds the
        // fixture's own `input`.
        SdlInput fresh;
        fresh.SetWindowSize(640, 360, 1280, 720);
        for (size_t f = 0; f < script.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            for (const auto& e : script.frames[f].events) fresh.Handle(e);
            fresh.Feed();
            Input::BeginFrame();
            ExpectTouches(script.frames[f].touches);
        }
    }
}

TEST_F(SdlInputTest, KeysMapToTheGamesKeys) {
    struct Case { SDL_Scancode code; Key key; };
    const Case cases[] = {
        {SDL_SCANCODE_W, Key::W}, {SDL_SCANCODE_A, Key::A}, {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_D, Key::D}, {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_F11, Key::F11},
        {SDL_SCANCODE_AC_BACK, Key::Escape}, {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_2, Key::Alpha2}, {SDL_SCANCODE_UP, Key::Up},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        Step({KeyEvent(SDL_KEYDOWN, c.code)});
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        // Checks that the scancode presses its one key and no other. Key::Count bounds the loop,
        // so a new key placed before it is covered without a change here.
        for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
            if (static_cast<Key>(k) != c.key) {
                EXPECT_FALSE(Input::GetKey(static_cast<Key>(k))) << "key " << k;
            }
        }
        Step({KeyEvent(SDL_KEYDOWN, c.code, 1)});  // held: a repeat is no new press
        EXPECT_TRUE(Input::GetKey(c.key));
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        // The release also clears the way for the next case, whose loop expects all other keys to
        // be up.
        Step({KeyEvent(SDL_KEYUP, c.code)});
        EXPECT_TRUE(Input::GetKeyUp(c.key));
        EXPECT_FALSE(Input::GetKey(c.key));
    }
    // A key the game has no use for presses nothing; a repeat after the
    // release does not press again.
    Step({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1)});
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(Input::GetKey(static_cast<Key>(k))) << "key " << k;
}

namespace {
// Lists only the axes and buttons a case is about. Values must fit in 16 bits, -32768 to 32767,
// because the cast would not keep a larger one.
SdlInput::PadState Pad(std::initializer_list<std::pair<SDL_GameControllerAxis, int>> axes,
                       std::initializer_list<SDL_GameControllerButton> buttons = {}) {
    SdlInput::PadState p;
    for (auto [a, v] : axes) p.axes[static_cast<size_t>(a)] = static_cast<int16_t>(v);
    for (auto b : buttons) p.buttons[static_cast<size_t>(b)] = true;
    return p;
}
// The cast drops the fraction: 0.5 becomes 16383, not 16383.5. After the dead zone is stretched,
// that is an error of about 0.00002, which is why the axis checks allow 1e-4.
int Raw(float v) { return static_cast<int>(v * 32767.0f); }
// Past the dead zone (0.18) the stick's travel is spread over 0..1 again.
float Live(float v) { return (v - 0.18f) / 0.82f; }
} // namespace

TEST_F(SdlInputTest, GamepadSticksAndTriggersBecomeAxesAndDrivingKeys) {
    // The pad yields both an axis and held driving keys, and the two must stay apart: with the
    // stick at 0.6, D is held yet Horizontal reads Live(0.6) = 0.42 / 0.82, about 0.51. If the
    // pad's D counted as the keyboard's, it would read 1.
    struct Case {
        const char* name;
        std::vector<SdlInput::PadState> pads;
        float horizontal, gas, brake, cameraX;
        bool w, s, a, d;
    };
    const auto LX = SDL_CONTROLLER_AXIS_LEFTX, RT = SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
               LT = SDL_CONTROLLER_AXIS_TRIGGERLEFT, RX = SDL_CONTROLLER_AXIS_RIGHTX;
    // A raw -32768 is one step beyond -32767 and must still give exactly -1. With two pads the
    // sticks add to 2 * Live(0.9), about 1.76, and are cut to 1. The triggers do not add: gas is
    // Live(0.7), about 0.63, and not that plus Live(0.4).
    const Case cases[] = {
        {"at rest", {Pad({})}, 0, 0, 0, 0, false, false, false, false},
        {"inside the dead zone", {Pad({{LX, Raw(0.15f)}, {RT, Raw(0.1f)}, {RX, Raw(-0.17f)}})}, 0, 0, 0, 0,
         false, false, false, false},
        {"stick a little right", {Pad({{LX, Raw(0.4f)}})}, Live(0.4f), 0, 0, 0, false, false, false, false},
        // Past half way the pad holds D; the axis still follows the stick.
        {"stick well right", {Pad({{LX, Raw(0.6f)}})}, Live(0.6f), 0, 0, 0, false, false, false, true},
        {"stick well left", {Pad({{LX, -Raw(0.8f)}})}, -Live(0.8f), 0, 0, 0, false, false, true, false},
        {"stick fully left", {Pad({{LX, -32768}})}, -1, 0, 0, 0, false, false, true, false},
        {"right trigger fully", {Pad({{RT, 32767}})}, 0, 1, 0, 0, true, false, false, false},
        {"right trigger lightly", {Pad({{RT, Raw(0.3f)}})}, 0, Live(0.3f), 0, 0, false, false, false, false},
        {"left trigger half", {Pad({{LT, Raw(0.5f)}})}, 0, 0, Live(0.5f), 0, false, true, false, false},
        {"right stick", {Pad({{RX, Raw(0.5f)}})}, 0, 0, 0, Live(0.5f), false, false, false, false},
        {"two pads: sticks add up to full lock, the harder trigger wins",
         {Pad({{LX, Raw(0.9f)}, {RT, Raw(0.4f)}}), Pad({{LX, Raw(0.9f)}, {RT, Raw(0.7f)}})},
         1, Live(0.7f), 0, 0, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run on the same `input`, so each one also proves that the keys of the case
        // before were let go, such as A after the stick was fully left.
        Pads(c.pads);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-4f);
        EXPECT_NEAR(Input::GetAxis("Gas"), c.gas, 1e-4f);
        EXPECT_NEAR(Input::GetAxis("Brake"), c.brake, 1e-4f);
        EXPECT_NEAR(Input::GetAxis("CameraX"), c.cameraX, 1e-4f);
        EXPECT_EQ(Input::GetKey(Key::W), c.w);
        EXPECT_EQ(Input::GetKey(Key::S), c.s);
        EXPECT_EQ(Input::GetKey(Key::A), c.a);
        EXPECT_EQ(Input::GetKey(Key::D), c.d);
    }
}

TEST_F(SdlInputTest, GamepadStickAddsToTheKeyboardsSteering) {
    const auto LX = SDL_CONTROLLER_AXIS_LEFTX;
    // No key-up follows until near the end, so the keyboard's D stays held through the Pads calls
    // in between.
    Step({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D)});
    Pads({Pad({{LX, -Raw(0.6f)}})});
    // The keyboard's 1 and the stick's -0.51 add up to about 0.49.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1 - Live(0.6f), 1e-4f);
    // Both hold D: full lock, and releasing the pad leaves the keyboard's D.
    Pads({Pad({{LX, Raw(0.6f)}})});
    // The sum would be about 1.51, so this checks the limit at 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    Pads({Pad({})});
    EXPECT_TRUE(Input::GetKey(Key::D));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    // And the keyboard's release leaves the pad's D held.
    Pads({Pad({{LX, Raw(0.7f)}})});
    // This step brings no new pad state, so D now rests on the stick at 0.7 alone. Keyboard and
    // pad holds have to be kept separately for this to work.
    Step({KeyEvent(SDL_KEYUP, SDL_SCANCODE_D)});
    EXPECT_TRUE(Input::GetKey(Key::D));
}

TEST_F(SdlInputTest, GamepadButtonsBecomeNamedButtons) {
    struct Case { SDL_GameControllerButton button; const char* name; };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "Work"},          {SDL_CONTROLLER_BUTTON_B, "Engine"},
        {SDL_CONTROLLER_BUTTON_X, "Lights"},        {SDL_CONTROLLER_BUTTON_Y, "Camera"},
        {SDL_CONTROLLER_BUTTON_START, "Pause"},     {SDL_CONTROLLER_BUTTON_BACK, "Horn"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "GearDown"}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "GearUp"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "MinimapZoom"}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Handbrake"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pads({Pad({}, {c.button})});
        EXPECT_TRUE(Input::GetButtonDown(c.name));
        for (const auto& other : cases) {
            if (other.button != c.button) {
                EXPECT_FALSE(Input::GetButton(other.name)) << other.name;
            }
        }
        // Start presses Escape besides its named button, and no other button in the table may do
        // so.
        EXPECT_EQ(Input::GetKey(Key::Escape), c.button == SDL_CONTROLLER_BUTTON_START);
        // The same state again: the button is still held, but the press must be reported for the
        // first frame only.
        Pads({Pad({}, {c.button})});
        EXPECT_TRUE(Input::GetButton(c.name));
        EXPECT_FALSE(Input::GetButtonDown(c.name));
        Pads({Pad({})});
        EXPECT_TRUE(Input::GetButtonUp(c.name));
        EXPECT_FALSE(Input::GetKey(Key::Escape));
    }
    // A button held on the second pad counts as well.
    Pads({Pad({}), Pad({}, {SDL_CONTROLLER_BUTTON_B})});
    EXPECT_TRUE(Input::GetButton("Engine"));
}

// Unplugging a pad sends no release for what was held on it, so the missing pad itself has to
// clear its keys, buttons and axes. Otherwise the tractor would drive on at full gas.
TEST_F(SdlInputTest, NothingStaysHeldOnceThePadsAreGone) {
    Pads({Pad({{SDL_CONTROLLER_AXIS_LEFTX, 32767}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767}},
              {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_A})});
    // Without this check the test would also pass if the pad had never pressed anything.
    ASSERT_TRUE(Input::GetKey(Key::W));
    Pads({});
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::D));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetButton("Work"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Gas"), 0);
}

// One wheel notch counts 1 and a pinch counts ten times its dDist, all summed over the frame: 1 +
// 0.05 * 10 = 1.5, and (0.05 + 0.03) * 10 = 0.8.
TEST_F(SdlInputTest, WheelAndPinchZoomForOneFrame) {
    struct Case { const char* name; std::vector<SDL_Event> events; float zoom; };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"one notch forward", {Wheel(1)}, 1},
        {"notches add up", {Wheel(1), Wheel(2)}, 3},
        {"notches back", {Wheel(-2)}, -2},
        {"a flipped wheel", {Wheel(1, SDL_MOUSEWHEEL_FLIPPED)}, -1},
        {"fingers spreading apart", {Pinch(0.05f), Pinch(0.03f)}, 0.8f},
        {"fingers closing", {Pinch(-0.1f)}, -1},
        {"wheel plus pinch", {Wheel(1), Pinch(0.05f)}, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Step(c.events);
        EXPECT_NEAR(Input::GetAxis("Zoom"), c.zoom, 1e-5f);
        // A frame without events must read 0 again, since zoom is an amount for one frame and not
        // a held position. A value left over would keep the view zooming.
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxis("Zoom"), 0);
    }
}
