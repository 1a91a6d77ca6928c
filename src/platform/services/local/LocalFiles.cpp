/*
 * Opens the services folder, and reads and writes whole files and line journals in a given folder.
 * AppendLine loads a journal with ReadLines, drops the oldest lines and rewrites it all through
 * WriteDurable. Read and WriteDurable report a folder that is not open as an ordinary failure, so
 * the result of ServicesFolder can be passed on unchecked.
 */
#include "platform/services/local/LocalFiles.h"
#include "platform/core/Log.h"
#include "platform/store/DataDir.h"

namespace furrow {

SafeFolder LocalFiles::ServicesFolder() {
    std::string problem;
    SafeFolder f = SafeFolder::Open(DataDir::Root(), "services", true, &problem);
    if (!f.IsOpen()) DataDir::WarnOnce("services: the folder 'services' of the data directory cannot be used: " + problem);
    return f;
}

std::optional<std::vector<std::uint8_t>> LocalFiles::Read(const SafeFolder& f, std::string_view name,
                                                          std::size_t maxBytes, std::string* problem) {
    if (!f.IsOpen()) {
        if (problem) *problem = "the folder is not open";
        return std::nullopt;
    }
    return f.ReadFile(name, maxBytes, problem);
}

bool LocalFiles::WriteDurable(const SafeFolder& f, std::string_view name, std::span<const std::uint8_t> bytes,
                              std::string* problem) {
    if (!f.IsOpen()) {
        if (problem) *problem = "the folder is not open";
        return false;
    }
    if (!f.WriteFile(name, bytes, true, problem)) return false;
    f.Sync();
    return true;
}

bool LocalFiles::WriteDurable(const SafeFolder& f, std::string_view name, std::string_view text, std::string* problem) {
    return WriteDurable(f, name,
                        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        problem);
}

std::vector<std::string> LocalFiles::ReadLines(const SafeFolder& f, std::string_view name, std::size_t maxLines) {
    std::vector<std::string> lines;
    std::string problem;
    // The limit is above the size AppendLine trims to, which leaves room for a newest line that is
    // longer than that by itself.
    auto bytes = Read(f, name, kMaxJournalBytes * 2, &problem);
    if (!bytes) {
        // When the read fails without giving a reason, nothing is logged and the journal simply
        // counts as empty.
        if (!problem.empty()) Log::Warn("services: journal {} is not read ({}); it starts again", name, problem);
        return lines;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // "a\nb\nc" therefore gives a and b only, and the next AppendLine rewrites the file
        // without c.
        if (end == std::string_view::npos) break;  // a last line without its end was cut short
        if (end > at) lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lines.size() > maxLines) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(maxLines));
    return lines;
}

// The line must hold no newline, or ReadLines would take it for several lines.
bool LocalFiles::AppendLine(const SafeFolder& f, std::string_view name, std::string_view line, std::size_t maxLines) {
    // With a limit of 0 the code below would replace the journal with an empty file.
    if (maxLines == 0) return false;
    std::vector<std::string> lines = ReadLines(f, name, maxLines);
    lines.emplace_back(line);
    // Index of the first line to keep: 1001 lines under a limit of 1000 give 1, dropping the
    // oldest.
    std::size_t keep = lines.size() > maxLines ? lines.size() - maxLines : 0;
    // Keep the journal under its size too, dropping its oldest lines.
    std::size_t total = 0;
    // The extra 1 is the newline written after each line. The trimming that follows stops at the
    // newest line, which is kept even if it is over the limit alone.
    for (std::size_t i = keep; i < lines.size(); ++i) total += lines[i].size() + 1;
    while (total > kMaxJournalBytes && keep + 1 < lines.size()) total -= lines[keep++].size() + 1;
    std::string text;
    for (std::size_t i = keep; i < lines.size(); ++i) {
        text += lines[i];
        text += '\n';
    }
    std::string problem;
    if (!WriteDurable(f, name, text, &problem)) {
        Log::Warn("services: journal {} could not be written: {}", name, problem);
        return false;
    }
    return true;
}

} // namespace furrow
