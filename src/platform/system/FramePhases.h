#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform::system {

// Where the main thread's time goes, frame by frame, while switched on: the loop and the window
// time each phase of a turn (posted work, timers, the frame's listeners, the engine's advance
// and drawing, waiting for the rasteriser, the swap, waiting for input), a phase's time adds up
// over a frame, and when the next frame starts each phase's sum of the frame goes into a
// histogram of whole milliseconds. The report gives each phase's mean a frame, the median, the
// 90th and 99th percentiles and the worst frame. Switched off, a phase costs one test of a flag.
// The program switches it on with GAME_FRAME_PHASES in the environment.
class FramePhases {
public:
    enum Phase : uint8_t {
        // From one frame's start to the next one's.
        Interval,
        // How long after it was due the frame started.
        Late,
        Posted,
        Timers,
        // The frame listeners together (the engine's advance, drawing and present inside).
        Frame,
        Advance,
        Draw,
        // Present: finishing the rasteriser's work, then the overlay, then the swap.
        RasterWait,
        Overlay,
        Swap,
        // Waiting for input or for the next deadline.
        Pump,
        Count
    };

    FramePhases() = delete;

    static bool on() { return sOn; }
    // Switching on starts from empty histograms.
    static void setOn(bool on);
    // Empties the histograms; the next frame starts the first one counted.
    static void reset();

    // Adds milliseconds to the phase in the current frame.
    static void add(Phase phase, double ms) {
        if (sOn) sCurrent[phase] += ms;
    }
    // A frame starts at the given time (milliseconds on the loop's clock), due at another: the
    // frame before it is closed into the histograms.
    static void frameStarts(double now, double due);

    // Frames counted so far (closed ones).
    static int64_t frames() { return sFrames; }
    // The phase's mean, percentile (0..100, whole milliseconds, the bucket's upper edge) and
    // worst over the closed frames.
    static double mean(Phase phase);
    static double percentile(Phase phase, double p);
    static double worst(Phase phase);
    // One line a phase: "phase NAME mean M p50 A p90 B p99 C worst W" (milliseconds), then
    // "phase cpu main M raster R" (processor milliseconds a frame of the calling thread and of
    // the software rasteriser's threads since switching on).
    static std::string report();
    static const char* name(Phase phase);
    // Keeps each closed frame's phases, for up to `frames` frames from now on (0: none), and
    // writes them as comma-separated lines (a heading of the phases' names, then one line a
    // frame) into a file.
    static void keepFrames(size_t frames);
    static bool writeFrames(const std::string& path);

    // Times a phase for its scope, on the steady clock.
    class Scope {
    public:
        explicit Scope(Phase phase);
        ~Scope() { end(); }
        // Ends the timing before the scope does.
        void end();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Phase mPhase;
        double mStart = 0;
    };
    // Milliseconds on the steady clock.
    static double nowMs();
    // Processor seconds of the software rasteriser's threads so far (0 without any).
    static double rasterSeconds();
    // The processor-time clocks of the software rasteriser's threads now running.
    static std::vector<clockid_t> rasterThreadClocks();
    // Processor seconds of a clock (0 when it cannot be read).
    static double clockSeconds(clockid_t clock);

private:
    static constexpr int BUCKETS = 128;
    static bool sOn;
    static bool sOpen;
    static double sLastStart;
    static double sMainStart;
    static double sRasterStart;
    static int64_t sFrames;
    static std::array<double, Count> sCurrent;
    static std::array<double, Count> sSum;
    static std::array<double, Count> sWorst;
    static std::array<std::array<int64_t, BUCKETS>, Count> sHistogram;
    static std::vector<std::array<float, Count>> sKept;
};

}  // namespace platform::system
