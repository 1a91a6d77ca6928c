/*
 * Turns a controller's JSON document into lists of parameters, states and transitions that refer
 * to one another by index, with -1 for a name that is not found. Parsing runs in a fixed order,
 * parameters, then states, then transitions, because conditions and transitions look their names
 * up in the lists already filled. The helpers return false at the first fault and put the field's
 * place in `error`, which the callers pass up unchanged. The target is filled as parsing goes, so
 * after a failure it holds a partial controller; the cached load builds into a fresh object and
 * drops it in that case.
 */
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParsedResources.h"
#include <cmath>
#include <nlohmann/json.hpp>

namespace furrow {

using json = nlohmann::json;

int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Refuses a misspelt optional field, which would otherwise be ignored and leave its default in
// force without a word. `at` is empty for the top level of the document, and then the message
// starts without a place and colon.
bool OnlyKeys(const json& o, std::initializer_list<const char*> keys, const std::string& at, std::string& error) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            error = at + (at.empty() ? "" : ": ") + "unknown field '" + it.key() + "'";
            return false;
        }
    }
    return true;
}

bool ParseType(const std::string& s, AnimatorParameterType& t) {
    if (s == "bool") t = AnimatorParameterType::Bool;
    else if (s == "float") t = AnimatorParameterType::Float;
    else if (s == "int") t = AnimatorParameterType::Int;
    else if (s == "trigger") t = AnimatorParameterType::Trigger;
    else return false;
    return true;
}

bool ParseCondition(const json& c, const AnimatorController& ctl, const std::string& at, AnimatorCondition& out,
                    std::string& error) {
    // The size is tested before c[0] is read, so an empty list ends here instead of being indexed.
    // One to three items pass; the exact count depends on the parameter's type and is checked
    // further down.
    if (!c.is_array() || c.empty() || c.size() > 3 || !c[0].is_string()) {
        error = at + ": expected [parameter, operator, value] or [trigger]";
        return false;
    }
    // The condition keeps the parameter's index, not its name, so the parameters must be complete
    // by now and their order must not change afterwards.
    out.parameter = ctl.FindParameter(c[0].get<std::string>());
    if (out.parameter < 0) {
        error = at + ": no parameter '" + c[0].get<std::string>() + "'";
        return false;
    }
    const AnimatorParameter& p = ctl.parameters[static_cast<size_t>(out.parameter)];
    if (p.type == AnimatorParameterType::Trigger) {
        if (c.size() != 1) {
            error = at + ": a trigger is a condition of its own: [\"" + p.name + "\"]";
            return false;
        }
        // A trigger is stored as an ordinary comparison with 1, so it has the same form as a bool
        // condition that waits for true.
        out.op = AnimatorCondition::Op::Equals;
        out.value = 1;
        return true;
    }
    if (c.size() != 3 || !c[1].is_string()) {
        error = at + ": expected [parameter, operator, value]";
        return false;
    }
    const std::string op = c[1].get<std::string>();
    // Order has no meaning for a bool, so > and < with a bool fall through to the error, as does
    // an operator that is not known.
    if (op == "==") out.op = AnimatorCondition::Op::Equals;
    else if (op == "!=") out.op = AnimatorCondition::Op::NotEquals;
    else if (op == ">" && p.type != AnimatorParameterType::Bool) out.op = AnimatorCondition::Op::Greater;
    else if (op == "<" && p.type != AnimatorParameterType::Bool) out.op = AnimatorCondition::Op::Less;
    else {
        error = at + ": operator '" + op + "' does not apply to " + (p.type == AnimatorParameterType::Bool ? "a bool" : "a number");
        return false;
    }
    if (p.type == AnimatorParameterType::Bool) {
        if (!c[2].is_boolean()) {
            error = at + ": '" + p.name + "' is a bool: compare it with true or false";
            return false;
        }
        // Values of all types are held as floats: ["open", "==", false] becomes Equals with 0, and
        // the same with true becomes Equals with 1.
        out.value = c[2].get<bool>() ? 1.0f : 0.0f;
    } else {
        // A JSON number can be too large for a float, such as 1e300, so the converted value is
        // tested and not only the JSON type.
        if (!c[2].is_number() || !std::isfinite(c[2].get<float>())) {
            error = at + ": '" + p.name + "' is a number: compare it with a number";
            return false;
        }
        out.value = c[2].get<float>();
    }
    return true;
}

