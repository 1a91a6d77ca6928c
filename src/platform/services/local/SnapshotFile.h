#pragma once
// One snapshot as a file of the snapshot folder, little-endian:
//
//   "FRWSNAP1"                  8 bytes, the mark
//   name                        length (7 bits a byte) + UTF-8, a valid snapshot name
//   description                 length + UTF-8, at most 256 bytes
//   modified, played, progress  three 64-bit signed numbers
//   data                        length + the bytes, at most SnapshotService::kMaxData
//   CRC-32                      of everything before it, 4 bytes
//
// and nothing after. A file that is not exactly this is refused whole (a
// copy half written by a sync tool or damaged on the way).
#include "platform/services/SnapshotService.h"
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace furrow {

class SnapshotFile {
public:
    static constexpr std::array<std::uint8_t, 8> kMark = {'F', 'R', 'W', 'S', 'N', 'A', 'P', '1'};
    static constexpr std::size_t kMaxDescription = 256;
    static constexpr std::size_t kMaxFileBytes = SnapshotService::kMaxData + 1024;
    static constexpr std::string_view kExtension = ".snapshot";

    static std::vector<std::uint8_t> Encode(const Snapshot& s);
    static std::optional<Snapshot> Decode(std::span<const std::uint8_t> bytes, std::string* why);
    // The file of a snapshot name: the name + ".snapshot"; "" for a name
    // that is not a snapshot's.
    static std::string FileName(std::string_view name);
    static bool IsSnapshotFile(std::string_view fileName);
};

} // namespace furrow
