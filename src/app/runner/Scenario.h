#pragma once
// A scenario: a text file of commands, one a line, '#' starts a comment.
//   start SCENE | frames N | wait SECONDS | until EXPR timeout SECONDS |
//   set KEY int|float|string VALUE | expect EXPR | print PROBE... |
//   key down|up KEY | and the commands subsystems register (press, teleport, ...).
// EXPR is "PROBE OP VALUE" with OP one of == != < <= > >= and VALUE a number,
// a probe or a word.
#include "platform/core/ScenarioCommands.h"
#include <iosfwd>
#include <string>
#include <vector>

namespace furrow {

class GameHost;

struct ScenarioLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;
    std::string text;
};

class Scenario {
public:
    enum Exit { Passed = 0, Failed = 1, Malformed = 2 };

    // Parses a scenario; on a malformed line returns false with
    // "NAME:LINE: reason" in error.
    bool Parse(const std::string& text, const std::string& name, std::string* error);
    const std::vector<ScenarioLine>& lines() const { return lines_; }

    // Runs the scenario on a host; messages go to out.
    Exit Run(GameHost& host, std::ostream& out);

private:
    std::vector<ScenarioLine> lines_;
    std::string name_;
};

} // namespace furrow
