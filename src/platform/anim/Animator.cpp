/*
 * Runs a state machine over a ClipMixer: the controller supplies states, parameters and
 * transitions, and this component holds their current values. SetController builds one mixer state
 * for each controller state, so an index found in the controller also serves the mixer. Update
 * steps time, follows at most one transition and then writes the pose. Setting a parameter changes
 * nothing on screen until a later Update finds a transition whose conditions hold.
 */
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(Animator)

namespace {
const std::string kNone;
}

bool Animator::SetController(std::shared_ptr<const AnimatorController> c, std::string& error) {
    // Everything from the old controller goes first, so a null or failing controller leaves the
    // animator without one instead of with a mix of two.
    mixer_ = ClipMixer{};
    mixer_.SetRoot(transform());
    controller_.reset();
    values_.clear();
    started_ = false;
    if (!c) return true;
    // States are added in the controller's order, because Play and CrossFade use one index for
    // both lists.
    for (const AnimatorStateInfo& s : c->states) {
        if (!mixer_.AddState(s.name, s.clip, error)) {
            error = "state '" + s.name + "': " + error;
            // Drops the states added before the failure, which would otherwise have no controller
            // behind them.
            mixer_ = ClipMixer{};
            return false;
        }
    }
    controller_ = std::move(c);
    // Values lie in the same order as the controller's parameters, which is how the index from
    // FindParameter reaches them.
    for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
    return true;
}

void Animator::Configure(Config& c) {
    std::string path;
    if (c.Read("controller", path)) {
        std::string error;
        std::shared_ptr<const AnimatorController> ctl = AnimatorController::Load(path, error);
        if (!ctl) c.Error("controller: " + error);
        else if (!SetController(std::move(ctl), error)) c.Error("controller: " + path + ": " + error);
    }
    c.Read("speed", speed);
    if (!std::isfinite(speed) || std::fabs(speed) > 100) c.Error("speed: expected a number from -100 to 100");
}

void Animator::Awake() {
    if (!mixer_.root()) mixer_.SetRoot(transform());
    // A state started before Awake is kept; the default state is for an animator that has not
    // started.
    if (controller_ && !started_) {
        Play(controller_->states[static_cast<size_t>(controller_->defaultState)].name);
        mixer_.Apply(true);
    }
}

// ------------------------------------------------------------- parameters

float Animator::Value(std::string_view name, bool& found) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    found = i >= 0;
    return found ? values_[static_cast<size_t>(i)] : 0.0f;
}

// Bools, ints, floats and triggers all share one list of floats. The parameter's declared type is
// not compared with the setter used; what serves the log message alone.
void Animator::Set(std::string_view name, float value, const char* what) {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) {
        Log::Debug("animator '{}': no {} parameter '{}'", gameObject() ? gameObject()->name() : "", what, name);
        return;
    }
    values_[static_cast<size_t>(i)] = value;
}

void Animator::SetBool(std::string_view name, bool value) { Set(name, value ? 1.0f : 0.0f, "bool"); }
bool Animator::GetBool(std::string_view name) const {
    bool found;
    return Value(name, found) != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    // NaN and infinity are dropped and the old value stays, since a NaN would fail every ordered
    // comparison in a condition.
    if (std::isfinite(value)) Set(name, value, "float");
}
float Animator::GetFloat(std::string_view name) const {
    bool found;
    return Value(name, found);
}
// Stored as a float, so whole numbers are exact up to 16777216 in size.
void Animator::SetInteger(std::string_view name, int value) { Set(name, static_cast<float>(value), "int"); }
int Animator::GetInteger(std::string_view name) const {
    bool found;
    return static_cast<int>(Value(name, found));
}
void Animator::SetTrigger(std::string_view name) { Set(name, 1, "trigger"); }
void Animator::ResetTrigger(std::string_view name) { Set(name, 0, "trigger"); }
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// ------------------------------------------------------------------ states