// The "name" of a list item: a string not empty and not taken by an earlier item.
template <typename Taken>
bool ItemName(const json& o, const std::string& at, Taken taken, std::string& out, std::string& error) {
    // On a const document, operator[] must not be used with a key that is missing, so contains()
    // has to come first here and in the other field checks.
    if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty()) {
        error = at + ".name: expected a name";
        return false;
    }
    out = o["name"].get<std::string>();
    if (taken(out)) {
        error = at + ".name: '" + out + "' is there twice";
        return false;
    }
    return true;
}

// A number field within [lo, hi], when present.
bool Number(const json& o, const char* key, float lo, float hi, const std::string& at, const char* what, float& out,
            std::string& error) {
    // An absent field is no error: `out` keeps the default its struct gave it, so a transition
    // without a duration fades for 0.1 seconds.
    if (!o.contains(key)) return true;
    const json& v = o[key];
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!v.is_number() || !(v.get<float>() >= lo && v.get<float>() <= hi)) {
        error = at + "." + key + ": expected " + what;
        return false;
    }
    out = v.get<float>();
    return true;
}

bool ParseParameters(const json& doc, AnimatorController& out, std::string& error) {
    out.parameters.clear();
    if (!doc.contains("parameters")) return true;
    const json& ps = doc["parameters"];
    if (!ps.is_array()) {
        error = "parameters: expected a list";
        return false;
    }
    for (size_t i = 0; i < ps.size(); ++i) {
        std::string at = "parameters[" + std::to_string(i) + "]";
        const json& p = ps[i];
        AnimatorParameter param;
        if (!p.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        // Duplicates are looked for in the list built so far, so each parameter must be pushed
        // before the next one is read. Of two equal names the second is reported.
        if (!OnlyKeys(p, {"name", "type", "default"}, at, error) ||
            !ItemName(p, at, [&](const std::string& n) { return out.FindParameter(n) >= 0; }, param.name, error))
            return false;
        if (!p.contains("type") || !p["type"].is_string() || !ParseType(p["type"].get<std::string>(), param.type)) {
            error = at + ".type: expected \"bool\", \"float\", \"int\" or \"trigger\"";
            return false;
        }
        if (p.contains("default")) {
            const json& d = p["default"];
            bool isBool = param.type == AnimatorParameterType::Bool;
            // A trigger takes no default at all. A bool needs true or false, and the number types
            // need a value that is finite as a float; a whole number is not demanded for an int.
            if (param.type == AnimatorParameterType::Trigger || (isBool ? !d.is_boolean() : !d.is_number()) ||
                (!isBool && !std::isfinite(d.get<float>()))) {
                error = at + ".default: does not fit a " + p["type"].get<std::string>();
                return false;
            }
            param.defaultValue = isBool ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
        }
        out.parameters.push_back(std::move(param));
    }
    return true;
}

bool ParseStates(const json& doc, AnimatorController& out, std::string& error) {
    out.states.clear();
    // At least one state is required, which makes index 0 a valid default state when the document
    // names none.
    if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
        error = "states: expected a list of states";
        return false;
    }
    const json& ss = doc["states"];
    for (size_t i = 0; i < ss.size(); ++i) {
        std::string at = "states[" + std::to_string(i) + "]";
        const json& s = ss[i];
        if (!s.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        AnimatorStateInfo st;
        if (!OnlyKeys(s, {"name", "clip", "speed"}, at, error) ||
            !ItemName(s, at, [&](const std::string& n) { return out.FindState(n) >= 0; }, st.name, error) ||
            !Number(s, "speed", -100, 100, at, "a number from -100 to 100", st.speed, error))
            return false;
        if (!s.contains("clip") || !s["clip"].is_string()) {
            error = at + ".clip: expected a clip's resource path";
            return false;
        }
        // The clip's loader reports into its own string so that the state's place can be put in
        // front of its message.
        std::string why;
        st.clip = ClipLibrary::Load(s["clip"].get<std::string>(), why);
        if (!st.clip) {
            error = at + ".clip: " + why;
            return false;
        }
        out.states.push_back(std::move(st));
    }
    out.defaultState = 0;
    // Read after all the states, so the default may name any of them. The lookup assigns and tests
    // in one step, and the || keeps it from running on a value that is not a string.
    if (doc.contains("default") &&
        (!doc["default"].is_string() || (out.defaultState = out.FindState(doc["default"].get<std::string>())) < 0)) {
        error = "default: expected the name of one of the states";
        return false;
    }
    return true;
}

bool ParseTransition(const json& t, const std::string& at, const AnimatorController& ctl, AnimatorTransition& tr,
                     std::string& error) {
    if (!t.is_object()) {
        error = at + ": expected an object";
        return false;
    }
    if (!OnlyKeys(t, {"from", "to", "when", "duration", "exitTime"}, at, error)) return false;
    if (!t.contains("from") || !t["from"].is_string()) {
        error = at + ".from: expected a state's name or \"any\"";
        return false;
    }
    const std::string from = t["from"].get<std::string>();
    // -1 stands for "any" here, yet it is also what a failed lookup returns. The check below
    // therefore tests the word again to tell the two apart.
    tr.from = from == "any" ? -1 : ctl.FindState(from);
    if (from != "any" && tr.from < 0) {
        error = at + ".from: no state '" + from + "'";
        return false;
    }
    if (!t.contains("to") || !t["to"].is_string() || (tr.to = ctl.FindState(t["to"].get<std::string>())) < 0) {
        error = at + ".to: expected the name of one of the states";
        return false;
    }
    if (!Number(t, "duration", 0, 60, at, "seconds from 0 to 60", tr.duration, error) ||
        !Number(t, "exitTime", 0, 100, at, "a share of the clip from 0 to 100", tr.exitTime, error))
        return false;
    if (t.contains("when")) {
        const json& w = t["when"];
        if (!w.is_array()) {
            error = at + ".when: expected a list of conditions";
            return false;
        }
        // An absent or empty "when" leaves the conditions empty, which passes only together with
        // an exit time.
        for (size_t k = 0; k < w.size(); ++k) {
            AnimatorCondition c;
            if (!ParseCondition(w[k], ctl, at + ".when[" + std::to_string(k) + "]", c, error)) return false;
            tr.conditions.push_back(c);
        }
    }
    // With neither, nothing would hold the transition back. exitTime starts at -1 and the range
    // check admits nothing below 0, so a negative value means it was not given, while an exit time
    // of 0 counts as given.
    if (tr.conditions.empty() && tr.exitTime < 0) {
        error = at + ": a transition needs a condition or an exit time";
        return false;
    }
    return true;
}

} // namespace

