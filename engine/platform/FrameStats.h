#pragma once
// Frame statistics of a windowed run, written as the JSON of the game's --stats flag:
//   {"frames": drawn frames, "fps": frames per second over the run,
//    "frameMsMedian", "frameMsP99": frame-to-frame times in milliseconds,
//    "drawCalls", "triangles": per frame, averaged,
//    "renderScale": the 3D picture's scale, averaged (it adapts at some quality levels),
//    "peakRssMb": the process's peak resident memory (VmHWM),
//    "cpuMsPerFrame": processor time of every thread of the process (the software
//      rasteriser's too) per counted frame; unlike frame times it hardly moves when
//      other work shares the machine,
//    "firstFrameSeconds": from process start until the first frame was shown,
//    "renderer": the GL renderer, "quality": the quality preset's name}
// The first frame (shader compiles, uploads) counts only towards firstFrameSeconds.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {

// When this process started (taken when the engine library is loaded).
std::chrono::steady_clock::time_point processStart();
// Peak resident memory in MB from /proc/self/status, or -1 where it cannot be read.
double peakRssMb();
// Processor time (user and system) of all of this process's threads so far, in ms.
double processCpuMs();

struct FrameSummary {
    int frames = 0;
    double fps = 0.0;
    double frameMsMedian = 0.0;
    double frameMsP99 = 0.0;
    double drawCalls = 0.0;
    double triangles = 0.0;
    double peakRssMb = 0.0;
    double cpuMsPerFrame = 0.0;
    double renderScale = 1.0;
    double firstFrameSeconds = 0.0;
    std::string renderer;
    std::string quality;
};

class FrameStats {
public:
    // The first frame was shown this many seconds after the process started.
    void firstFrame(double secondsSinceStart) { firstFrameSeconds_ = secondsSinceStart; }
    // A frame was shown `frameMs` after the previous one, with the renderer's counters
    // and the scale its 3D picture was drawn at.
    void addFrame(double frameMs, int drawCalls, int triangles, double renderScale = 1.0);
    int frames() const { return static_cast<int>(frameMs_.size()); }
    // The processor time the counted frames took, all threads (see processCpuMs).
    void cpuTime(double ms) { cpuMs_ = ms; }

    // `wallSeconds`: the time the counted frames took, for the frame rate (the sum of
    // the frame times when 0).
    FrameSummary summary(const std::string& renderer, const std::string& quality, double wallSeconds = 0.0) const;

    static std::string toJson(const FrameSummary& s);
    // Writes toJson(s) to the file. False with the reason in `error`.
    static bool writeJson(const std::string& path, const FrameSummary& s, std::string* error = nullptr);

private:
    std::vector<double> frameMs_;
    double drawCalls_ = 0.0;
    double renderScale_ = 0.0;
    double triangles_ = 0.0;
    double firstFrameSeconds_ = 0.0;
    double cpuMs_ = 0.0;
};

}  // namespace engine::platform
