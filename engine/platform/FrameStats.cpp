/*
 * Collects per-frame samples and running sums, reduces them to one FrameSummary and writes that as
 * JSON. addFrame keeps each frame time, because the quantiles need them all, but only totals for
 * draw calls, triangles and render scale. summary divides those totals by the frame count, so
 * firstFrame, addFrame and cpuTime have to be called before it. Process memory and processor time
 * are read from the operating system.
 */
#include "engine/platform/FrameStats.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace engine::platform {
namespace {

// Initialised with the library's other globals, before anything can ask for it; the steady clock
// keeps later differences free of system clock changes.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

// The value at rank ceil(q * n) of the sorted samples (nearest rank).
double quantile(std::vector<double> v, double q) {
    // Works on its own copy, since nth_element reorders the samples. For q = 0.5, five samples
    // give rank 3, index 2; four give rank 2, index 1, the lower of the middle two, with no
    // averaging.
    if (v.empty()) return 0.0;
    const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())));
    const size_t i = std::min(v.size() - 1, rank == 0 ? 0 : rank - 1);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 text,
                // would be negative and get escaped as control characters. They pass through
                // unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string number(double v, int decimals) {
    // JSON has no NaN or infinity, and printing them would make the document unparsable.
    if (!std::isfinite(v)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

std::chrono::steady_clock::time_point processStart() { return g_start; }

double peakRssMb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of the label; the stream then skips the padding. The value
            // is in kB, so 204800 becomes 200 MB.
            std::istringstream in(line.substr(6));
            double kb = 0.0;
            if (in >> kb) return kb / 1024.0;
        }
    return -1.0;
}

double processCpuMs() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0.0;
    // Joins whole seconds and microseconds: 1 s and 500000 us make 1500 ms.
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

void FrameStats::addFrame(double frameMs, int drawCalls, int triangles, double renderScale) {
    frameMs_.push_back(frameMs);
    renderScale_ += renderScale;
    drawCalls_ += drawCalls;
    triangles_ += triangles;
}

FrameSummary FrameStats::summary(const std::string& renderer, const std::string& quality, double wallSeconds) const {
    FrameSummary s;
    s.frames = frames();
    s.renderer = renderer;
    s.quality = quality;
    s.firstFrameSeconds = firstFrameSeconds_;
    s.peakRssMb = peakRssMb();
    // Leaves before the divisions by the frame count. A run without counted frames still reports
    // its names, first-frame time and peak memory.
    if (frameMs_.empty()) return s;
    double total = 0.0;
    for (double ms : frameMs_) total += ms;
    // 120 frames with wallSeconds = 2 give 60 fps. Without a wall time, 50 frames of 20 ms sum to
    // 1 s and give 50 fps.
    const double seconds = wallSeconds > 0.0 ? wallSeconds : total / 1000.0;
    s.fps = seconds > 0.0 ? static_cast<double>(s.frames) / seconds : 0.0;
    s.frameMsMedian = quantile(frameMs_, 0.5);
    s.frameMsP99 = quantile(frameMs_, 0.99);
    s.drawCalls = drawCalls_ / static_cast<double>(s.frames);
    s.triangles = triangles_ / static_cast<double>(s.frames);
    s.cpuMsPerFrame = cpuMs_ / static_cast<double>(s.frames);
    s.renderScale = renderScale_ / static_cast<double>(s.frames);
    return s;
}

// Built by hand, so the commas are part of each line: the last entry has none, and a field added
// after it must move that rule along.
std::string FrameStats::toJson(const FrameSummary& s) {
    std::string j = "{\n";
    j += "  \"frames\": " + std::to_string(s.frames) + ",\n";
    j += "  \"fps\": " + number(s.fps, 2) + ",\n";
    j += "  \"frameMsMedian\": " + number(s.frameMsMedian, 3) + ",\n";
    j += "  \"frameMsP99\": " + number(s.frameMsP99, 3) + ",\n";
    j += "  \"drawCalls\": " + number(s.drawCalls, 1) + ",\n";
    j += "  \"triangles\": " + number(s.triangles, 0) + ",\n";
    j += "  \"renderScale\": " + number(s.renderScale, 3) + ",\n";
    j += "  \"peakRssMb\": " + number(s.peakRssMb, 1) + ",\n";
    j += "  \"cpuMsPerFrame\": " + number(s.cpuMsPerFrame, 3) + ",\n";
    j += "  \"firstFrameSeconds\": " + number(s.firstFrameSeconds, 3) + ",\n";
    j += "  \"renderer\": " + jsonString(s.renderer) + ",\n";
    j += "  \"quality\": " + jsonString(s.quality) + "\n";
    return j + "}\n";
}

bool FrameStats::writeJson(const std::string& path, const FrameSummary& s, std::string* error) {
    const std::filesystem::path p(path);
    std::error_code ec;
    // A bare file name has no parent to create. The result in ec is not examined, as a directory
    // that could not be made shows up when the file fails to open.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream f(path, std::ios::trunc);
    if (f) f << toJson(s);
    if (!f) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine::platform
