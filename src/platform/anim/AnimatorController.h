#pragma once
// The states, parameters and transitions an Animator runs, read from a JSON
// resource (format in this folder's README) and shared by every Animator
// that names it.
#include "platform/anim/AnimationClip.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

enum class AnimatorParameterType : unsigned char { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
    enum class Op : unsigned char { Equals, NotEquals, Greater, Less };
    int parameter = -1;
    Op op = Op::Equals;
    float value = 0;
};

struct AnimatorStateInfo {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
};

// From `from` (-1: from any state but `to` itself) to `to` when every
// condition holds and, with an exit time, once the state has run that share
// of its clip (a looping state: each time its loop passes that point). The
// cross-fade takes `duration` seconds. Triggers a transition uses are
// consumed when it fires.
struct AnimatorTransition {
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.1f;
    float exitTime = -1;  // share of the clip; -1 none
};

class AnimatorController {
public:
    std::string name;
    std::string resourcePath;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateInfo> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view n) const;
    int FindParameter(std::string_view n) const;

    // Reads a controller from its document; false with `error` naming the
    // field that is wrong. Clips are loaded through the ClipLibrary.
    static bool Parse(const nlohmann::json& doc, AnimatorController& out, std::string& error);
    // The controller in assets/<path>.json; null with `error` ("<file>:
    // <field>: <what is wrong>").
    static std::shared_ptr<const AnimatorController> Load(std::string_view path, std::string& error);
};

} // namespace furrow
