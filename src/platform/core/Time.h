#pragma once
// Game time. Everything timed in the game compares these with stamps it keeps.
namespace furrow {

struct Time {
    static inline float time = 0;              // scaled game time since the engine started
    static inline float unscaledTime = 0;
    static inline float deltaTime = 0;         // scaled; 0 while timeScale is 0
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0;         // scaled time of the current fixed step
    static inline float timeScale = 1;
    static inline float maximumDeltaTime = 1.0f / 3.0f; // cap on scaled time fed to fixed steps per frame
    static inline int frameCount = 0;
    static inline bool inFixedStep = false;

    static void Reset() {
        time = unscaledTime = deltaTime = unscaledDeltaTime = fixedTime = 0;
        fixedDeltaTime = 0.02f;
        timeScale = 1;
        maximumDeltaTime = 1.0f / 3.0f;
        frameCount = 0;
        inFixedStep = false;
    }
};

} // namespace furrow
