#pragma once
// What the player is doing with keys, touches and the device's tilt. The
// desktop app and the headless runner feed it between frames (SetKey,
// touches, acceleration); the game reads it during a frame. Edges (down, up)
// hold for exactly one frame.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include <string_view>
#include <vector>

namespace furrow {

enum class Key {
    None, W, A, S, D, Q, E, R, F, H, L, C, M, P, Space, Escape, Return, Tab,
    Up, Down, Left, Right, LeftShift, F1, F11, Alpha1, Alpha2, Alpha3, Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    // Keys.
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static Key KeyFromName(std::string_view name);  // "W", "Escape", "Space", ...
    static void SetKey(Key k, bool down);           // fed by the app / runner

    // Named axes from the keys: "Horizontal" (A/D, Left/Right), "Vertical" (S/W, Down/Up), in -1..1,
    // plus axes the app feeds (SetAxis): a gamepad's stick adds to
    // "Horizontal"/"Vertical" (the sum is clamped to -1..1); "Gas", "Brake"
    // (triggers, 0..1), "CameraX", "CameraY" (right stick), "Zoom" (mouse
    // wheel notches and pinch, positive zooms in; for this frame only).
    static float GetAxis(std::string_view name);
    static void SetAxis(std::string_view name, float value);

    // Named buttons the app feeds, such as a gamepad's "Engine", "Work",
    // "Camera", "Pause", "Lights", "Horn" (see the desktop app's README).
    // Edges hold for one frame, like keys.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void SetButton(std::string_view name, bool down);

    // Touches of this frame.
    static int touchCount();
    static const Touch& GetTouch(int i);
    static void SetTouches(const std::vector<Touch>& touches);

    // Device acceleration in g (x: tilt to the right is positive).
    static Vector3 acceleration();
    static void SetAcceleration(const Vector3& a);
    // Whether the device has a tilt sensor at all (a phone has, a desktop
    // has not). A property of the device: Reset leaves it as it is.
    static bool hasTiltSensor();
    static void SetTiltSensor(bool present);

    // Screen size in pixels, for layout and touch mapping.
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int w, int h);

    static void Reset();
    static void BeginFrame();
    static void EndFrame();
};

} // namespace furrow
