#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Sprite.h"
#include "platform/Function.h"
#include "vex/VexRootClass.h"

namespace app {

// The program option "--home" (with "--server URL"): after the configuration sync it signs the
// development account in (creating its player on the first start), sends "/user/login" and takes
// the login data over as "--state" does (StateOption::startUp), then goes straight to the main
// page, whose home scene and frame are then shown. It is a game root as the game's own is: the
// main class starts the animation manager as its first child, and the page is shown once the
// animations are loaded too, so every battle from it plays its hit and skill clips. The home scene
// traces "scene home" each time it is ready to be shown, and screens not built yet are placeholders
// that trace "scene NAME" when shown; the program traces "home ready" once the page is on the stage
// and drawn. Then, once the page's requests are answered and the activity list that greets a
// player past the tutorial is closed, with "--win" the current stage mission is fought as the
// stages screen does and replayed on the battle scene; with "--battle FILE [--type N]" the saved
// reply is replayed there instead. The program traces "battle begins" each time a replay begins,
// and the home page shows again when the battle is closed. It traces the frames drawn from the
// first replay's beginning to its result screen ("replay frames: N, F per second, mean M ms, worst
// W ms, H over 33 ms; at R a second: N frames, ...; below it: ..." where R is the frame rate the
// replay began at and "below it" the frames that came while skill clips and the finale lowered
// it), and the stage point of the control that closes the result screen and each
// popup after it
// ("target result.close X Y", "target award.close X Y", "target gifts.close X Y"), for a test to
// click.
//
// With "--view-rival" the player's own line-up opens in the rival line-up view once the page
// shows; the program traces the stage point of its cross ("target rival.close X Y").
class HomeOption : public vex::VexRootClass {
public:
    static inline bool viewRival = false;

    HomeOption();
    ~HomeOption() override;
    PLATFORM_CLASS_NAME("app::HomeOption")

    void onLoadOver() override;

private:
    void onFrame();
    void onLoggedIn(bool ok, const std::string& failure);
    void onPageShown();
    // Adds the page once its frame is assembled and the animations are loaded.
    void showPage();
    void onShownFrame();
    // Waits for the page's requests before a battle of "--win" or "--battle".
    void onCalmFrame();
    void fightMission();
    void replayFile();
    void onBattleBegins();
    void onReplayFrame();
    void onHomeAgain();
    void endTiming();
    void traceBattleTargets();
    // Battles the player starts (the stages') trace their result controls too.
    void onTargetFrame();
    void openRivalView();
    void onRivalFrame();

    platform::Ref<class FrameReport> mReport;
    platform::Ref<engine::display::Sprite> mGameLayer;
    platform::Ref<engine::display::Sprite> mWindowLayer;
    platform::Ref<engine::display::Sprite> mSystemLayer;
    platform::Function mServerClock;
    int mFrames = 0;
    bool mAnimationsLoaded = false;
    bool mPageAssembled = false;
    bool mPageAdded = false;
    // The replay's frames: count, sum and worst of the intervals, in milliseconds, and how many
    // took longer than two frames at 60 a second (a hitch a player sees).
    struct FrameTally {
        static constexpr double HITCH_MS = 33;
        int64_t frames = 0;
        double sum = 0;
        double worst = 0;
        int64_t hitches = 0;
        void add(double interval);
        // "N<unit>, F per second, mean M ms, worst W ms, H over 33 ms"
        std::string text(const char* unit) const;
    };
    bool mTiming = false;
    FrameTally mReplay;
    // Split by the stage's frame rate when the frame came: the rate the replay began at, and
    // the lower ones that skill clips and the finale set.
    double mFullRate = 0;
    FrameTally mAtFullRate;
    FrameTally mAtLowerRates;
    double mLastFrame = 0;
    bool mWatching = false;
    // The last traced target: its name and stage point.
    std::string mTarget;
};

}  // namespace app
