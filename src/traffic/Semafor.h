#pragma once
// A junction with traffic lights: one SemaforPart per approach, given the
// right of way in turn. The approach that has it shows yellow for a second,
// green, then yellow for the last two seconds of its `greenTime`; every
// other approach shows red. Drivers treat yellow like green: a part's stop
// trigger is tagged "semaforOn" while it shows green or yellow and
// "semaforOff" while it shows red, and a driver that entered it polls
// `isOn`. The cycle counts whole seconds of game time, and each edge is
// passed once its second has come (at least that many seconds), so a long
// frame never skips one.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <string_view>
#include <vector>

namespace furrow {

class GameObject;

class SemaforPart : public Component {
public:
    std::vector<Ref<GameObject>> greens, yellows, reds;  // lamps
    bool isOn = false;                                   // green or yellow: drive on

    void SetGreen();
    void SetYellow();
    void SetRed();
    // What the lamps show: "red", "yellow" or "green".
    const char* Phase() const;

    void Configure(Config& c) override;

private:
    enum class Lamp { Red, Yellow, Green };
    void Show(Lamp lamp, bool on);
    Lamp lamp_ = Lamp::Red;
};

class Semafor : public Behaviour {
public:
    std::vector<Ref<SemaforPart>> semafoare;  // the approaches, in the order of the cycle
    int semOn = 0;                            // the approach with the right of way
    int greenTime = 11;                       // seconds an approach keeps it
    int startTime = 0;                        // whole seconds of game time the phase began
    int passedSeconds = 0;

    // The approach semOn yellow, every other one red.
    void ChangeLights();
    // Five seconds more for the current phase.
    void LungesteTimp();
    // Puts approach k at a phase: "green" or "yellow" (the opening yellow)
    // with the right of way, "red" with the right of way passed to the next
    // approach. False for no such approach or phase, or red at a junction of
    // one approach.
    bool Force(int k, std::string_view phase);

    void Configure(Config& c) override;
    void Start() override;
    void LateUpdate() override;

private:
    SemaforPart* Part(int i) const;
    int Count() const { return static_cast<int>(semafoare.size()); }
    int stage_ = 0;  // of the phase: 0 the opening yellow, 1 green, 2 the closing yellow
};

} // namespace furrow
