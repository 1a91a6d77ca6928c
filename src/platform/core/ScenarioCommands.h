#pragma once
// Scenario commands beyond the runner's own (start, frames, wait, until, set,
// expect, print, key). Subsystems register theirs next to their code:
//
//     FURROW_SCENARIO_COMMAND("press", [](const ScenarioArgs& a, ScenarioContext& c) { ... })
//
// and a check of the command's words, which the runner calls on every line
// of the command when it reads the scenario, before any frame runs (an
// empty answer: the words are well-formed; else the reason). The handler
// checks the same words again, through the same function:
//
//     FURROW_SCENARIO_CHECK("press", [](const ScenarioArgs& a) -> std::string { ... })
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

using ScenarioArgs = std::vector<std::string>;

class ScenarioContext {
public:
    virtual ~ScenarioContext() = default;
    // Runs frames of the fixed frame time.
    virtual void RunFrames(int n) = 0;
    virtual float frameTime() const = 0;
    // The folder of the scenario file: a file a command names is taken from there.
    virtual std::string folder() const { return "."; }
};

struct CommandResult {
    enum Kind { Ok, Failed, Malformed } kind = Ok;
    std::string message;
    static CommandResult Success() { return {}; }
    static CommandResult Fail(std::string m) { return {Failed, std::move(m)}; }
    static CommandResult Bad(std::string m) { return {Malformed, std::move(m)}; }
};

// How the scenario language reads a number. A word written as a number (a
// digit first, or a sign or a point before one) is meant as one, and must be
// a finite number that fits a double; "+" may lead.
struct ScenarioNumber {
    static bool Looks(std::string_view word);
    static bool Parse(std::string_view word, double& out);
};

class ScenarioCommands {
public:
    using Handler = std::function<CommandResult(const ScenarioArgs& args, ScenarioContext& ctx)>;
    using Check = std::function<std::string(const ScenarioArgs& args)>;
    static bool Register(const std::string& name, Handler h);
    static bool RegisterCheck(const std::string& name, Check c);
    static const Handler* Find(const std::string& name);
    // Why the words of a line of this command are malformed; empty when
    // they are well-formed or the command has no check.
    static std::string CheckWords(const std::string& name, const ScenarioArgs& args);
    // Every registered command without a check of its words.
    static std::vector<std::string> Unchecked();
    // A command that may also stand before start (it sets up the device,
    // the web stand-ins or the settings the first scene will meet).
    static bool RegisterBeforeStart(const std::string& name, Handler h);
    static bool MayStandBeforeStart(const std::string& name);
};

} // namespace furrow

#define FURROW_SCENARIO_COMMAND_CAT2(a, b) a##b
#define FURROW_SCENARIO_COMMAND_CAT(a, b) FURROW_SCENARIO_COMMAND_CAT2(a, b)
#define FURROW_SCENARIO_COMMAND(name, ...) \
    static bool FURROW_SCENARIO_COMMAND_CAT(furrow_command_, __LINE__) = ::furrow::ScenarioCommands::Register(name, __VA_ARGS__);
#define FURROW_SCENARIO_CHECK(name, ...) \
    static bool FURROW_SCENARIO_COMMAND_CAT(furrow_command_check_, __LINE__) = ::furrow::ScenarioCommands::RegisterCheck(name, __VA_ARGS__);
#define FURROW_SCENARIO_COMMAND_BEFORE_START(name, ...) \
    static bool FURROW_SCENARIO_COMMAND_CAT(furrow_command_, __LINE__) = \
        ::furrow::ScenarioCommands::RegisterBeforeStart(name, __VA_ARGS__);
