/*
 * Brings the home page up through a real login and then runs what the options ask for: a rival's
 * card view, a frame report, a mission battle or a replay from a file. Control moves along a chain
 * of frame listeners, which count frames or wait for a condition and remove themselves when it is
 * met. Login and page loading come in between as callbacks. During a battle it tallies frame
 * intervals, and it traces the screen position of the close button that is on show, so that a
 * script can press it.
 */
#include "app/HomeOption.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Application.h"
#include "app/BattleOption.h"
#include "app/FrameReport.h"
#include "app/StateOption.h"
#include "app/TracedPlaceholder.h"
#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/MissionBattle.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "game/gameScene/battle/result/BattleResultScreen.h"
#include "game/gameScene/cardInfo/ViewRivalCardPan.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/FontManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/MainPage.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/system/FramePhases.h"

namespace app {
namespace {

// The sync starts on this frame, after the first ones have been drawn.
constexpr int HOMEOPTION_START_FRAME = 3;
// Frames drawn with the page on the stage before "home ready".
constexpr int SHOWN_FRAMES = 3;

}  // namespace

HomeOption::HomeOption() {
    using game::Global;
    // The platform type is only a default; one set earlier is kept.
    if (Global::platform_type.empty()) Global::platform_type = "varnekka";
    Global::stageWidth = Application::STAGE_WIDTH;
    Global::stageHeight = Application::STAGE_HEIGHT;
    // The loop goes over the members' addresses, so each new sprite is stored in its member. The
    // order also sets the stacking: game at the bottom, then windows, then system.
    for (auto* layer : {&mGameLayer, &mWindowLayer, &mSystemLayer}) {
        *layer = platform::make<engine::display::Sprite>();
        addChild(layer->get());
    }
    Global::gameLayer = mGameLayer;
    Global::windowLayer = mWindowLayer;
    Global::systemLayer = mSystemLayer;
    // Missing fonts are reported but do not stop the start.
    try {
        game::managers::FontManager::gi()->registbb_Font();
    } catch (const platform::Error& e) {
        platform::reportLine("home: no game fonts: " + e.toString());
    }
    TracedPlaceholder::registerForAllSlots();
    // The client's copy of the server clock moves on once a second between replies.
    mServerClock = platform::Function([] { Global::serverTime += 1; });
    // The Function is kept in a member so that the destructor can remove the very one registered
    // here.
    game::tools::TimerUtil::addCallback(mServerClock);
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &HomeOption::onFrame));
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &HomeOption::onTargetFrame));
}

// Traces targets outside a watched battle; during one onReplayFrame does it, so the work is done
// once a frame.
void HomeOption::onTargetFrame() {
    if (!mWatching) traceBattleTargets();
}

HomeOption::~HomeOption() {
    game::tools::TimerUtil::removeCallback(mServerClock);
    using game::Global;
    // A layer global is cleared only while it still points at this object's layer, so one set by a
    // successor stays.
    if (Global::gameLayer == mGameLayer) Global::gameLayer = nullptr;
    if (Global::windowLayer == mWindowLayer) Global::windowLayer = nullptr;
    if (Global::systemLayer == mSystemLayer) Global::systemLayer = nullptr;
}

// Two frames pass, and the third removes the listener and starts the login.
void HomeOption::onFrame() {
    if (++mFrames < HOMEOPTION_START_FRAME) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &HomeOption::onFrame));
    // The reply may come after this object is gone. The weak reference then locks to nothing and
    // the result is dropped.
    StateOption::startUp(StateOption::account, [self = platform::WeakRef<HomeOption>(this)](
                                                   bool ok, const std::string& failure) {
        if (auto option = self.lock()) option->onLoggedIn(ok, failure);
    });
}

