#include "platform/store/StoreFiles.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"
#include "platform/store/SafeFolder.h"

namespace furrow {
namespace fs = std::filesystem;

namespace {

struct Job {
    fs::path root;  // the data directory when it was queued
    std::string name;
    StoreFiles::Encoder encode;
};

// The files one commit released.
struct Batch {
    fs::path storeLog;   // the store's log file, synced first (empty: none)
    std::vector<Job> jobs;
};

struct State {
    pid_t owner = ::getpid();
    std::mutex m;
    std::condition_variable wake;   // the writer: work or stop
    std::condition_variable idle;   // the main thread: a batch is done
    std::vector<Job> queued;        // waiting for the next commit
    std::deque<Batch> released;     // committed, not yet taken
    std::vector<std::string> writing;  // names of the batch under way
    bool busy = false;
    bool stop = false;
    bool cancel = false;
    std::vector<std::string> reports;  // problems, logged on the main thread
    StoreFiles::Totals totals;
    std::thread thread;

    ~State() {
        {
            std::lock_guard lock(m);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Run() {
        std::unique_lock lock(m);
        for (;;) {
            wake.wait(lock, [this] { return stop || !released.empty(); });
            if (released.empty()) break;  // stopping with nothing left
            Batch batch = std::move(released.front());
            released.pop_front();
            busy = true;
            cancel = false;
            writing.clear();
            for (const Job& j : batch.jobs) writing.push_back(j.name);
            lock.unlock();
            std::vector<std::string> problems;
            std::uint64_t written = 0, failed = 0;
            bool synced = WriteBatch(batch, problems, written, failed);
            lock.lock();
            for (auto& p : problems) reports.push_back(std::move(p));
            totals.written += written;
            totals.failed += failed;
            totals.batches += 1;
            totals.folderSyncs += synced ? 1 : 0;
            writing.clear();
            busy = false;
            idle.notify_all();
        }
    }

    // On the writer thread, without the lock. True when the folder was synced.
    bool WriteBatch(Batch& batch, std::vector<std::string>& problems, std::uint64_t& written, std::uint64_t& failed) {
        if (!batch.storeLog.empty()) {
            int fd = ::open(batch.storeLog.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
        }
        std::string problem;
        SafeFolder folder;
        std::vector<SafeFolder> used;  // each folder written, synced once at the end
        for (Job& job : batch.jobs) {
            {
                std::lock_guard lock(m);
                if (cancel) break;
            }
            if (!folder.IsOpen() || folder.path() != job.root / "persistent") {
                if (folder.IsOpen()) used.push_back(std::move(folder));
                // Not made here: a data directory removed meanwhile stays removed.
                folder = SafeFolder::Open(job.root, "persistent", false, &problem);
                if (!folder.IsOpen()) {
                    problems.push_back("Persistent folder: " + problem + "; its files are neither read nor written");
                    ++failed;
                    continue;
                }
            }
            problem.clear();
            std::vector<std::uint8_t> bytes = job.encode(&problem);
            if (bytes.empty()) {
                problems.push_back("Could not make " + (folder.path() / job.name).string() + ": " + problem);
                ++failed;
            } else if (!folder.WriteFile(job.name, bytes, true, &problem)) {
                problems.push_back("Could not save " + job.name + ": " + problem);
                ++failed;
            } else {
                ++written;
            }
            job.encode = nullptr;  // the picture it held goes now
        }
        if (folder.IsOpen()) used.push_back(std::move(folder));
        bool synced = false;
        if (written > 0)
            for (const SafeFolder& f : used) synced = f.Sync() || synced;
        return synced;
    }

    void StartThread() {
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
};

State* g_state = nullptr;

// A process forked from the one that made the writer has no writer thread
// (only the forking thread lives on): it starts afresh, leaving the copied
// state alone.
State& S() {
    if (!g_state || g_state->owner != ::getpid()) g_state = new State();
    return *g_state;
}

// Joins the writer at exit, in the process that started it.
struct Shutdown {
    ~Shutdown() {
        if (g_state && g_state->owner == ::getpid()) {
            delete g_state;
            g_state = nullptr;
        }
    }
} g_shutdown;

void Report(State& s) {
    std::vector<std::string> reports;
    {
        std::lock_guard lock(s.m);
        reports.swap(s.reports);
    }
    for (const std::string& r : reports) DataDir::WarnOnce(r);
}

} // namespace

void StoreFiles::Write(const std::string& name, Encoder encode) {
    State& s = S();
    std::lock_guard lock(s.m);
    fs::path root = DataDir::Root();
    for (Job& j : s.queued)
        if (j.name == name && j.root == root) {
            j.encode = std::move(encode);
            return;
        }
    s.queued.push_back({std::move(root), name, std::move(encode)});
}

void StoreFiles::Committed() {
    State& s = S();
    {
        std::lock_guard lock(s.m);
        if (!s.queued.empty()) {
            Batch b;
            if (KeyStore::IsOpen()) b.storeLog = KeyStore::File().string() + "-wal";
            b.jobs.swap(s.queued);
            s.released.push_back(std::move(b));
            s.StartThread();
            s.wake.notify_all();
        }
    }
    Report(s);
}

void StoreFiles::Discard() {
    State& s = S();
    std::lock_guard lock(s.m);
    s.queued.clear();
}

void StoreFiles::CancelAll() {
    State& s = S();
    std::unique_lock lock(s.m);
    s.queued.clear();
    s.released.clear();
    s.cancel = true;
    s.idle.wait(lock, [&s] { return !s.busy; });
    lock.unlock();
    Report(s);
}

void StoreFiles::Flush() {
    KeyStore::Commit();
    State& s = S();
    {
        std::unique_lock lock(s.m);
        s.idle.wait(lock, [&s] { return !s.busy && s.released.empty(); });
    }
    Report(s);
}

bool StoreFiles::Pending(std::string_view name) {
    State& s = S();
    std::lock_guard lock(s.m);
    for (const Job& j : s.queued)
        if (j.name == name) return true;
    for (const Batch& b : s.released)
        for (const Job& j : b.jobs)
            if (j.name == name) return true;
    for (const std::string& n : s.writing)
        if (n == name) return true;
    return false;
}

StoreFiles::Totals StoreFiles::Done() {
    State& s = S();
    std::lock_guard lock(s.m);
    return s.totals;
}

} // namespace furrow
