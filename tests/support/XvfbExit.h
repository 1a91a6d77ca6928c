#pragma once
// xvfb-run answers with a code of its own (5) when its clean-up of the
// display's temporary folder fails, which now and then happens with many
// servers starting at once. A program run through it therefore runs under a
// small shell that prints the program's own exit code on a line of its own
// (kXvfbExitScript, given as `sh -c SCRIPT PROGRAM ARGS...`), and
// ProgramExitCode reads that line and takes it out of the output.
#include <string>

namespace furrow::test {

inline constexpr const char* kXvfbExitScript = "\"$0\" \"$@\"; echo furrow-exit-code=$?";

// The program's exit code from its line in `output` (removed), else the
// wrapper's own code.
inline int ProgramExitCode(std::string& output, int wrapperCode) {
    static const std::string mark = "furrow-exit-code=";
    const size_t at = output.rfind(mark);
    if (at == std::string::npos || (at > 0 && output[at - 1] != '\n')) return wrapperCode;
    size_t end = output.find('\n', at);
    const std::string digits = output.substr(at + mark.size(), end == std::string::npos ? std::string::npos : end - at - mark.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return wrapperCode;
    output.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    return std::stoi(digits);
}

} // namespace furrow::test
