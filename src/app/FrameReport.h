#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/Function.h"
#include "platform/Object.h"

namespace app {

// The program option "--frame-report" (with "--server URL", optionally "--battle FILE"), for
// bench/frame_report.sh: once the home page shows, the program closes the greeting activity
// list as a player would, opens the main screens one after another from the game's own scene
// controller (home, stages, card detail, store, bag, activity twice; then the battle replay and its
// result screen, and the home page again), lets each settle, and traces one line a screen over the
// frames it then draws:
//   "frame report NAME: draws D, quads Q, overdraw O, blended B, smoothed S, main M ms,
//    raster R ms, fps F, resident X MiB, worst entry frame W ms"
// with draw calls and quads a frame, the pixels filled, blended and sampled with smoothing
// divided by the stage's, the processor time a frame of the program's main thread (the game, the
// engine and the driver's front end) and of the software rasteriser's threads, the frames a second
// drawn, the resident set and the dearest frame from the screen's opening on. The battle's line
// is its busiest stretch of frames at its own rate, without an entry frame. It then quits.
// "--frame-report tutorial" measures the home page alone ("tutorial": a player in the tutorial
// sees its overlay there); "--frame-report login" the login screen once its controls show
// ("login", the game's own start rather than the home page's).
class FrameReport : public platform::Object {
public:
    PLATFORM_CLASS_NAME("app::FrameReport")
    enum class Mode { None, Walk, Tutorial, Login };
    static inline Mode mode = Mode::None;

    // Starts the walk over the screens; `replay` starts the battle replay (or is empty).
    void start(std::function<void()> replay);
    // In the login mode, after every frame the program draws.
    static void loginFrameDrawn();
    // The battle's result screen is on the stage.
    void resultShown();
    // The battle replay began.
    void battleBegins();
    void frameDrawn();

private:
    struct Sample {
        double wall = 0, main = 0, raster = 0;
        int64_t drawCalls = 0, quads = 0;
        double filled = 0, blended = 0, smoothed = 0;
    };
    struct Step {
        std::string name;
        std::function<void()> open;
        // The busiest stretch of frames rather than one stretch after settling.
        bool busiest = false;
    };
    Sample sample() const;
    void findRasterThreads();
    void nextStep();
    // The screen's dearest frame from its opening on is printed unless `entry` is false (the
    // battle's stretch: it loads while the replay begins, not from an opening).
    void report(const std::string& name, const Sample& from, const Sample& to, int64_t frames,
                bool entry = true);
    void finish();

    std::vector<Step> mSteps;
    size_t mStep = 0;
    int mFrame = 0;
    bool mWaitingForBattle = false;
    bool mInBattle = false;
    bool mResultShown = false;
    Sample mStart;
    Sample mWorstFrom, mWorstTo;
    double mWorst = -1;
    // The dearest frame (main + raster seconds) while the screen settled, and the sample before.
    double mEntryWorst = 0;
    Sample mPrevious;
    // The battle's own frame rate, and whether a frame of the current stretch came below it (a
    // skill clip or the finale steps at a lower rate): such stretches are not compared.
    double mBattleRate = 0;
    bool mStretchBelowRate = false;
    std::vector<clockid_t> mRasterClocks;
    std::function<void()> mReplay;
};

}  // namespace app
