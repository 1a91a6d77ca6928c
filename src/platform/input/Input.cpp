/*
 * Holds the input of the whole program in one shared state and separates what is fed from what a
 * frame sees. The setters for keys, axes and buttons write fed values at any time; BeginFrame
 * turns them into this frame's values and, for keys and buttons, keeps the last frame's, which the
 * Down and Up queries compare. BeginFrame therefore has to run once a frame, before the game reads
 * input. Touches, acceleration and screen size bypass this and apply at once. There is no locking,
 * so feeding and reading belong on one thread.
 */
#include "platform/input/Input.h"
#include <array>
#include <cctype>
#include <string>

namespace furrow {
namespace {
// Sizes the key arrays, so Key::Count must stay above the value of each real key.
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
struct State {
    std::array<bool, kKeys> fed{};     // as fed between frames
    std::array<bool, kKeys> now{};     // this frame
    std::array<bool, kKeys> before{};  // last frame
    std::array<bool, kKeys> pressedSinceLast{};  // a press and release between two frames still counts
    std::vector<Touch> touches;
    Vector3 accel{0, 0, -1};
    int width = 1280, height = 720;
    // Shared by axes and buttons, but only buttons use before and pulse; pulse does for them what
    // pressedSinceLast does for keys.
    struct Named { std::string name; float fed = 0, now = 0, before = 0; bool pulse = false; };
    std::vector<Named> axes, buttons;  // few entries, found by name
};
State& S() { static State s; return s; }

struct KeyName { const char* name; Key key; };
const KeyName kNames[] = {
    {"W", Key::W}, {"A", Key::A}, {"S", Key::S}, {"D", Key::D}, {"Q", Key::Q}, {"E", Key::E},
    {"R", Key::R}, {"F", Key::F}, {"H", Key::H}, {"L", Key::L}, {"C", Key::C}, {"M", Key::M},
    {"P", Key::P}, {"Space", Key::Space}, {"Escape", Key::Escape}, {"Return", Key::Return},
    {"Tab", Key::Tab}, {"Up", Key::Up}, {"Down", Key::Down}, {"Left", Key::Left},
    {"Right", Key::Right}, {"LeftShift", Key::LeftShift}, {"F1", Key::F1}, {"F11", Key::F11},
    {"1", Key::Alpha1}, {"2", Key::Alpha2}, {"3", Key::Alpha3},
};
size_t Idx(Key k) { return static_cast<size_t>(k); }

// The pointer holds only until the next entry is added, since push_back may move the list. Names
// match exactly, case included, unlike key names.
State::Named* FindNamed(std::vector<State::Named>& list, std::string_view name, bool add) {
    for (auto& n : list) if (n.name == name) return &n;
    if (!add) return nullptr;
    list.push_back({std::string(name)});
    return &list.back();
}
// A name never fed reads as 0 and is not added, so queries don't grow the list.
float NamedNow(std::vector<State::Named>& list, std::string_view name) {
    auto* n = FindNamed(list, name, false);
    return n ? n->now : 0.0f;
}
} // namespace

bool Input::GetKey(Key k) { return S().now[Idx(k)]; }
bool Input::GetKeyDown(Key k) { return S().now[Idx(k)] && !S().before[Idx(k)]; }
bool Input::GetKeyUp(Key k) { return !S().now[Idx(k)] && S().before[Idx(k)]; }

Key Input::KeyFromName(std::string_view name) {
    for (auto& n : kNames) {
        std::string_view a = n.name;
        // Equal length is settled first, which keeps name[i] in range in the loop below.
        if (a.size() != name.size()) continue;
        bool eq = true;
        for (size_t i = 0; i < a.size() && eq; ++i)
            eq = std::tolower(static_cast<unsigned char>(a[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (eq) return n.key;
    }
    return Key::None;
}

void Input::SetKey(Key k, bool down) {
    S().fed[Idx(k)] = down;
    // A release doesn't clear this mark; it lasts until the next BeginFrame, which is how a quick
    // tap survives.
    if (down) S().pressedSinceLast[Idx(k)] = true;
}

float Input::GetAxis(std::string_view name) {
    auto& s = S();
    float fed = NamedNow(s.axes, name);
    // Opposite keys cancel out: D and A together give 0. Names other than the two below have no
    // keys and return the fed value as it is, without the clamp.
    float keys = 0.0f;
    if (name == "Horizontal")
        keys = (s.now[Idx(Key::D)] || s.now[Idx(Key::Right)] ? 1.0f : 0.0f) - (s.now[Idx(Key::A)] || s.now[Idx(Key::Left)] ? 1.0f : 0.0f);
    else if (name == "Vertical")
        keys = (s.now[Idx(Key::W)] || s.now[Idx(Key::Up)] ? 1.0f : 0.0f) - (s.now[Idx(Key::S)] || s.now[Idx(Key::Down)] ? 1.0f : 0.0f);
    else
        return fed;
    // Keys and fed value add up before clamping: D held with 0.5 fed makes 1.5, returned as 1.
    float v = keys + fed;
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

void Input::SetAxis(std::string_view name, float value) { FindNamed(S().axes, name, true)->fed = value; }

bool Input::GetButton(std::string_view name) { return NamedNow(S().buttons, name) != 0.0f; }
bool Input::GetButtonDown(std::string_view name) {
    auto* n = FindNamed(S().buttons, name, false);
    return n && n->now != 0.0f && n->before == 0.0f;
}
bool Input::GetButtonUp(std::string_view name) {
    auto* n = FindNamed(S().buttons, name, false);
    return n && n->now == 0.0f && n->before != 0.0f;
}
void Input::SetButton(std::string_view name, bool down) {
    auto* n = FindNamed(S().buttons, name, true);
    n->fed = down ? 1.0f : 0.0f;
    // Remembers the press even if the button is released again before the next frame.
    if (down) n->pulse = true;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// The index is not checked and must be below touchCount. The reference points into the stored
// list, so don't keep it across SetTouches.
const Touch& Input::GetTouch(int i) { return S().touches[static_cast<size_t>(i)]; }
void Input::SetTouches(const std::vector<Touch>& t) { S().touches = t; }
Vector3 Input::acceleration() { return S().accel; }
void Input::SetAcceleration(const Vector3& a) { S().accel = a; }
namespace {
bool g_tiltSensor = true;
}
bool Input::hasTiltSensor() { return g_tiltSensor; }
void Input::SetTiltSensor(bool present) { g_tiltSensor = present; }
int Input::screenWidth() { return S().width; }
int Input::screenHeight() { return S().height; }
void Input::SetScreenSize(int w, int h) { S().width = w; S().height = h; }

// Screen size and the tilt sensor flag are left as they are. Since the last frame's values are
// cleared too, a key held at this moment gives no GetKeyUp afterwards.
void Input::Reset() {
    auto& s = S();
    s.fed.fill(false); s.now.fill(false); s.before.fill(false); s.pressedSinceLast.fill(false);
    s.touches.clear();
    s.accel = {0, 0, -1};
    s.axes.clear();
    s.buttons.clear();
}

void Input::BeginFrame() {
    auto& s = S();
    // Must come before the loop, which overwrites now and also reads before.
    s.before = s.now;
    // For a tap between frames, this frame reads down and the next one up, so GetKeyDown and
    // GetKeyUp are each true once. A key that was already down last frame gets no such extension:
    // released, tapped and released again, it reads as up.
    for (size_t i = 0; i < kKeys; ++i) {
        // A tap that went down and up between two frames is seen down for one frame.
        s.now[i] = s.fed[i] || (s.pressedSinceLast[i] && !s.before[i]);
        // Cleared even when it had no effect, or an old press would show up as a new tap in a
        // later frame.
        s.pressedSinceLast[i] = false;
    }
    // An axis keeps its last fed value in each frame until it is fed again.
    for (auto& a : s.axes) a.now = a.fed;
    for (auto& b : s.buttons) {
        b.before = b.now;
        // The same tap rule as for keys, with 1 and 0 in place of true and false.
        b.now = (b.fed != 0.0f || (b.pulse && b.before == 0.0f)) ? 1.0f : 0.0f;
        b.pulse = false;
    }
}

// Empty because BeginFrame does the whole turnover from one frame to the next.
void Input::EndFrame() {}

} // namespace furrow
