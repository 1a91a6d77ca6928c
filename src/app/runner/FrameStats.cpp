/*
 * Collects the time of each game frame and condenses it into a printed summary. BeginFrame notes
 * the start readings and EndFrame appends the frame's figures to five lists kept in step, so one
 * index means the same frame in all of them. Cpu and Wall feed two of these lists through Of, and
 * Summary prints both with and without saving, then the longest frames.
 */
#include "app/runner/FrameStats.h"
#include "platform/core/WorkClock.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace furrow {

namespace {
double ThreadCpuMs() { return WorkClock::ThreadCpuMs(); }
double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Pairs with EndFrame on the same thread, since the processor time is the thread's own.
void FrameStats::BeginFrame() {
    cpuStart_ = ThreadCpuMs();
    wallStart_ = WallMs();
}

void FrameStats::EndFrame(double saveWallMs, double saveCpuMs, int64_t frameNumber) {
    cpu_.push_back(ThreadCpuMs() - cpuStart_);
    wall_.push_back(WallMs() - wallStart_);
    save_.push_back(saveWallMs);
    saveCpu_.push_back(saveCpuMs);
    frame_.push_back(frameNumber);
}

FrameStats::Figures FrameStats::Of(const std::vector<double>& v, const std::vector<double>& saving,
                                   bool withoutSaving) const {
    Figures f;
    if (v.empty()) return f;
    std::vector<double> t(v);
    for (size_t i = 0; i < t.size(); ++i) {
        // A 20 ms frame with 5 ms of saving counts as 15 and is not over 16; a saving larger than
        // its frame gives 0.
        if (withoutSaving) t[i] = std::max(0.0, t[i] - saving[i]);
        if (t[i] > 16.0) ++f.over16;
        // The first frame is taken even at 0 ms, so maxFrame is set; on a tie the earlier frame
        // stays.
        if (t[i] > f.max || f.maxFrame < 0) {
            f.max = t[i];
            f.maxFrame = frame_[i];
        }
    }
    std::vector<double> s(t);
    auto at = [&](double p) {
        // Nearest rank, with no averaging: of 101 frames the 0.99 point is index 99, of 4 frames
        // the median is index 2, the third smallest.
        size_t k = std::min(s.size() - 1, static_cast<size_t>(p * static_cast<double>(s.size() - 1) + 0.5));
        std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(k), s.end());
        return s[k];
    };
    f.median = at(0.5);
    f.p99 = at(0.99);
    return f;
}

FrameStats::Figures FrameStats::Cpu(bool withoutSaving) const { return Of(cpu_, saveCpu_, withoutSaving); }
FrameStats::Figures FrameStats::Wall(bool withoutSaving) const { return Of(wall_, save_, withoutSaving); }

std::string FrameStats::Summary() const {
    if (cpu_.empty()) return "furrow: stats: no frames\n";
    auto line = [](const char* what, const Figures& f) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "furrow: %-34s median %.3f ms  p99 %.3f ms  max %.3f ms (frame %lld)  over 16 ms: %d\n",
                      what, f.median, f.p99, f.max, static_cast<long long>(f.maxFrame), f.over16);
        return std::string(buf);
    };
    double saving = 0, mostSaving = 0;
    int saves = 0;
    for (double s : save_) {
        saving += s;
        mostSaving = std::max(mostSaving, s);
        // The total takes in all savings, the count just those over half a millisecond: 0.2, 0.7
        // and 3.1 give 4.0 ms and 2 frames.
        if (s > 0.5) ++saves;
    }
    char head[160];
    std::snprintf(head, sizeof head, "furrow: stats of %zu frames of main-thread game work\n", cpu_.size());
    char tail[200];
    std::snprintf(tail, sizeof tail, "furrow: saving (save and commit, wall) %.1f ms in all, %d frames over 0.5 ms, at most %.3f ms\n",
                  saving, saves, mostSaving);
    // The five longest frames by processor time, with their saving.
    std::vector<size_t> order(cpu_.size());
    // Sorts indices, not times, so that frame number, time and saving still match afterwards.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    size_t n = std::min<size_t>(5, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                      [&](size_t a, size_t b) { return cpu_[a] > cpu_[b]; });
    std::string longest = "furrow: longest frames (processor ms, of it saving):";
    for (size_t k = 0; k < n; ++k) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %lld (%.2f / %.2f)", static_cast<long long>(frame_[order[k]]), cpu_[order[k]],
                      saveCpu_[order[k]]);
        longest += buf;
    }
    return std::string(head) + line("processor time:", Cpu()) + line("processor time without saving:", Cpu(true)) +
           line("wall time:", Wall()) + line("wall time without saving:", Wall(true)) + tail + longest + "\n";
}

} // namespace furrow