void HomeOption::onLoggedIn(bool ok, const std::string& failure) {
    if (!ok) {
        platform::reportLine("home: the login failed: " + failure);
        return;
    }
    const auto& user = game::managers::UserInfo::gi();
    platform::testTrace("logged in: " + user.name + ", level " + std::to_string(user.level));
    auto* page = game::ui::MainPage::gi();
    // Set only after a successful login; without it mPageAssembled stays false and showPage does
    // not add the page.
    page->loadMainBgOver = platform::Function::weak(this, &HomeOption::onPageShown);
    // The home scene is ready each time it is shown.
    page->home()->display()->addEventListener(
        game::gameScene::Scene::SCENEREADY,
        platform::Function([] { platform::testTrace("scene home"); }));
}

void HomeOption::onLoadOver() {
    mAnimationsLoaded = true;
    showPage();
}

void HomeOption::onPageShown() {
    mPageAssembled = true;
    showPage();
}

// onLoadOver and onPageShown may come in either order. Each sets its flag and calls this, and the
// later one gets through. mPageAdded keeps any repeated call from adding the page and its listener
// again.
void HomeOption::showPage() {
    if (!mAnimationsLoaded || !mPageAssembled || mPageAdded) return;
    mPageAdded = true;
    mGameLayer->addChild(game::ui::MainPage::gi());
    // The counter that delayed the login is used again, so it has to start from zero.
    mFrames = 0;
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &HomeOption::onShownFrame));
}

void HomeOption::onShownFrame() {
    if (++mFrames < SHOWN_FRAMES) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &HomeOption::onShownFrame));
    platform::testTrace("home ready");
    if (viewRival) openRivalView();
    // A walk or tutorial report takes precedence over the win and battle options. In a walk the
    // battle file is not replayed here but handed to the report, which starts it after the other
    // screens.
    if (FrameReport::mode == FrameReport::Mode::Walk ||
        FrameReport::mode == FrameReport::Mode::Tutorial) {
        mReport = platform::make<FrameReport>();
        // Left empty in the tutorial mode or without a file, which makes the report leave out its
        // battle step.
        std::function<void()> replay;
        if (!BattleOption::file.empty() && FrameReport::mode == FrameReport::Mode::Walk)
            replay = [this] { replayFile(); };
        mReport->start(std::move(replay));
        addEventListener(engine::events::Event::ENTER_FRAME,
                         platform::Function([this] { mReport->frameDrawn(); }));
    } else if (StateOption::win || !BattleOption::file.empty()) {
        addEventListener(engine::events::Event::ENTER_FRAME,
                         platform::Function::weak(this, &HomeOption::onCalmFrame));
    }
}

// Called every frame until no request is pending, then once more to act, as it removes itself
// first. If both a win and a battle file are asked for, the win goes first and the file is not
// played.
void HomeOption::onCalmFrame() {
    // The page's own requests (the greeting's list among them) are answered first.
    if (game::net::ApiLoader::pendingCount() > 0) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &HomeOption::onCalmFrame));
    // The battle is what the option shows: the activity list that greets a player past the
    // tutorial is closed as the player would close it, not left over the field.
    if (auto* greeting = game::gameScene::setting::ActivityPan::current();
        greeting && greeting->stage()) {
        greeting->closePopUp();
        platform::testTrace("home: the greeting closed");
    }
    if (StateOption::win) {
        fightMission();
    } else if (!BattleOption::file.empty()) {
        replayFile();
    }
}

void HomeOption::fightMission() {
    // Once: the home page shows again after the battle.
    StateOption::win = false;
    // An empty failure text means success; any other text is reported and makes the program's exit
    // code 1.
    game::gameScene::battle::MissionBattle::fightCurrent(
        [](const std::string& failure) {
            if (failure.empty()) {
                platform::testTrace("battle handed over");
            } else {
                platform::reportLine("home: no battle: " + failure);
                StateOption::exitCode = 1;
            }
        },
        platform::Function::weak(this, &HomeOption::onBattleBegins));
}