bool AnimatorController::Parse(const json& doc, AnimatorController& out, std::string& error) {
    if (!doc.is_object()) {
        error = "a controller is an object";
        return false;
    }
    if (!OnlyKeys(doc, {"name", "comment", "parameters", "states", "default", "transitions"}, "", error)) return false;
    if (!doc.contains("name") || !doc["name"].is_string()) {
        error = "name: expected the controller's name";
        return false;
    }
    out.name = doc["name"].get<std::string>();
    // The || keeps the states from being read after bad parameters. Both lists must be whole
    // before the transitions, which store indices into them.
    if (!ParseParameters(doc, out, error) || !ParseStates(doc, out, error)) return false;
    // Cleared before the early return, so a reused target without "transitions" does not keep old
    // entries whose indices belong to other states.
    out.transitions.clear();
    if (!doc.contains("transitions")) return true;
    const json& ts = doc["transitions"];
    if (!ts.is_array()) {
        error = "transitions: expected a list";
        return false;
    }
    // Transitions keep the document's order.
    for (size_t i = 0; i < ts.size(); ++i) {
        AnimatorTransition tr;
        if (!ParseTransition(ts[i], "transitions[" + std::to_string(i) + "]", out, tr, error)) return false;
        out.transitions.push_back(std::move(tr));
    }
    return true;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path, std::string& error) {
    // One cache serves all callers for the life of the program, so loading the same path again
    // returns the same controller as long as its source document is unchanged.
    static ParsedResources<AnimatorController> controllers;
    return controllers.Load(path, "controller", error);
}

} // namespace furrow
