/*
 * Moves a vehicle or implement of the running game on a scenario command, either to given
 * coordinates or through a named form. Forms and their optional word checkers are registered in
 * two tables keyed by word. Run first checks the words with CheckWords, which needs no scene, then
 * looks the machine up in MainGameplay's lists, and finally calls Place or the form. Because of
 * that order the later steps parse again without testing the results.
 */
#include "gameplay/TeleportForms.h"
#include "fieldwork/Trailer.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Vehicle.h"
#include <charconv>
#include <cmath>
#include <map>

namespace furrow {

namespace {

// A static inside the function is built on first use, so forms can be registered while other
// files' static objects are still being initialised. std::less<> lets Find look up a string_view
// without making a string.
std::map<std::string, TeleportForms::Form, std::less<>>& Forms() {
    static std::map<std::string, TeleportForms::Form, std::less<>> m;
    return m;
}
// Kept apart from the forms because a checker is optional.
std::map<std::string, TeleportForms::Words, std::less<>>& FormWords() {
    static std::map<std::string, TeleportForms::Words, std::less<>> m;
    return m;
}

// Coordinates beyond this (metres) are a mistake in the scenario: the map
// is a few kilometres across, and the physics loses its precision far out.
constexpr float kFarthest = 100000.0f;

// The limit applies to both signs and is itself allowed: with 360, both -360 and 360 pass and
// 360.5 fails. On failure `out` keeps its old value.
bool ParseFloat(const std::string& s, float& out, float limit = kFarthest) {
    double d = 0;
    if (!ScenarioNumber::Parse(s, d) || std::fabs(d) > limit) return false;
    out = static_cast<float>(d);
    return true;
}


// Clears the speed from before the move, so the machine does not carry on with it at the new
// place. Kinematic bodies are skipped, as they are not driven by their velocity.
void AtRest(Component& c) {
    if (Rigidbody* rb = c.GetComponent<Rigidbody>()) {
        if (!rb->isKinematic()) {
            rb->SetVelocity({});
            rb->SetAngularVelocity({});
        }
    }
}

} // namespace

// One of the two pointers must be set; Run sets exactly one, according to the first word.
Component& TeleportTarget::component() const {
    if (vehicle) return *vehicle;
    return *machine;
}

// A word registered twice keeps the later form. The constant result lets a registration serve as
// the initialiser of a static variable.
bool TeleportForms::Register(const std::string& word, Form f) {
    Forms()[word] = std::move(f);
    return true;
}

bool TeleportForms::RegisterWords(const std::string& word, Words w) {
    FormWords()[word] = std::move(w);
    return true;
}

// The whole word has to be used up, so "3x" fails, as do an empty word and a number too large for
// int. "-1" is read but refused, so `out` may be changed even when the result is false.
bool TeleportForms::ParseIndex(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// An empty string means the line is good; otherwise it is the message to show.
std::string TeleportForms::CheckWords(const ScenarioArgs& args) {
    if (args.size() < 3 || (args[0] != "vehicle" && args[0] != "machine"))
        return "teleport vehicle|machine INDEX x y z [yaw] | INDEX FORM ...";
    int index = 0;
    if (!ParseIndex(args[1], index)) return "teleport: '" + args[1] + "' is not an index";
    // The third word decides the kind of line: if it looks like a number, coordinates follow. Five
    // words are then x y z, and a sixth is the yaw.
    if (ScenarioNumber::Looks(args[2])) {
        float x = 0, y = 0, z = 0, yaw = 0;
        if (args.size() < 5 || args.size() > 6) return "teleport: expected x y z [yaw]";
        if (!ParseFloat(args[2], x) || !ParseFloat(args[3], y) || !ParseFloat(args[4], z) ||
            (args.size() == 6 && !ParseFloat(args[5], yaw, 360.0f)))
            return "teleport: x y z must be numbers within 100000 m, yaw within 360 degrees";
        return {};
    }
    if (!Find(args[2])) return "teleport: no form '" + args[2] + "'";
    auto words = FormWords().find(args[2]);
    // A form without a checker accepts any further words at this stage.
    if (words == FormWords().end()) return {};
    return words->second(args[0] == "machine", ScenarioArgs(args.begin() + 3, args.end()));
}

// The pointer stays valid when more forms are registered, since std::map does not move its
// elements.
const TeleportForms::Form* TeleportForms::Find(std::string_view word) {
    auto it = Forms().find(word);
    return it == Forms().end() ? nullptr : &it->second;
}

// A hitched implement keeps its pose relative to the vehicle: one standing 5 m straight behind is
// still 5 m behind after a turn of 90 degrees. The vehicle is set level, as only the yaw is given.
void TeleportForms::Place(TeleportTarget& target, const Vector3& position, float yawDegrees) {
    Transform* t = target.component().transform();
    Implement* hitched = target.vehicle ? target.vehicle->trailer.get() : nullptr;
    Vector3 localPos;
    Quaternion localRot;
    if (hitched) {
        Transform* ht = hitched->transform();
        // Has to be read before the vehicle moves; afterwards the old relation between the two is
        // lost.
        localPos = t->InverseTransformPoint(ht->position());
        localRot = Quaternion::Inverse(t->rotation()) * ht->rotation();
    }
    t->SetPositionAndRotation(position, Quaternion::Euler(0, yawDegrees, 0));
    AtRest(target.component());
    if (hitched) {
        hitched->transform()->SetPositionAndRotation(t->TransformPoint(localPos), t->rotation() * localRot);
        AtRest(*hitched);
    }
}

CommandResult TeleportForms::Run(const ScenarioArgs& args, ScenarioContext& ctx) {
    // The words are checked before the scene is looked at: a bad line is bad
    // in any scene.
    if (std::string why = CheckWords(args); !why.empty()) return CommandResult::Bad(why);
    int index = 0;
    // The result can be ignored, as CheckWords has accepted the same word.
    ParseIndex(args[1], index);
    const bool coordinates = ScenarioNumber::Looks(args[2]);
    float x = 0, y = 0, z = 0, yaw = 0;
    const Form* form = nullptr;
    if (coordinates) {
        ParseFloat(args[2], x);
        ParseFloat(args[3], y);
        ParseFloat(args[4], z);
        if (args.size() == 6) ParseFloat(args[5], yaw, 360.0f);
    } else {
        form = Find(args[2]);
    }
    TeleportTarget target;
    target.main = MainGameplay::Find();
    target.index = index;
    // From here on the line itself is good, so what goes wrong is reported with Fail, not Bad.
    if (!target.main) return CommandResult::Fail("teleport: no gameplay controller in the scene");
    if (args[0] == "vehicle") {
        auto& list = target.main->vehicles;
        // The index is not negative, since ParseIndex refuses that, so the cast cannot wrap.
        if (static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
            return CommandResult::Fail("teleport: no vehicle " + args[1] + " (the roster has " +
                                       std::to_string(list.size()) + ")");
        target.vehicle = list[static_cast<size_t>(index)].get();
    } else {
        auto& list = target.main->machineries;
        if (static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
            return CommandResult::Fail("teleport: no machine " + args[1] + " (the roster has " +
                                       std::to_string(list.size()) + ")");
        target.machine = list[static_cast<size_t>(index)].get();
    }
    if (coordinates) {
        Place(target, {x, y, z}, yaw);
        return CommandResult::Success();
    }
    ScenarioArgs rest(args.begin() + 3, args.end());
    // The form is not null here: without coordinates, CheckWords has already found it under this
    // word.
    return (*form)(target, rest, ctx);
}

} // namespace furrow