void HomeOption::replayFile() {
    std::string reason;
    auto reply = BattleOption::load(BattleOption::file, reason);
    // Cleared whether or not the load succeeded, so the same file is not played again. The reply
    // is already held in a local.
    BattleOption::file.clear();
    // An unusable file ends here with the reason and exit code 1, and no battle is started.
    if (!reply) {
        platform::reportLine("battle refused: " + reason);
        StateOption::exitCode = 1;
        return;
    }
    platform::testTrace("battle type " + std::to_string(BattleOption::type) + " handed over");
    // A replay of a saved battle: the server gave nothing now, so nothing is booked.
    game::gameScene::SceneController::gi()->replayBattle(
        platform::Value::fromJson(*reply), BattleOption::type,
        platform::Function::weak(this, &HomeOption::onBattleBegins));
}

namespace {

// Milliseconds on a steady clock, used only for the interval between two frames.
double homeOptionNowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The report hears of each battle, but the timing is set up once. A battle that begins while
// another is watched, or after intervals have been tallied, returns at the test below and adds no
// second set of listeners.
void HomeOption::onBattleBegins() {
    platform::testTrace("battle begins");
    if (mReport) mReport->battleBegins();
    if (mWatching || mReplay.frames > 0) return;
    mTiming = true;
    // The rate at the start of the battle is the reference that splits the intervals into full and
    // lower rates.
    mFullRate = platform::MainLoop::current().frameRate();
    mWatching = true;
    mLastFrame = homeOptionNowMs();
    if (std::getenv("GAME_FRAME_PHASES")) {
        platform::system::FramePhases::setOn(true);
        // Single frames are kept only if a file to write them to is named; otherwise there is just
        // the summary.
        if (const char* file = std::getenv("GAME_FRAME_PHASES_FILE"); file && *file)
            platform::system::FramePhases::keepFrames(20000);
    }
    // From here onReplayFrame runs each frame until the home scene reports ready and onHomeAgain
    // takes it off.
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &HomeOption::onReplayFrame));
    game::ui::MainPage::gi()->home()->display()->addEventListener(
        game::gameScene::Scene::SCENEREADY,
        platform::Function::weak(this, &HomeOption::onHomeAgain));
}

void HomeOption::onReplayFrame() {
    if (mTiming) {
        const double now = homeOptionNowMs();
        const double interval = now - mLastFrame;
        mLastFrame = now;
        // Each interval goes into the total and into exactly one of the two tallies below, so
        // their frame counts add up to the total's.
        mReplay.add(interval);
        // The interval that ends now came at the rate in force since the last frame.
        if (platform::MainLoop::current().frameRate() >= mFullRate) {
            mAtFullRate.add(interval);
        } else {
            mAtLowerRates.add(interval);
        }
    }
    traceBattleTargets();
}

// Finds the one close button a player would press next and traces its centre. The award popup is
// tried first, then the gifts, then the result screen, because the popups can be open while the
// result screen is still on the stage. Nothing is written while none of them is there.
void HomeOption::traceBattleTargets() {
    using game::gameScene::battle::result::BattleAward;
    using game::gameScene::battle::result::BattleGifts;
    using game::gameScene::battle::result::BattleResultScreen;
    // The second close button is preferred while it is visible; otherwise the ordinary one is
    // taken, which may be null.
    const auto closeOf =
        [](game::ui::windows::BasePopUp* popUp) -> engine::display::DisplayObject* {
        if (popUp->closeBtnb() && popUp->closeBtnb()->visible()) return popUp->closeBtnb();
        return popUp->closeBtn();
    };
    engine::display::DisplayObject* control = nullptr;
    std::string name;
    // The cast gives null when there is no current result screen or it is of another class, and
    // the chain below then passes it over.
    auto* wired =
        dynamic_cast<BattleResultScreen*>(game::gameScene::battle::IBattleResultScreen::current());
    if (auto* award = BattleAward::current(); award && award->stage()) {
        control = closeOf(award);
        name = "award.close";
    } else if (auto* gifts = BattleGifts::current(); gifts && gifts->stage()) {
        control = closeOf(gifts);
        name = "gifts.close";
    } else if (wired && wired->screen() && wired->screen()->stage()) {
        control = wired->screen()->closeBtn();
        name = "result.close";
    }
    if (!control || !control->stage()) return;
    // This is reached on every frame while the result screen is the target; resultShown itself
    // ignores the repeats.
    if (mReport && name == "result.close") mReport->resultShown();
    // The first close button to appear ends the timing, so the frames of popups and the result
    // screen are not counted as battle.
    if (mTiming) endTiming();
    const auto bounds = control->getBounds(control->stage());
    // The centre is rounded to whole pixels: x 500 with width 61 gives 530.5, written as 531.
    const std::string target = "target " + name + " " +
                               std::to_string(std::lround(bounds.x + bounds.width / 2)) + " " +
                               std::to_string(std::lround(bounds.y + bounds.height / 2));
    // The search runs every frame, so a line is written only when the button or its position has
    // changed.
    if (target == mTarget) return;
    mTarget = target;
    platform::testTrace(target);
}

