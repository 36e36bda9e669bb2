/*
 * Measures what drawing each main screen costs and prints one line a screen. A list of steps
 * drives it: a step opens a screen, frameDrawn counts its frames through settling and measuring,
 * and nextStep moves on until finish quits the program. All figures are differences between two
 * samples of running totals. The battle leaves this pattern: battleBegins switches to comparing
 * short stretches of frames, and resultShown switches back to ordinary steps.
 */
#include "app/FrameReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "game/NewGame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/net/NewGameLoader.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/system/FramePhases.h"
#include "platform/system/System.h"

namespace app {

namespace {

// Frames a screen is given to load and settle before it is measured, and frames measured.
constexpr int SETTLE_FRAMES = 90;
constexpr int MEASURED_FRAMES = 120;
// The battle is measured in stretches of this many frames; the busiest of those at the battle's
// own rate is reported.
constexpr int BATTLE_STRETCH = 30;
// Stage pixels the overdraw is counted against.
constexpr double STAGE_PIXELS = 640.0 * 960.0;

// A steady clock is unaffected by changes of the system time; its value has meaning only as a
// difference.
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// With GAME_FRAME_LAYERS set, the report lists after each screen the visible objects without
// children that cover at least a tenth of the stage, with their containers, to find what fills.
void listLayers(engine::display::DisplayObject& object, const std::string& path) {
    // Returning before the recursion drops the whole subtree of a hidden or fully transparent
    // object.
    if (!object.visible() || object.alpha() <= 0) return;
    const std::string here =
        path + "/" + object.className() + (object.name().empty() ? "" : "(" + object.name() + ")");
    auto* container = dynamic_cast<engine::display::DisplayObjectContainer*>(&object);
    // A container without children falls through and is measured like any other leaf.
    if (container && container->numChildren() > 0) {
        for (int32_t i = 0; i < container->numChildren(); ++i)
            listLayers(*container->getChildAt(i), here);
        return;
    }
    auto* stage = object.stage();
    if (!stage) return;
    const platform::geom::Rectangle bounds = object.getBounds(stage);
    // The bounds are clipped to the stage before the share is taken. An object 320 x 480 at x 480,
    // y 0 keeps 160 x 480 = 76800 pixels, a share of 0.125, and is listed. One that lies wholly
    // outside gets a width or height of zero or less, hence share 0.
    const double width = std::min(bounds.x + bounds.width, 640.0) - std::max(bounds.x, 0.0);
    const double height = std::min(bounds.y + bounds.height, 960.0) - std::max(bounds.y, 0.0);
    const double share = width > 0 && height > 0 ? width * height / STAGE_PIXELS : 0;
    if (share < 0.1) return;
    char line[64];
    std::snprintf(line, sizeof line, "  layer %.2f alpha %.2f ", share, object.alpha());
    platform::reportLine(line + here);
}

}  // namespace

// The clocks are collected once, so a raster thread that starts later is not counted in the
// samples.
void FrameReport::findRasterThreads() {
    mRasterClocks = platform::system::FramePhases::rasterThreadClocks();
}

// Takes the running totals of this moment. CLOCK_THREAD_CPUTIME_ID is the processor time of the
// calling thread, so this has to run on the main thread for the "main" figure to be right. The
// raster figure adds up all the collected threads and can therefore exceed the wall time.
FrameReport::Sample FrameReport::sample() const {
    Sample s;
    s.wall = wallSeconds();
    s.main = platform::system::FramePhases::clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (clockid_t clock : mRasterClocks)
        s.raster += platform::system::FramePhases::clockSeconds(clock);
    const engine::core::FrameStats& stats = engine::core::FrameStats::current();
    s.drawCalls = stats.drawCalls;
    s.quads = stats.quads;
    s.filled = stats.filledPixels;
    s.blended = stats.blendedPixels;
    s.smoothed = stats.smoothedPixels;
    return s;
}

void FrameReport::start(std::function<void()> replay) {
    using game::gameScene::SceneController;
    mReplay = std::move(replay);
    findRasterThreads();
    engine::core::FrameStats::setEnabled(true);
    // The tutorial mode has one step with nothing to open, and no battle even if a replay was
    // given.
    if (mode == Mode::Tutorial) {
        mSteps = {{"tutorial", [] {}}};
        mStep = 0;
        mFrame = 0;
        mPrevious = sample();
        return;
    }
    auto* scenes = SceneController::gi();
    mSteps = {
        {"home", [] {}},
        {"stages", [scenes] { scenes->gotoDuplicationScene(); }},
        {"card detail", [scenes] { scenes->gotoCardInfoScene(0, 0); }},
        {"store", [scenes] { scenes->gotoStoreScene(); }},
        {"bag", [scenes] { scenes->gotoPackageScene(); }},
        {"activity", [scenes] { scenes->gotoActivityScene(0); }},
        // The hub let its atlases go when it was left: they are made again on this visit.
        {"activity again", [scenes] { scenes->gotoActivityScene(0); }},
    };
    // The waiting flag is set before the replay starts, so that battleBegins is accepted even if
    // it is called from within mReplay. Until then frameDrawn counts nothing for this step.
    if (mReplay)
        mSteps.push_back({"battle",
                          [this] {
                              mWaitingForBattle = true;
                              mReplay();
                          },
                          true});
    mStep = 0;
    mFrame = 0;
    mPrevious = sample();
    mSteps[0].open();
}

// Does nothing unless the battle step has asked for a battle. The frame rate in force now becomes
// the one that later stretches are held against.
void FrameReport::battleBegins() {
    if (!mWaitingForBattle) return;
    mWaitingForBattle = false;
    mInBattle = true;
    mFrame = 0;
    // -1 stands for no stretch yet, as a real cost is not negative.
    mWorst = -1;
    mBattleRate = platform::MainLoop::current().frameRate();
    mStretchBelowRate = false;
    mStart = sample();
}

// The caller may report the same result screen on many frames; mResultShown lets only the first
// through. If no full stretch ran at the battle's rate, mWorst is still negative and no battle
// line is printed.
void FrameReport::resultShown() {
    if (!mInBattle || mResultShown) return;
    mResultShown = true;
    mInBattle = false;
    if (mWorst >= 0) report("battle", mWorstFrom, mWorstTo, BATTLE_STRETCH, false);
    // The result screen is measured like any other screen.
    mSteps.push_back({"result", [] {}});
    // Jumps straight to the step just added, without nextStep, which would first go back to the
    // home page and leave the result screen.
    mStep = mSteps.size() - 1;
    mFrame = 0;
    mEntryWorst = 0;
    mPrevious = sample();
}

void FrameReport::frameDrawn() {
    if (mSteps.empty()) return;
    if (mInBattle) {
        // The rate is checked on every frame, ahead of the early return, so a single slower frame
        // is enough to rule out its stretch.
        if (platform::MainLoop::current().frameRate() < mBattleRate) mStretchBelowRate = true;
        if (++mFrame % BATTLE_STRETCH != 0) return;
        const Sample now = sample();
        const double cost = (now.main - mStart.main) + (now.raster - mStart.raster);
        // Reads the mark and clears it for the next stretch in one go.
        const bool belowRate = std::exchange(mStretchBelowRate, false);
        if (!belowRate && cost > mWorst) {
            mWorst = cost;
            mWorstFrom = mStart;
            mWorstTo = now;
        }
        // The next stretch starts here even when this one was skipped, so stretches follow each
        // other without gaps.
        mStart = now;
        return;
    }
    if (mWaitingForBattle || mStep >= mSteps.size()) return;
    // The greeting activity list opens by itself once its list arrives; a player closes it.
    using game::gameScene::setting::ActivityPan;
    if (mode == Mode::Walk && mFrame < SETTLE_FRAMES && ActivityPan::current() &&
        ActivityPan::current()->stage()) {
        ActivityPan::current()->destory();
        // Settling starts over, so that closing the list does not fall into the measured frames.
        mFrame = 0;
    }
    ++mFrame;
    if (mFrame <= SETTLE_FRAMES) {
        // The dearest frame from the screen's opening on: what making it again costs.
        const Sample now = sample();
        mEntryWorst =
            std::max(mEntryWorst, (now.main - mPrevious.main) + (now.raster - mPrevious.raster));
        mPrevious = now;
    }
    // Frames 1 to 90 settle the screen, the sample at 90 opens the measurement, and frame 90 + 120
    // = 210 closes it.
    if (mFrame == SETTLE_FRAMES) mStart = sample();
    if (mFrame == SETTLE_FRAMES + MEASURED_FRAMES) {
        report(mSteps[mStep].name, mStart, sample(), MEASURED_FRAMES);
        nextStep();
    }
}

void FrameReport::nextStep() {
    mFrame = 0;
    // The entry cost belongs to one screen and must not carry over to the next.
    mEntryWorst = 0;
    // After the result the walk ends on the home page: what the walk left held shows there.
    if (mSteps[mStep].name == "result") mSteps.push_back({"home after", [] {}});
    if (mSteps[mStep].name == "home after" || ++mStep >= mSteps.size()) {
        finish();
        return;
    }
    // Every screen opens from the home page, as the player reaches it.
    mPrevious = sample();
    // Step 1 follows the home step itself, so there is nothing to go back from.
    if (mStep > 1) game::gameScene::SceneController::gi()->backHome();
    mSteps[mStep].open();
}

// Moving mStep past the end makes frameDrawn return at once on frames drawn before the loop stops.
void FrameReport::finish() {
    mStep = mSteps.size();
    platform::reportLine("frame report done");
    platform::MainLoop::current().quit();
}

// Runs without start(): the static report is made on the first frame that finds the login button
// on the stage, and earlier calls just return. Its single step then goes through frameDrawn as
// usual, and the size test below stops further calls once it has finished.
void FrameReport::loginFrameDrawn() {
    static platform::Ref<FrameReport> login;
    if (!login) {
        auto* engine = engine::core::Engine::current();
        auto* game = engine ? dynamic_cast<game::NewGame*>(engine->root()) : nullptr;
        auto* loader = game ? game->_gamerLoader.get() : nullptr;
        if (!loader || !loader->_loginBtn || !loader->_loginBtn->stage()) return;
        login = platform::make<FrameReport>();
        login->findRasterThreads();
        engine::core::FrameStats::setEnabled(true);
        login->mSteps = {{"login", [] {}}};
        login->mPrevious = login->sample();
    }
    if (login->mStep < login->mSteps.size()) login->frameDrawn();
}

// Divides each difference by the number of frames, and pixel counts also by the stage's area. For
// example, 147456000 pixels filled over 120 frames are 1228800 a frame, an overdraw of 2.00.
void FrameReport::report(const std::string& name, const Sample& from, const Sample& to,
                         int64_t frames, bool entry) {
    const double n = double(frames);
    const double wall = to.wall - from.wall;
    char entryPart[48] = "";
    if (entry)
        std::snprintf(entryPart, sizeof entryPart, ", worst entry frame %.1f ms",
                      mEntryWorst * 1e3);
    char line[320];
    std::snprintf(line, sizeof line,
                  "frame report %s: draws %.1f, quads %.1f, overdraw %.2f, blended %.2f, smoothed "
                  "%.2f, main %.2f ms, raster %.2f ms, fps %.1f, resident %.1f MiB%s",
                  name.c_str(), double(to.drawCalls - from.drawCalls) / n,
                  double(to.quads - from.quads) / n, (to.filled - from.filled) / n / STAGE_PIXELS,
                  (to.blended - from.blended) / n / STAGE_PIXELS,
                  (to.smoothed - from.smoothed) / n / STAGE_PIXELS, (to.main - from.main) * 1e3 / n,
                  (to.raster - from.raster) * 1e3 / n, wall > 0 ? n / wall : 0.0,
                  platform::system::System::totalMemoryNumber() / (1024.0 * 1024.0), entryPart);
    platform::reportLine(line);
    if (std::getenv("GAME_FRAME_LAYERS")) {
        if (auto* engine = engine::core::Engine::current(); engine && engine->stage())
            listLayers(*engine->stage(), "");
    }
}

}  // namespace app
