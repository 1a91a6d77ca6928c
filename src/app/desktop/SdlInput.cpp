/*
 * Collects SDL events into per-frame pointer, key and zoom state and passes it on through Input's
 * static calls. Handle takes the events as they come; Feed then runs once a frame, polls the pads,
 * publishes touches and zoom, and only afterwards ages the pointers, so a phase is seen before it
 * changes. Key changes from the keyboard go out at once, while pad keys wait for Feed; both meet
 * in keys_, which keeps one source from releasing a key the other still holds.
 */
#include "app/desktop/SdlInput.h"
#include "platform/application/Application.h"
#include <algorithm>
#include <cmath>

namespace furrow {
namespace {
// Scancodes name a key's place on the board, not its letter, so W, A, S and D keep their layout on
// non-QWERTY keyboards.
struct KeyMap { SDL_Scancode code; Key key; };
const KeyMap kKeys[] = {
    {SDL_SCANCODE_W, Key::W}, {SDL_SCANCODE_A, Key::A}, {SDL_SCANCODE_S, Key::S}, {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_Q, Key::Q}, {SDL_SCANCODE_E, Key::E}, {SDL_SCANCODE_R, Key::R}, {SDL_SCANCODE_F, Key::F},
    {SDL_SCANCODE_H, Key::H}, {SDL_SCANCODE_L, Key::L}, {SDL_SCANCODE_C, Key::C}, {SDL_SCANCODE_M, Key::M},
    {SDL_SCANCODE_P, Key::P}, {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down}, {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_F1, Key::F1}, {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_1, Key::Alpha1}, {SDL_SCANCODE_2, Key::Alpha2}, {SDL_SCANCODE_3, Key::Alpha3},
    // The phone's back key arrives as Escape.
    {SDL_SCANCODE_AC_BACK, Key::Escape},
};

struct PadButton { SDL_GameControllerButton button; const char* name; };
const PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "Work"},      {SDL_CONTROLLER_BUTTON_B, "Engine"},
    {SDL_CONTROLLER_BUTTON_X, "Lights"},    {SDL_CONTROLLER_BUTTON_Y, "Camera"},
    {SDL_CONTROLLER_BUTTON_START, "Pause"}, {SDL_CONTROLLER_BUTTON_BACK, "Horn"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "GearDown"}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "GearUp"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "MinimapZoom"}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Handbrake"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Clutch"},
};

// A and the D-pad's up and down are also in kPadButtons, so one press sets two names, such as
// NavUp and MinimapZoom.
const PadButton kNavButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "NavUp"},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "NavDown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "NavLeft"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "NavRight"},
    {SDL_CONTROLLER_BUTTON_A, "Submit"},
};

constexpr float kDeadZone = 0.18f;
constexpr uint32_t kDoubleTapMs = 350;
// Measured in drawable pixels, the unit of pointer positions, not in window coordinates.
constexpr float kDoubleTapPixels = 40;

float Axis(const SdlInput::PadState& pad, SDL_GameControllerAxis a) {
    float v = static_cast<float>(pad.axes[static_cast<size_t>(a)]) / 32767.0f;
    // The raw range is lopsided: -32768 / 32767 falls just below -1.
    v = std::clamp(v, -1.0f, 1.0f);
    if (std::fabs(v) < kDeadZone) return 0;
    // Rescales what lies beyond the dead zone so the output starts at 0 instead of jumping to
    // 0.18: a reading of 0.59 gives (0.59 - 0.18) / 0.82 = 0.5, and full travel still gives 1.
    return (v - std::copysign(kDeadZone, v)) / (1 - kDeadZone);
}
bool Button(const SdlInput::PadState& pad, SDL_GameControllerButton b) {
    return pad.buttons[static_cast<size_t>(b)];
}
} // namespace

SdlInput::SdlInput() {
    pointers_.reserve(16);
    touches_.reserve(16);
    // The desktop reads no tilt sensor: tilt steering takes the keys and the pad.
    Input::SetTiltSensor(false);
    OpenPads();
}

SdlInput::~SdlInput() {
    for (auto* p : pads_) SDL_GameControllerClose(p);
}

// Rebuilds the whole list on any change, so pads_ never keeps a closed handle. Joysticks without a
// controller mapping, and pads that fail to open, are left out of the count.
void SdlInput::OpenPads() {
    for (auto* p : pads_) SDL_GameControllerClose(p);
    pads_.clear();
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (auto* c = SDL_GameControllerOpen(i)) pads_.push_back(c);
    Application::SetGamepadCount(static_cast<int>(pads_.size()));
}

void SdlInput::SetWindowSize(int ww, int wh, int pw, int ph) {
    // At least 1, since FromWindow divides by the window size.
    windowW_ = std::max(1, ww); windowH_ = std::max(1, wh);
    pixelW_ = std::max(1, pw); pixelH_ = std::max(1, ph);
}

