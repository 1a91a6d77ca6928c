#pragma once
// The runner's frame figures (--stats): each frame's main-thread work, as
// the thread's processor time and as wall time, and what saving took of it,
// summed up at the end of the run: the median, the 99th percentile, the
// longest frame and where it fell, the frames over 16 ms, and the same
// without the frames' saving.
#include <cstdint>
#include <string>
#include <vector>

namespace furrow {

class FrameStats {
public:
    void BeginFrame();
    // The frame's saving (the game's save and the store's commit), as wall
    // and processor time.
    void EndFrame(double saveWallMs, double saveCpuMs, int64_t frameNumber);
    size_t frames() const { return cpu_.size(); }
    std::string Summary() const;

    struct Figures {
        double median = 0, p99 = 0, max = 0;
        int64_t maxFrame = -1;
        int over16 = 0;
    };
    // Of the frames' processor time (wall: their wall time); without saving:
    // each frame less its saving.
    Figures Cpu(bool withoutSaving = false) const;
    Figures Wall(bool withoutSaving = false) const;

private:
    Figures Of(const std::vector<double>& v, const std::vector<double>& saving, bool withoutSaving) const;
    std::vector<double> cpu_, wall_, save_, saveCpu_;
    std::vector<int64_t> frame_;
    double cpuStart_ = 0, wallStart_ = 0;
};

} // namespace furrow
