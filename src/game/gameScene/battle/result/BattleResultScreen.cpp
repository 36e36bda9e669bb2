/*
 * Stands between the battle scene and the result classes: it holds one `BattleResult` from the
 * first `show` until `release`, and passes awards and gifts on to their popups. `install`
 * registers a single heap instance, which the reset entry unregisters and deletes.
 */
#include "game/gameScene/battle/result/BattleResultScreen.h"

#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"

namespace game::gameScene::battle::result {

namespace {

// Returned by reference so that `install` and the reset can assign the pointer itself.
BattleResultScreen*& resultScreenInstance() {
    static BattleResultScreen* screen = nullptr;
    return screen;
}

}  // namespace

BattleResultScreen::~BattleResultScreen() {
    release();
}

void BattleResultScreen::show(const Values& values, platform::Function onRepeat,
                              platform::Function onClose) {
    // The handlers are used only when a screen is made; while one is held, those passed by later
    // calls are ignored.
    if (!mScreen) mScreen = BattleResult::create(std::move(onRepeat), std::move(onClose));
    mScreen->setData(values.rounds, values.exp, values.coin, values.stars, values.win,
                     values.firstThr);
    mScreen->addResultPan();
}

void BattleResultScreen::takeOff() {
    // False keeps the screen undisposed, so the next `show` can refill it.
    if (mScreen) mScreen->removeFromParent(false);
}

void BattleResultScreen::release() {
    if (!mScreen) return;
    // Moved out first, so `mScreen` is already null while the screen is being disposed, and a
    // nested `release` returns at once.
    platform::Ref<BattleResult> screen = std::move(mScreen);
    screen->removeFromParent(true);
}

void BattleResultScreen::openAward(const platform::Json& entry, bool isBlock,
                                   platform::Function closeFun) {
    BattleAward* popup = BattleAward::gi();
    popup->closeFun = std::move(closeFun);
    popup->setAwadData(entry, isBlock);
    popup->addPopUp();
}

void BattleResultScreen::openGifts(const platform::Json& entry) {
    BattleGifts* popup = BattleGifts::gi();
    popup->addPopUp();
    popup->setGiftData(entry);
}

void BattleResultScreen::noviceCloseAward() {
    // Asks `current()` rather than `gi()`, which would build a popup just to close it.
    if (BattleAward* popup = BattleAward::current()) popup->noviceClose();
}

void BattleResultScreen::install() {
    // A repeated call registers the same instance again, together with any screen it holds.
    if (!resultScreenInstance()) resultScreenInstance() = new BattleResultScreen();
    IBattleResultScreen::install(resultScreenInstance());
}

const RunState::Entry BattleResultScreen::runState{
    RunState::Part::Screens, [] {
        // Unregisters only its own instance, so another screen installed in the meantime stays.
        // This has to come before the delete, or the seam would keep a dangling pointer.
        if (IBattleResultScreen::current() == resultScreenInstance())
            IBattleResultScreen::install(nullptr);
        // The destructor releases the held screen. Clearing the pointer afterwards lets the next
        // `install` build a new instance.
        delete resultScreenInstance();
        resultScreenInstance() = nullptr;
    }};

}  // namespace game::gameScene::battle::result
