#pragma once
// Turns SDL's events into what the game reads through Input: the mouse is
// one touch (a double click is a double tap), touch-screen fingers are
// touches, keys are keys, a gamepad drives through the same keys (W, S, A, D,
// Escape) plus named buttons and axes, the wheel and a two-finger pinch zoom.
#include "platform/input/Input.h"
#include <SDL.h>
#include <array>
#include <cstdint>
#include <vector>

namespace furrow {

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    // Window size in window coordinates and in drawable pixels (they differ
    // on high-density screens); touches are reported in pixels.
    void SetWindowSize(int windowW, int windowH, int pixelW, int pixelH);
    void Handle(const SDL_Event& e);
    // Hands this frame's state to Input, then moves touches on (ended ones go,
    // new ones become stationary).
    void Feed();

    // One gamepad's state as SDL reports it: axes in SDL's raw range
    // (sticks -32768..32767, triggers 0..32767) and buttons, indexed by
    // SDL_GameControllerAxis and SDL_GameControllerButton.
    struct PadState {
        std::array<int16_t, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    };
    // Hands the pads' axes, buttons and the keys they stand for to Input.
    // Feed does this with the connected pads; with none it is not called,
    // but once more after the last pad goes so that nothing stays held.
    void ApplyPads(const std::vector<PadState>& pads);

private:
    struct Pointer {
        int64_t source = 0;   // SDL finger id, or -1 for the mouse
        int fingerId = 0;
        Vector2 position, delta;
        TouchPhase phase = TouchPhase::Began;
        int tapCount = 1;
        bool upPending = false;  // went up before its Began was seen
    };
    Pointer* Find(int64_t source);
    void Down(int64_t source, Vector2 at, int taps);
    void Move(int64_t source, Vector2 at);
    void Up(int64_t source, Vector2 at);
    Vector2 FromWindow(float x, float y) const;
    void SetKeyFrom(Key k, int source, bool down);
    std::vector<PadState> ReadPads() const;
    void OpenPads();

    std::vector<Pointer> pointers_;
    std::vector<Touch> touches_;
    std::vector<SDL_GameController*> pads_;
    bool hadPads_ = false;
    // Key state from the keyboard (0) and the gamepad (1).
    std::array<std::array<bool, static_cast<size_t>(Key::Count)>, 2> keys_{};
    float zoom_ = 0;
    int windowW_ = 1280, windowH_ = 720, pixelW_ = 1280, pixelH_ = 720;
    uint32_t lastTapTime_ = 0;
    Vector2 lastTapAt_;
    int lastTapCount_ = 0;
};

} // namespace furrow
