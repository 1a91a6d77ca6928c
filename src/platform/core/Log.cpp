/*
 * Passes each log line to the capture list, if one is set, and to spdlog when its level reaches
 * the console minimum.
 */
#include "platform/core/Log.h"
#include <spdlog/spdlog.h>

namespace furrow {
namespace {
std::vector<std::string>* g_capture = nullptr;
LogLevel g_console = LogLevel::Info;
}

void Log::Write(LogLevel level, const std::string& text) {
    // Capturing comes before the level test, so the list also gets lines the console drops.
    if (g_capture) g_capture->push_back(text);
    if (level < g_console) return;
    switch (level) {
    case LogLevel::Debug: spdlog::debug("{}", text); break;
    case LogLevel::Info: spdlog::info("{}", text); break;
    case LogLevel::Warn: spdlog::warn("{}", text); break;
    case LogLevel::Error: spdlog::error("{}", text); break;
    case LogLevel::Off: break;
    }
}

void Log::SetCapture(std::vector<std::string>* lines) { g_capture = lines; }
void Log::SetConsoleLevel(LogLevel minimum) {
    g_console = minimum;
    // Warn, Error and Off leave spdlog at info; g_console does the dropping for them.
    spdlog::set_level(minimum == LogLevel::Debug ? spdlog::level::debug : spdlog::level::info);
}

} // namespace furrow
