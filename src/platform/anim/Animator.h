#pragma once
// The state machine of an object's animations: named states, each playing
// a clip; bool, float, int and trigger parameters the game sets; and
// transitions from state to state (cross-fades) when the parameters say so
// or when a state's clip has run far enough. The game can also cross-fade
// to a state by name. States and transitions come from a controller file.
//
//     animator->SetBool("Move_Stop", false);   // the transitions follow
//     animator->SetFloat("speed", 1.4f);
//     animator->CrossFade("unload", 0.1f);     // straight to a state
//     if (animator->currentState() == "unload") ...
//
// Content: { "type": "Animator", "controller": "Vehicles/Animators/wipers" }
// The controller's clips animate this object and the children their paths
// name. The machine starts in the controller's default state; time runs
// with the game and the transitions are looked at once a frame, before the
// pose is written.
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipMixer.h"
#include "platform/core/Behaviour.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Animator : public Behaviour {
public:
    float speed = 1;  // every state's speed is multiplied by it

    // Parameters. Setting one the controller does not have changes nothing
    // (and says so in the debug log); reading one gives false / 0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // States.
    bool HasState(std::string_view name) const;
    // Fades over to the state in `seconds` from its start; false when
    // there is no such state.
    bool CrossFade(std::string_view state, float seconds);
    // Jumps to the state (from `normalizedTime` of its clip).
    bool Play(std::string_view state, float normalizedTime = 0);
    // The state the machine is in or fading into ("" with no controller).
    const std::string& currentState() const;
    bool IsInTransition() const { return mixer_.InTransition(); }
    // How far the current state's clip has run (1 = once through).
    float currentNormalizedTime() const;
    const AnimatorController* controller() const { return controller_.get(); }
    // Gives the machine a controller made in code (false with `error` when a
    // clip's path names no object below this one).
    bool SetController(std::shared_ptr<const AnimatorController> c, std::string& error);

    void Configure(Config& c) override;
    void Awake() override;
    void Update() override;

private:
    void FollowTransitions();
    bool Holds(const AnimatorTransition& t) const;
    float Value(std::string_view name, bool& found) const;
    void Set(std::string_view name, float value, const char* what);
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;  // parameter values, in the controller's order
    ClipMixer mixer_;
    float lastNormalized_ = 0;   // the current state's normalized time a frame ago
    bool started_ = false;
};

} // namespace furrow
