/*
 * Turns a snapshot into one self-contained run of bytes and back. Encode and Decode walk the same
 * fields in the same order, so a change to one must be made in the other. Decode goes from cheap
 * size limits to the checksum and the name, and hands out a snapshot only when all of them pass.
 */
#include "platform/services/local/SnapshotFile.h"
#include "platform/services/Bytes.h"

namespace furrow {

std::vector<std::uint8_t> SnapshotFile::Encode(const Snapshot& s) {
    ByteWriter w;
    w.Raw(kMark);
    w.Text(s.metadata.name);
    w.Text(s.metadata.description);
    w.I64(s.metadata.modifiedMs);
    w.I64(s.metadata.playedMs);
    w.I64(s.metadata.progress);
    w.Bytes(s.data);
    w.U32(Crc32(w.bytes()));
    return w.Take();
}

std::optional<Snapshot> SnapshotFile::Decode(std::span<const std::uint8_t> bytes, std::string* why) {
    auto fail = [why](std::string text) -> std::optional<Snapshot> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    if (bytes.size() > kMaxFileBytes) return fail("larger than a snapshot can be");
    // The mark's 8 bytes and the checksum's 4 make 12, so 11 bytes are refused before any reading.
    if (bytes.size() < kMark.size() + 4) return fail("too short for a snapshot");
    ByteReader r(bytes);
    Snapshot s;
    r.Expect(kMark, "a snapshot");
    r.Text(s.metadata.name, SnapshotService::kMaxName);
    r.Text(s.metadata.description, kMaxDescription);
    r.I64(s.metadata.modifiedMs);
    r.I64(s.metadata.playedMs);
    r.I64(s.metadata.progress);
    r.Bytes(s.data, SnapshotService::kMaxData);
    // Taken before the checksum is read, so that the sum below covers the same bytes as Encode's.
    const std::size_t body = r.offset();
    std::uint32_t crc = 0;
    r.U32(crc);
    // The reads above are not checked one by one; the reader is asked once, before any field is
    // used.
    if (!r.ok()) return fail(r.error());
    if (!r.atEnd()) return fail(std::to_string(r.remaining()) + " bytes after the end of the snapshot");
    if (crc != Crc32(bytes.first(body))) return fail("its checksum does not match: the file is damaged");
    if (!SnapshotService::ValidName(s.metadata.name)) return fail("its name is not a snapshot's name");
    return s;
}

std::string SnapshotFile::FileName(std::string_view name) {
    if (!SnapshotService::ValidName(name)) return {};
    return std::string(name) + std::string(kExtension);
}

bool SnapshotFile::IsSnapshotFile(std::string_view fileName) {
    // The bare ".snapshot" is no longer than the extension and fails; "farm.snapshot" passes.
    return fileName.size() > kExtension.size() && fileName.ends_with(kExtension) && !fileName.starts_with(".");
}

} // namespace furrow