Vector2 SdlInput::FromWindow(float x, float y) const {
    // Pixels, origin at the bottom left as the game expects.
    float sx = static_cast<float>(pixelW_) / static_cast<float>(windowW_);
    float sy = static_cast<float>(pixelH_) / static_cast<float>(windowH_);
    // With a 1280x720 window over 2560x1440 pixels, the point (100, 50) becomes (200, 1340).
    return {x * sx, static_cast<float>(pixelH_) - y * sy};
}

SdlInput::Pointer* SdlInput::Find(int64_t source) {
    // Ended pointers are skipped, so the mouse, whose source is always -1, can be pressed again
    // before its last release has been delivered. The result points into pointers_ and is good
    // only until that vector changes.
    for (auto& p : pointers_) if (p.source == source && p.phase != TouchPhase::Ended) return &p;
    return nullptr;
}

void SdlInput::Down(int64_t source, Vector2 at, int taps) {
    if (Find(source)) return;
    Pointer p;
    p.source = source;
    // The smallest finger id not in use.
    for (int id = 0;; ++id) {
        bool used = false;
        // Ended pointers still count here: their id stays taken until Feed has delivered the
        // release, so one frame's touches never share an id.
        for (auto& q : pointers_) used = used || q.fingerId == id;
        if (!used) { p.fingerId = id; break; }
    }
    p.position = at;
    p.tapCount = taps;
    pointers_.push_back(p);
}

void SdlInput::Move(int64_t source, Vector2 at) {
    Pointer* p = Find(source);
    if (!p) return;
    // Adds up over the frame: moves from 10 to 14 to 19 leave a delta of 9.
    p->delta += at - p->position;
    p->position = at;
    // A pointer still in Began stays there, or the press would reach the game as a mere move.
    if (p->phase == TouchPhase::Stationary) p->phase = TouchPhase::Moved;
}

void SdlInput::Up(int64_t source, Vector2 at) {
    Pointer* p = Find(source);
    if (!p) return;
    p->delta += at - p->position;
    p->position = at;
    // A tap that began and ended between two frames is seen as Began, then Ended.
    if (p->phase == TouchPhase::Began) p->upPending = true;
    else p->phase = TouchPhase::Ended;
}

// A key is down while either source holds it, and Input hears only of changes to that combined
// state. If the keyboard and the pad both hold W, letting go of one sends nothing.
void SdlInput::SetKeyFrom(Key k, int source, bool down) {
    auto i = static_cast<size_t>(k);
    bool before = keys_[0][i] || keys_[1][i];
    keys_[static_cast<size_t>(source)][i] = down;
    bool now = keys_[0][i] || keys_[1][i];
    if (now != before) Input::SetKey(k, now);
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;
        for (const auto& m : kKeys)
            if (m.code == e.key.keysym.scancode) SetKeyFrom(m.key, 0, e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches; without this check one finger would become
        // two pointers.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Down(-1, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), std::max<int>(1, e.button.clicks));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Move(-1, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Up(-1, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEWHEEL:
        // A flipped wheel reports the opposite sign, which is undone here.
        zoom_ += static_cast<float>(e.wheel.y) * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        break;
    case SDL_FINGERDOWN: {
        // SDL gives finger positions as 0 to 1 from the top left, hence the scaling and the turned
        // y.
        Vector2 at{e.tfinger.x * static_cast<float>(pixelW_), (1 - e.tfinger.y) * static_cast<float>(pixelH_)};
        uint32_t now = e.tfinger.timestamp;
        int taps = 1;
        // Each tap is measured against the one before, so a run keeps counting: taps at 1000, 1300
        // and 1600 ms on one spot give 1, 2 and 3. The unsigned difference stays right when the
        // timestamp wraps.
        if (now - lastTapTime_ < kDoubleTapMs && Vector2::Distance(at, lastTapAt_) < kDoubleTapPixels) taps = lastTapCount_ + 1;
        lastTapTime_ = now;
        lastTapAt_ = at;
        lastTapCount_ = taps;
        Down(e.tfinger.fingerId, at, taps);
        break;
    }
    case SDL_FINGERMOTION:
        Move(e.tfinger.fingerId, {e.tfinger.x * static_cast<float>(pixelW_), (1 - e.tfinger.y) * static_cast<float>(pixelH_)});
        break;
    case SDL_FINGERUP:
        Up(e.tfinger.fingerId, {e.tfinger.x * static_cast<float>(pixelW_), (1 - e.tfinger.y) * static_cast<float>(pixelH_)});
        break;
    case SDL_MULTIGESTURE:
        // Fingers spreading apart zoom in; dDist is in units of the screen diagonal.
        zoom_ += e.mgesture.dDist * 10.0f;
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        OpenPads();
        break;
    default: break;
    }
}

