#pragma once
// The files that go with the store's keys (each field's ground picture): they
// are written on a thread of their own, and only after the store has
// committed every key set before they were queued. A file on disk therefore
// never shows more than the store on disk holds: a crash at any moment leaves
// pictures of the last commit or an earlier one, never of a later one.
//
//     StoreFiles::Write("map0_farm3", [pixels](std::string* problem) { return EncodePicture(pixels); });
//     // ... the frame ends, the store commits, the writer takes the file.
//
// The order of one batch on the writer thread: the store's log is synced
// (what the pictures follow is on disk first, even across a power cut), each
// file is encoded and written whole (temporary file, sync, rename, in the
// persistent folder, see SafeFolder), and the folder is synced once.
//
// A later write of a name replaces one still waiting for its commit; writes
// of one name are made in the order they were released. When the store
// cannot be written (read-only), the queued files are dropped: they would run
// ahead of it.
//
// Called from the main thread; the encoders run on the writer thread and must
// use only what they captured.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class StoreFiles {
public:
    // Makes the bytes of the file; empty with the reason in `problem` when it
    // cannot (nothing is written then).
    using Encoder = std::function<std::vector<std::uint8_t>(std::string* problem)>;

    // Queues a whole-file write of `name` (a plain name) in the persistent
    // folder, made after the store's next successful commit.
    static void Write(const std::string& name, Encoder encode);

    // The store committed: what was queued is handed to the writer. Also
    // logs what the writer reported since (on the calling thread).
    static void Committed();
    // The store will not be written: the queued files are dropped.
    static void Discard();
    // Drops everything not yet begun and waits for a file under way (the
    // persistent folder is about to be cleared).
    static void CancelAll();
    // Commits the store (so that everything queued goes to the writer) and
    // waits until every file is written.
    static void Flush();

    // Whether a write of `name` is queued, waiting or under way.
    static bool Pending(std::string_view name);

    // What the writer has done since the program started.
    struct Totals {
        std::uint64_t written = 0;
        std::uint64_t failed = 0;
        std::uint64_t batches = 0;
        std::uint64_t folderSyncs = 0;
    };
    static Totals Done();
};

} // namespace furrow