void HomeOption::openRivalView() {
    // Cleared at once so that the view is opened a single time.
    viewRival = false;
    game::gameScene::cardInfo::ViewRivalCardPan::gi()->openView(
        game::net::ApiLoader::openId.value_or(""));
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &HomeOption::onRivalFrame));
}

// Polls until the close button is on the stage, because its bounds are taken in stage coordinates.
// It then removes itself, so the position is traced once.
void HomeOption::onRivalFrame() {
    auto* close = game::gameScene::cardInfo::ViewRivalCardPan::gi()->closeBtn();
    if (!close || !close->stage()) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &HomeOption::onRivalFrame));
    const auto bounds = close->getBounds(close->stage());
    platform::testTrace("target rival.close " +
                        std::to_string(std::lround(bounds.x + bounds.width / 2)) + " " +
                        std::to_string(std::lround(bounds.y + bounds.height / 2)));
}

// The comparison is strict: an interval of exactly HITCH_MS is not counted as a hitch.
void HomeOption::FrameTally::add(double interval) {
    frames += 1;
    sum += interval;
    if (interval > worst) worst = interval;
    if (interval > HITCH_MS) hitches += 1;
}

// Both divisions are guarded, so an empty tally prints zeros. With 120 frames in 4000 ms it gives
// 30.0 per second and a mean of 33.33 ms.
std::string HomeOption::FrameTally::text(const char* unit) const {
    const double seconds = sum / 1000;
    const double perSecond = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
    const double mean = frames > 0 ? sum / static_cast<double>(frames) : 0;
    char line[160];
    std::snprintf(line, sizeof line,
                  "%lld%s, %.1f per second, mean %.2f ms, worst %.2f ms, %lld over %g ms",
                  static_cast<long long>(frames), unit, perSecond, mean, worst,
                  static_cast<long long>(hitches), HITCH_MS);
    return line;
}

// Reached from the first close button or from the return home, whichever comes first. Clearing
// mTiming here keeps the other from printing the summary again.
void HomeOption::endTiming() {
    mTiming = false;
    char rate[32];
    // The %g format prints a whole rate without decimals, as in 30.
    std::snprintf(rate, sizeof rate, "%g", mFullRate);
    const std::string line = "replay frames: " + mReplay.text("") + "; at " + rate +
                             " a second: " + mAtFullRate.text(" frames") +
                             "; below it: " + mAtLowerRates.text(" frames");
    platform::reportLine(line);
    using platform::system::FramePhases;
    if (FramePhases::on()) {
        platform::reportLine(FramePhases::report());
        if (const char* file = std::getenv("GAME_FRAME_PHASES_FILE"); file && *file)
            FramePhases::writeFrames(file);
        // Phase timing is switched off with the summary, so later frames are not recorded.
        FramePhases::setOn(false);
    }
}

// The listener on the home display stays registered, so mWatching makes later visits to the home
// scene do nothing. Clearing it also hands the tracing of targets back to onTargetFrame.
void HomeOption::onHomeAgain() {
    if (!mWatching) return;
    mWatching = false;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &HomeOption::onReplayFrame));
    // Still true only if no close button was found on the way; the summary is then printed here.
    if (mTiming) endTiming();
}

}  // namespace app