bool Animator::HasState(std::string_view name) const { return controller_ && controller_->FindState(name) >= 0; }

bool Animator::CrossFade(std::string_view state, float seconds) {
    int i = controller_ ? controller_->FindState(state) : -1;
    if (i < 0) {
        Log::Debug("animator '{}': no state '{}'", gameObject() ? gameObject()->name() : "", state);
        return false;
    }
    mixer_.CrossFade(i, seconds);
    if (AnimationState* s = mixer_.State(i)) s->speed = controller_->states[static_cast<size_t>(i)].speed;
    // The exit-time test compares against this, so it must restart with the new state.
    lastNormalized_ = 0;
    started_ = true;
    return true;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    int i = controller_ ? controller_->FindState(state) : -1;
    if (i < 0) return false;
    mixer_.Play(i);
    AnimationState* s = mixer_.State(i);
    s->speed = controller_->states[static_cast<size_t>(i)].speed;
    s->SetNormalizedTime(normalizedTime);
    // Starting at 0.5 with an exit time of 0.25 in a looping clip must not count as passing it;
    // the transition waits for 1.25.
    lastNormalized_ = normalizedTime;
    started_ = true;
    return true;
}

const std::string& Animator::currentState() const {
    const AnimationState* s = mixer_.State(mixer_.current());
    return s ? s->name() : kNone;
}

float Animator::currentNormalizedTime() const {
    const AnimationState* s = mixer_.State(mixer_.current());
    return s ? s->normalizedTime() : 0.0f;
}

// All conditions must hold, and a transition without any holds at once.
bool Animator::Holds(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.op) {
        case AnimatorCondition::Op::Equals: ok = v == c.value; break;
        case AnimatorCondition::Op::NotEquals: ok = v != c.value; break;
        case AnimatorCondition::Op::Greater: ok = v > c.value; break;
        case AnimatorCondition::Op::Less: ok = v < c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::FollowTransitions() {
    const int cur = mixer_.current();
    const AnimationState* s = mixer_.State(cur);
    const float now = s ? s->normalizedTime() : 0.0f;
    for (const AnimatorTransition& t : controller_->transitions) {
        // A negative from means any state, and such a transition is skipped while its target is
        // already current, or it would restart that state again and again.
        if (t.from >= 0 && t.from != cur) continue;
        if (t.from < 0 && t.to == cur) continue;
        if (!Holds(t)) continue;
        if (t.exitTime >= 0) {
            if (!s) continue;
            const bool loops = s->wrapMode == WrapMode::Loop || s->wrapMode == WrapMode::PingPong;
            // A looping state passes its exit time once per lap: with 0.75, going from 1.7 to 1.8
            // lifts the floor from 0 to 1 and fires, while 1.8 to 1.9 does not. The second test
            // covers exit times beyond the first lap: with 1.5, going from 0.4 to 0.6 also lifts
            // the floor, from -2 to -1, but is too early.
            const bool passed = loops ? std::floor(now - t.exitTime) > std::floor(lastNormalized_ - t.exitTime) &&
                                            now >= t.exitTime
                                      : now >= t.exitTime;
            if (!passed) continue;
        }
        // Triggers are cleared when their transition is taken, so one still waiting for its exit
        // time stays set.
        for (const AnimatorCondition& c : t.conditions)
            if (controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                values_[static_cast<size_t>(c.parameter)] = 0;
        CrossFade(controller_->states[static_cast<size_t>(t.to)].name, t.duration);
        // The first match in list order wins. Returning here also keeps the 0 that CrossFade put
        // in lastNormalized_ from being overwritten with the old state's time.
        return;
    }
    lastNormalized_ = now;
}

void Animator::Update() {
    if (!controller_) return;
    // Time moves first so that transitions judge the new time, and the pose is written last so
    // that it includes a fade begun in this frame.
    mixer_.Step(Time::deltaTime * speed);
    FollowTransitions();
    mixer_.Apply();
}

} // namespace furrow