std::vector<SdlInput::PadState> SdlInput::ReadPads() const {
    std::vector<PadState> states(pads_.size());
    for (size_t i = 0; i < pads_.size(); ++i) {
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            states[i].axes[static_cast<size_t>(a)] =
                SDL_GameControllerGetAxis(pads_[i], static_cast<SDL_GameControllerAxis>(a));
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            states[i].buttons[static_cast<size_t>(b)] =
                SDL_GameControllerGetButton(pads_[i], static_cast<SDL_GameControllerButton>(b)) != 0;
    }
    return states;
}

// Merges all pads into one: sticks are summed and clamped, triggers take the strongest pull, and a
// button is down if any pad holds it. An empty list therefore releases everything the pads held.
void SdlInput::ApplyPads(const std::vector<PadState>& pads) {
    float steer = 0, walk = 0, gas = 0, brake = 0, camX = 0, camY = 0;
    bool start = false;
    for (const auto& pad : pads) {
        steer += Axis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        walk -= Axis(pad, SDL_CONTROLLER_AXIS_LEFTY);  // the stick pushed up walks forward
        gas = std::max(gas, Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        brake = std::max(brake, Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        camX += Axis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
        camY += Axis(pad, SDL_CONTROLLER_AXIS_RIGHTY);
        start = start || Button(pad, SDL_CONTROLLER_BUTTON_START);
    }
    for (const auto& b : kPadButtons) {
        bool down = false;
        for (const auto& pad : pads) down = down || Button(pad, b.button);
        Input::SetButton(b.name, down);
    }
    // The menus' key navigation: the D-pad moves the hover, A presses.
    for (const auto& b : kNavButtons) {
        bool down = false;
        for (const auto& pad : pads) down = down || Button(pad, b.button);
        Input::SetButton(b.name, down);
    }
    steer = std::clamp(steer, -1.0f, 1.0f);
    Input::SetAxis("Gas", gas);
    Input::SetAxis("Brake", brake);
    Input::SetAxis("CameraX", std::clamp(camX, -1.0f, 1.0f));
    Input::SetAxis("CameraY", std::clamp(camY, -1.0f, 1.0f));
    Input::SetAxis("Vertical", std::clamp(walk, -1.0f, 1.0f));
    // The game's driving keys follow the pad, so everything that reads W, S,
    // A, D and Escape drives with it too.
    SetKeyFrom(Key::W, 1, gas > 0.3f);
    // These limits apply after the dead zone: 0.3 is reached at about 43% of a trigger's travel
    // (0.18 + 0.3 * 0.82), and the stick's 0.5 at 59%.
    SetKeyFrom(Key::S, 1, brake > 0.3f);
    SetKeyFrom(Key::A, 1, steer < -0.5f);
    SetKeyFrom(Key::D, 1, steer > 0.5f);
    SetKeyFrom(Key::Escape, 1, start);
    // Input adds the keys' -1..1 to the fed axis. The keys the pad holds for
    // the stick must not count twice, or the stick would jump to full lock
    // past half way: feed the stick less what those keys add.
    auto held = [this](int source, Key k) { return keys_[static_cast<size_t>(source)][static_cast<size_t>(k)]; };
    auto keyAxis = [&](bool withPad) {
        bool right = held(0, Key::D) || held(0, Key::Right) || (withPad && held(1, Key::D));
        bool left = held(0, Key::A) || held(0, Key::Left) || (withPad && held(1, Key::A));
        return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    };
    // Must come after the SetKeyFrom calls, whose pad row it reads. With the stick at 0.6 and no
    // keyboard key held, the pad holds D, so 0.6 + 0 - 1 = -0.4 is fed; Input's +1 for D brings it
    // back to 0.6.
    Input::SetAxis("Horizontal", steer + keyAxis(false) - keyAxis(true));
}

void SdlInput::Feed() {
    if (!pads_.empty() || hadPads_) ApplyPads(ReadPads());
    hadPads_ = !pads_.empty();
    Input::SetAxis("Zoom", zoom_);
    // The wheel and pinch add up between frames, so the sum must restart or the zoom would go on
    // by itself.
    zoom_ = 0;
    touches_.clear();
    for (const auto& p : pointers_) {
        Touch t;
        t.fingerId = p.fingerId;
        t.position = p.position;
        t.deltaPosition = p.delta;
        t.phase = p.phase;
        t.tapCount = p.tapCount;
        touches_.push_back(t);
    }
    Input::SetTouches(touches_);
    // Move on for the next frame.
    for (auto& p : pointers_) {
        p.delta = {};
        if (p.upPending) { p.phase = TouchPhase::Ended; p.upPending = false; }
        else if (p.phase == TouchPhase::Began || p.phase == TouchPhase::Moved) p.phase = TouchPhase::Stationary;
        else if (p.phase == TouchPhase::Ended) p.phase = TouchPhase::Canceled;  // delivered: drop below
    }
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const Pointer& p) { return p.phase == TouchPhase::Canceled; }),
                    pointers_.end());
}

} // namespace furrow

