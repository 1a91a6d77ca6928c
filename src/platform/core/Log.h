#pragma once
// The engine's debug log. Everything goes through spdlog; tests can capture
// the lines to check what the game reported.
#include <string>
#include <vector>
#include <spdlog/fmt/fmt.h>

namespace furrow {

// Off, as a console level only: nothing on the console (fuzzing).
enum class LogLevel { Debug, Info, Warn, Error, Off };

class Log {
public:
    static void Write(LogLevel level, const std::string& text);

    template <typename... A> static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A> static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A> static void Warn(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A> static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    // Lines written while a capture is set are also appended to it (tests).
    static void SetCapture(std::vector<std::string>* lines);
    // Quiet mode drops Debug and Info from the console (headless runs, tests).
    static void SetConsoleLevel(LogLevel minimum);
};

// Captures log lines for the lifetime of the object.
class LogCapture {
public:
    LogCapture() { Log::SetCapture(&lines); }
    ~LogCapture() { Log::SetCapture(nullptr); }
    bool Contains(const std::string& part) const {
        for (auto& l : lines) if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

} // namespace furrow
