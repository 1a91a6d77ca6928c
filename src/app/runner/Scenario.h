#pragma once
// A scenario: a text file of commands, one a line, '#' starts a comment.
//   start SCENE | frames N | wait SECONDS | until EXPR timeout SECONDS |
//   set KEY int|float|string VALUE | expect EXPR | print PROBE... |
//   key down|up KEY | and the commands subsystems register (press, teleport, ...).
// EXPR is "PROBE OP VALUE" with OP one of == != < <= > >= and VALUE a
// number, a probe, or a text in double quotes ("" is the empty text; \" and
// \\ stand for a quote and a backslash). src/app/README.md has the rules.
//
// Every value is checked when the scenario is read: a line the runner cannot
// act on (an unknown word, a number out of its range, a count of frames
// beyond 2^31 - 1) is malformed, reported with its line number before any
// frame runs.
#include "platform/core/ScenarioCommands.h"
#include <iosfwd>
#include <string>
#include <vector>

namespace furrow {

class GameHost;

// One side of an expression.
struct ScenarioOperand {
    enum Kind { Number, Text, Probe } kind = Number;
    double number = 0;
    std::string text;  // the text, or the probe's name
    std::string source;  // as written
};

struct ScenarioExpr {
    ScenarioOperand lhs, rhs;
    std::string op;
};

struct ScenarioLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;  // a text in quotes keeps its quotes
    std::string text;
    // What the runner's own commands were read as.
    int frames = 0;  // frames, wait, until (its timeout)
    ScenarioExpr expr;  // until, expect
    std::string value;  // set: the text, or the number as written
    double amount = 0;  // set int|float: the number
};

class Scenario {
public:
    // Malformed: a line the runner cannot act on, or content the game
    // cannot go on without (a scene or a roster prefab that does not load).
    enum Exit { Passed = 0, Failed = 1, Malformed = 2 };

    // Parses a scenario to be run at this frame time (seconds of wait and
    // until become frames); on a malformed line returns false with
    // "NAME:LINE: reason" in error.
    bool Parse(const std::string& text, const std::string& name, float frameTime, std::string* error);
    const std::vector<ScenarioLine>& lines() const { return lines_; }

    // Runs the scenario on a host; messages go to out.
    Exit Run(GameHost& host, std::ostream& out);
    // The folder files named in the scenario are read from (its own).
    void SetFolder(std::string folder) { folder_ = std::move(folder); }

private:
    std::vector<ScenarioLine> lines_;
    std::string name_;
    std::string folder_ = ".";
};

} // namespace furrow
