#pragma once
// The scenario command `teleport vehicle|machine I ...` and its forms. The
// coordinate form (x y z [yaw]) is built in; other subsystems add forms by
// the word that follows the index ("field", "point", "hitch", "spout"):
//
//     FURROW_TELEPORT_FORM("field", [](TeleportTarget& t, const ScenarioArgs& rest, ScenarioContext&) {
//         ... TeleportForms::Place(t, position, yaw); return CommandResult::Success(); })
//
// `rest` holds the words after the form's own word. A form registers the
// check of its words too, which runs when the scenario is read (before any
// frame) and again when the command runs; an empty answer means well-formed:
//
//     FURROW_TELEPORT_WORDS("field", [](bool machine, const ScenarioArgs& rest) -> std::string { ... })
#include "platform/core/ScenarioCommands.h"
#include "platform/math/Vector3.h"
#include <functional>
#include <string>
#include <string_view>

namespace furrow {

class Component;
class MainGameplay;
class Trailer;
class Vehicle;

struct TeleportTarget {
    MainGameplay* main = nullptr;
    Vehicle* vehicle = nullptr;  // "vehicle I": the roster's drivable vehicle
    Trailer* machine = nullptr;  // "machine I": the roster's implement or trailer
    int index = 0;
    Component& component() const;
};

class TeleportForms {
public:
    using Form = std::function<CommandResult(TeleportTarget& target, const ScenarioArgs& rest, ScenarioContext& ctx)>;
    // machine: the target is "machine I" (else "vehicle I").
    using Words = std::function<std::string(bool machine, const ScenarioArgs& rest)>;
    static bool Register(const std::string& word, Form f);
    static bool RegisterWords(const std::string& word, Words w);
    static const Form* Find(std::string_view word);

    // Why the words of a teleport line are malformed, in any scene; empty
    // when they are well-formed.
    static std::string CheckWords(const ScenarioArgs& args);
    // An index: a whole number of 0 or more that fits an int.
    static bool ParseIndex(const std::string& word, int& out);

    // Puts the target at a position, facing the yaw (degrees), at rest. A
    // vehicle takes its hitched trailer along, keeping the hitch as it is.
    static void Place(TeleportTarget& target, const Vector3& position, float yawDegrees);

    // The command itself: teleport vehicle|machine I FORM...
    static CommandResult Run(const ScenarioArgs& args, ScenarioContext& ctx);
};

} // namespace furrow

#define FURROW_TELEPORT_FORM_CAT2(a, b) a##b
#define FURROW_TELEPORT_FORM_CAT(a, b) FURROW_TELEPORT_FORM_CAT2(a, b)
#define FURROW_TELEPORT_FORM(word, ...) \
    static bool FURROW_TELEPORT_FORM_CAT(furrow_teleport_form_, __LINE__) = ::furrow::TeleportForms::Register(word, __VA_ARGS__);
#define FURROW_TELEPORT_WORDS(word, ...) \
    static bool FURROW_TELEPORT_FORM_CAT(furrow_teleport_words_, __LINE__) = ::furrow::TeleportForms::RegisterWords(word, __VA_ARGS__);
