#pragma once
// Time the game spends on kinds of work within a frame, for the runner's
// frame figures (--stats): code that does such work opens a Scope; the
// runner takes each frame's sums, as wall time and as the thread's
// processor time. Four clock reads a scope.
#include <chrono>
#include <ctime>

namespace furrow {

struct WorkSpent {
    double wallMs = 0, cpuMs = 0;
};

class WorkClock {
public:
    enum Kind { kSaving, kKinds };
    using Spent = WorkSpent;

    class Scope {
    public:
        explicit Scope(Kind k) : kind_(k), wall_(std::chrono::steady_clock::now()), cpu_(ThreadCpuMs()) {}
        ~Scope() {
            sums_[kind_].wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_).count();
            sums_[kind_].cpuMs += ThreadCpuMs() - cpu_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Kind kind_;
        std::chrono::steady_clock::time_point wall_;
        double cpu_;
    };

    // What was gathered since the last Take; starts again from nothing.
    static Spent Take(Kind k) {
        Spent s = sums_[k];
        sums_[k] = {};
        return s;
    }
    static double ThreadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }

private:
    static inline Spent sums_[kKinds] = {};
};

} // namespace furrow
