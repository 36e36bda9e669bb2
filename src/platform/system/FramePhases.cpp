/*
 * Collects how long each phase of a frame took and sums the frames up as means, percentiles and
 * worst values. Scope and add() put milliseconds into sCurrent; frameStarts() moves that row into
 * the sums, worst values and histograms, then clears it for the new frame. The state is static and
 * has no lock. Processor time is measured apart from this, as the difference between clock
 * readings taken in setOn() and in report().
 */
#include "platform/system/FramePhases.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include <dirent.h>

namespace platform::system {

bool FramePhases::sOn = false;
bool FramePhases::sOpen = false;
double FramePhases::sLastStart = 0;
double FramePhases::sMainStart = 0;
double FramePhases::sRasterStart = 0;
int64_t FramePhases::sFrames = 0;
std::array<double, FramePhases::Count> FramePhases::sCurrent{};
std::array<double, FramePhases::Count> FramePhases::sSum{};
std::array<double, FramePhases::Count> FramePhases::sWorst{};
std::array<std::array<int64_t, FramePhases::BUCKETS>, FramePhases::Count> FramePhases::sHistogram{};
std::vector<std::array<float, FramePhases::Count>> FramePhases::sKept;

void FramePhases::setOn(bool on) {
    sOn = on;
    reset();
    if (on) {
        // Starting points for report(), which divides the processor time used since then by the
        // number of frames.
        sMainStart = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
        sRasterStart = rasterSeconds();
    }
}

double FramePhases::clockSeconds(clockid_t clock) {
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return 0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::vector<clockid_t> FramePhases::rasterThreadClocks() {
    std::vector<clockid_t> clocks;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return clocks;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        // The prefix must stand at the very start of the name. A thread that ended after the
        // directory was read gives an empty name and is skipped too.
        if (name.rfind("llvmpipe", 0) != 0) continue;
        // A thread's processor clock: its id in the clock id, as pthread_getcpuclockid makes it.
        const long tid = std::stol(entry->d_name);
        // For thread 1000, ~1000 is -1001, shifted by three bits -8008, and with 6 in the low bits
        // -8002.
        clocks.push_back(clockid_t((~tid) << 3 | 6));
    }
    closedir(tasks);
    return clocks;
}

double FramePhases::rasterSeconds() {
    double sum = 0;
    for (clockid_t clock : rasterThreadClocks()) sum += clockSeconds(clock);
    return sum;
}

void FramePhases::reset() {
    sOpen = false;
    sFrames = 0;
    sCurrent.fill(0);
    sSum.fill(0);
    sWorst.fill(0);
    for (auto& histogram : sHistogram) histogram.fill(0);
    // clear() leaves the capacity alone, so a limit set by keepFrames() outlasts a reset.
    sKept.clear();
}

void FramePhases::frameStarts(double now, double due) {
    if (!sOn) return;
    // The first frame after a reset has no frame before it to close, so it only opens.
    if (sOpen) {
        sCurrent[Interval] = now - sLastStart;
        for (int phase = 0; phase < Count; ++phase) {
            // A frame that starts before it was due has a negative lateness. It counts as 0 here,
            // while the kept row below stores it as it is.
            const double ms = std::max(0.0, sCurrent[phase]);
            sSum[phase] += ms;
            sWorst[phase] = std::max(sWorst[phase], ms);
            // 16.7 ms goes into bucket 16; 127 ms and everything above share the last bucket, 127.
            const auto bucket = static_cast<int>(std::min<double>(std::floor(ms), BUCKETS - 1));
            sHistogram[phase][bucket] += 1;
        }
        sFrames += 1;
        // The reserved capacity is the limit: once it is full later frames are not kept, and the
        // list never reallocates during a measurement.
        if (sKept.size() < sKept.capacity()) {
            auto& kept = sKept.emplace_back();
            for (int phase = 0; phase < Count; ++phase)
                kept[phase] = static_cast<float>(sCurrent[phase]);
        }
    }
    sCurrent.fill(0);
    // Lateness belongs to the frame now starting, so it is set after the clearing, while the
    // interval above belongs to the frame just closed.
    sCurrent[Late] = now - due;
    sLastStart = now;
    sOpen = true;
}

void FramePhases::keepFrames(size_t frames) {
    sKept.clear();
    sKept.shrink_to_fit();
    sKept.reserve(frames);
}

bool FramePhases::writeFrames(const std::string& path) {
    std::ofstream out(path);
    if (!out) return false;
    for (int phase = 0; phase < Count; ++phase)
        out << (phase > 0 ? "," : "") << name(static_cast<Phase>(phase));
    out << "\n";
    char value[32];
    for (const auto& frame : sKept) {
        for (int phase = 0; phase < Count; ++phase) {
            std::snprintf(value, sizeof value, "%s%.3f", phase > 0 ? "," : "", frame[phase]);
            out << value;
        }
        out << "\n";
    }
    return static_cast<bool>(out);
}

double FramePhases::mean(Phase phase) {
    return sFrames > 0 ? sSum[phase] / static_cast<double>(sFrames) : 0;
}

double FramePhases::percentile(Phase phase, double p) {
    if (sFrames == 0) return 0;
    // With 200 frames and p 99 this is 198: the bucket in which the running count reaches 198
    // answers, and bucket 16 is reported as 17 ms.
    const auto wanted = static_cast<int64_t>(std::ceil(static_cast<double>(sFrames) * p / 100));
    int64_t seen = 0;
    for (int bucket = 0; bucket < BUCKETS; ++bucket) {
        seen += sHistogram[phase][bucket];
        // At least one frame is asked for; otherwise p 0 would stop at bucket 0 even when that is
        // empty.
        if (seen >= std::max<int64_t>(wanted, 1)) return bucket + 1;
    }
    return BUCKETS;
}

double FramePhases::worst(Phase phase) {
    return sWorst[phase];
}

const char* FramePhases::name(Phase phase) {
    // Indexed by Phase, so the order must follow the enum; report() and the heading of
    // writeFrames() both take their names from here.
    static constexpr const char* NAMES[Count] = {
        "interval", "late",        "posted",  "timers", "frame", "advance",
        "draw",     "raster wait", "overlay", "swap",   "pump",
    };
    return phase < Count ? NAMES[phase] : "";
}

std::string FramePhases::report() {
    std::string text;
    char line[160];
    std::snprintf(line, sizeof line, "phases over %lld frames (ms a frame)\n",
                  static_cast<long long>(sFrames));
    text += line;
    for (int i = 0; i < Count; ++i) {
        const auto phase = static_cast<Phase>(i);
        std::snprintf(line, sizeof line,
                      "phase %-11s mean %6.2f p50 %3.0f p90 %3.0f p99 %3.0f worst %6.2f\n",
                      name(phase), mean(phase), percentile(phase, 50), percentile(phase, 90),
                      percentile(phase, 99), worst(phase));
        text += line;
    }
    // Before any frame has closed the divisor is 1, so the line shows the total instead of
    // dividing by zero.
    const double frames = sFrames > 0 ? static_cast<double>(sFrames) : 1;
    std::snprintf(line, sizeof line, "phase cpu main %.2f raster %.2f\n",
                  (clockSeconds(CLOCK_THREAD_CPUTIME_ID) - sMainStart) * 1e3 / frames,
                  (rasterSeconds() - sRasterStart) * 1e3 / frames);
    text += line;
    return text;
}

double FramePhases::nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

FramePhases::Scope::Scope(Phase phase) : mPhase(phase) {
    if (sOn) mStart = nowMs();
}

void FramePhases::Scope::end() {
    // mStart is 0 when the scope began while switched off or has already ended, so the destructor
    // adds nothing after an early end().
    if (sOn && mStart > 0) sCurrent[mPhase] += nowMs() - mStart;
    mStart = 0;
}

}  // namespace platform::system
