#pragma once
// Runs the built game binary with an argument list (no shell) and collects
// its exit code and everything it printed.
#include <string>
#include <vector>

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// With keepPermissions the game keeps to the file modes even when the tests
// run as root (it cannot write to a folder or file that is read-only).
RunResult RunFurrow(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                    bool keepPermissions = false);
