#pragma once
// Where the local providers keep their files, and how they write them: the
// folder `services/` of the data directory, whole files written to a
// temporary name, synced and renamed into place with the folder synced
// after (a crash leaves the old file or the new one, as with the key
// store), and small journals of JSON lines kept to their last lines.
#include "platform/store/SafeFolder.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class LocalFiles {
public:
    // The data directory's `services/` folder (not open when it cannot be
    // made or a link stands there; logged once).
    static SafeFolder ServicesFolder();

    // The whole file, or nothing: missing (problem empty), or a link, too
    // large or unreadable (the reason in `problem`).
    static std::optional<std::vector<std::uint8_t>> Read(const SafeFolder& f, std::string_view name,
                                                         std::size_t maxBytes, std::string* problem = nullptr);
    // Temporary file, sync, rename, folder sync.
    static bool WriteDurable(const SafeFolder& f, std::string_view name, std::span<const std::uint8_t> bytes,
                             std::string* problem = nullptr);
    static bool WriteDurable(const SafeFolder& f, std::string_view name, std::string_view text,
                             std::string* problem = nullptr);

    // Adds one line to a journal of JSON lines and keeps only its last
    // `maxLines` lines (whole lines; a line cut short by a crash is dropped).
    // The journal is written whole, as WriteDurable does.
    static bool AppendLine(const SafeFolder& f, std::string_view name, std::string_view line, std::size_t maxLines);
    // The journal's lines (whole ones only), oldest first.
    static std::vector<std::string> ReadLines(const SafeFolder& f, std::string_view name, std::size_t maxLines);

    // The longest journal a provider keeps, in bytes.
    static constexpr std::size_t kMaxJournalBytes = 256 * 1024;
};

} // namespace furrow
