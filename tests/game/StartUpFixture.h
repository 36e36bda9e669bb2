#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/events/TouchPhase.h"
#include "engine/events/TouchProcessor.h"
#include "game/Const.h"
#include "game/Global.h"
#include "game/IMainPageEntry.h"
#include "game/LayoutCheck.h"
#include "game/MainClass.h"
#include "game/NewGame.h"
#include "game/QZ_SDK.h"
#include "game/RunState.h"
#include "game/SceneLine.h"
#include "game/ServerStateCheck.h"
#include "game/Tap.h"
#include "game/Wiring.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/BattleMainUI.h"
#include "game/gameScene/battle/BattleScene.h"
#include "game/gameScene/battle/IBattleResultScreen.h"
#include "game/gameScene/battle/manager/BattleControl.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "game/gameScene/battle/result/BattleResultScreen.h"
#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/gameScene/duplication/DuplicateItem.h"
#include "game/gameScene/duplication/DuplicationScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/novice/INoviceControl.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/items/Card.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/AnimationManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/FontManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/SoundManager.h"
#include "game/managers/UserInfo.h"
#include "game/model/DuplicateVO.h"
#include "game/net/ApiLoader.h"
#include "game/net/INewPlayerFlow.h"
#include "game/net/InitCacheImage.h"
#include "game/net/NetFixture.h"
#include "game/net/NewGameLoader.h"
#include "game/tools/AnimationCache.h"
#include "game/tools/AppFiles.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ImageCache.h"
#include "game/tools/MessageAlert.h"
#include "game/tools/TextureLoader.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/MainPage.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/gpu/GpuContext.h"
#include "platform/store/DevelopmentStore.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/supportClasses/ListDataViewPort.h"
#include "toolkit/data/ListCollection.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/FormParams.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/Routes.h"
#include "tools/server/ServerOptions.h"
#include "vex/VexConstant.h"

namespace game_test {

// The game's start-up as the program runs it: a native stage of a screen's size, the main class
// with the game's root (which connects the game's services, `game::Wiring`: a double replaces one
// only after startGame), the generated application folder (its embedded assets, animations and
// pictures), the development store service with its test hook, and on demand the local game
// server in-process. Everything the start-up makes once per run is put back afterwards
// (`game::resetGame()`, by the base fixture and at the end of each run).
class StartUpFixture : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        platform::filesystem::File::setApplicationDirectoryPath(
            game::tools::AppFiles::applicationDirectory());
        store = platform::make<platform::store::DevelopmentStore>();
        platform::store::QZ_NativeSDK::install(store);
    }
    void TearDown() override {
        if (!HasFatalFailure()) checkLeftScreen();
        stopGame();
        store = nullptr;
        NetFixture::TearDown();
    }

    void startGame(int screenWidth, int screenHeight) {
        nativeStage = platform::make<platform::display::Stage>(screenWidth, screenHeight);
        mainClass = platform::make<game::MainClass>(
            nativeStage.get(), engine::core::Engine::RootClass::of<game::NewGame>("NewGame"));
        // A test that is not about the new player's tutorial runs without it: the main page's
        // stand-in traces and puts nothing up (a test about it sets withTutorial).
        if (!withTutorial) game::gameScene::novice::INoviceControl::install(nullptr);
        engineObject = mainClass->engine();
        loop().runPosted();
        // The tests read the display tree, not pixels: no frame is drawn (the engine's own
        // time stands still too; the loop's frames and timers go on).
        engineObject->stop(true);
        // The frames the flows step through are set up but not rasterised: the layout check
        // and a screenshot draw the frames they read.
        if (engineObject->context()) engineObject->context()->setBackBufferDrawnForTesting(false);
    }
    // Runs the loop until done holds; the start-up reads many files, so it may take a while.
    static void waitLong(const std::function<bool()>& done) {
        ASSERT_TRUE(runUntil(done, 120000)) << "timed out";
    }
    // Ends the run: the engine and the root go, then the whole game's per-run state (a new run
    // starts signed out, so that a test waiting for the sign-in waits for that run's).
    void stopGame() {
        // A run stopped in the middle (a restart) leaves nothing to check.
        leftBy.clear();
        // The game's state goes while its engine still runs (its screens leave the stage they
        // are on), then the engine, then whatever its disposal left.
        game::resetGame();
        if (engineObject) engineObject->dispose();
        engineObject = nullptr;
        mainClass = nullptr;
        nativeStage = nullptr;
        loop().runPosted();
        game::resetGame();
    }

    // The layout check (kStrictLayout) of the whole stage as a tap or a scroll left it, once the
    // flow has let it settle as a player would (waited for the replies, let the animations play):
    // at the flow's next tap or scroll, or at its end. Nothing when nothing is left to check.
    void checkLeftScreen() {
        if (leftBy.empty() || !engineObject || !engineObject->stage()) return;
        const std::string by = std::move(leftBy);
        leftBy.clear();
        if (!checkEveryTap) return;
        // What the next frame would show: lists make their rows (nothing is drawn between the
        // tests' steps, and no time passes here).
        engineObject->advanceTime(0);
        expectLayoutOk(engineObject->stage(), "the stage after " + by, kStrictLayout);
    }

    // A finger down and up where the object is drawn (see tapPoint), through the engine's touch
    // processor, a frame each. A covered, hidden or off-stage object fails the test and is not
    // touched. No frame is drawn between the tests' steps: a list lays its rows out when asked.
    void tapOn(engine::display::DisplayObject* object, double fx = 0.5) {
        checkLeftScreen();
        platform::geom::Point at;
        ASSERT_TRUE(tapPoint(object, at, fx));
        // Named before the tap, which may take it away (a popup's close button).
        std::string tapped = "the tap on " + LayoutCheck::describe(object);
        tapAt(at);
        leftBy = std::move(tapped);
    }

    // A finger down and up at a point of the stage, whatever lies there (a control covered by
    // what a tap before it opened), a frame each.
    void tapAt(const platform::geom::Point& at) {
        checkLeftScreen();
        leftBy =
            "the tap at (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ")";
        engineObject->start();
        for (const char* phase :
             {engine::events::TouchPhase::BEGAN, engine::events::TouchPhase::ENDED}) {
            engineObject->touchProcessor()->enqueue(0, phase, at.x, at.y);
            loop().runFrames(1);
        }
        engineObject->stop(true);
        // The frames the flows step through are set up but not rasterised: the layout check
        // and a screenshot draw the frames they read.
        if (engineObject->context()) engineObject->context()->setBackBufferDrawnForTesting(false);
    }
    // A finger's double tap where the object is drawn (see tapPoint): a tap, then a second one
    // at the same point, whatever lies there by then, begun about 120 ms after the first on the
    // game clock and after whatever the first sent has been answered and handled (the local
    // server answers within that time; a slower reply delays the second touch until it is in).
    void doubleTapOn(engine::display::DisplayObject* object) {
        checkLeftScreen();
        platform::geom::Point at;
        ASSERT_TRUE(tapPoint(object, at));
        std::string tapped = "the double tap on " + LayoutCheck::describe(object);
        const double first = loop().now();
        tapAt(at);
        // The screen between the two touches is not one a player looks at.
        leftBy.clear();
        waitFor([] { return game::net::ApiLoader::pendingCount() == 0; });
        const double rest = kDoubleTapGapMs - (loop().now() - first);
        if (rest > 0) loop().advance(rest);
        tapAt(at);
        leftBy = std::move(tapped);
    }
    static constexpr double kDoubleTapGapMs = 120;
    // The pause of a player who looks at what a tap changed before tapping there again: a
    // touch sooner at that place is taken for the second touch of a double tap, which does
    // nothing (game::tools::FingerTouches).
    void lookAgain() { loop().advance(kLookMs); }
    static constexpr double kLookMs = 500;

    // The renderer that shows the list's item at index, once the list has laid its rows out
    // (no frame is drawn between the tests' steps) and scrolled it into view as a finger would;
    // null when the list has no such item.
    engine::display::DisplayObject* listRow(toolkit::controls::List* list, int32_t index) {
        if (!list || !list->dataProvider() || index < 0 || index >= list->dataProvider()->length())
            return nullptr;
        list->validate();
        const platform::Value item = list->dataProvider()->getItemAt(index);
        auto* port = list->dataViewPortForTesting();
        auto* row =
            dynamic_cast<engine::display::DisplayObject*>(port->rendererForItem(item, index));
        const auto inView = [list](engine::display::DisplayObject* shown) {
            if (!shown || !shown->stage()) return false;
            const auto bounds = shown->getBounds(list->stage());
            return list->getBounds(list->stage())
                .contains(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        };
        if (!inView(row)) {
            checkLeftScreen();
            leftBy = "scrolling row " + std::to_string(index) + " into view in " +
                     LayoutCheck::describe(list);
            // The scroll runs as a tween of no duration: it lands at the next frame.
            list->scrollToDisplayIndex(index);
            list->validate();
            engineObject->start();
            loop().runFrames(2);
            engineObject->stop(true);
            list->validate();
            row = dynamic_cast<engine::display::DisplayObject*>(port->rendererForItem(item, index));
        }
        return row;
    }
    void tapRow(toolkit::controls::List* list, int32_t index) {
        auto* row = listRow(list, index);
        ASSERT_NE(row, nullptr) << "no row " << index << " in the list";
        tapOn(row);
    }
    // The button under root whose callback is the given one, or null.
    static game::tools::BaseButton* buttonWith(engine::display::DisplayObject* root,
                                               const platform::Function& callback) {
        if (auto* button = dynamic_cast<game::tools::BaseButton*>(root))
            if (button->callBackFunc() == callback) return button;
        if (auto* container = dynamic_cast<engine::display::DisplayObjectContainer*>(root))
            for (int i = 0; i < container->numChildren(); ++i)
                if (auto* found = buttonWith(container->getChildAt(i), callback)) return found;
        return nullptr;
    }
    // Taps the popup's close button that shows: its big button, else its cross.
    void tapClose(game::ui::windows::BasePopUp* popup) {
        ASSERT_NE(popup, nullptr);
        auto* big = popup->closeBtnb();
        tapOn(big && big->visible() && big->stage()
                  ? static_cast<engine::display::DisplayObject*>(big)
                  : popup->closeBtn());
    }
    // The activity list that greets a player past the tutorial after the login, checked and
    // closed as a player does once it shows.
    void closeActivityList() {
        waitFor([] { return game::net::ApiLoader::pendingCount() == 0; });
        loop().advance(1000);
        auto* pan = game::gameScene::setting::ActivityPan::current();
        if (!pan || !pan->parent()) return;
        expectLayoutOk(pan, "the activity list after the login", kStrictLayout);
        tapClose(pan);
        loop().advance(1000);
    }
    // Types into the native text input that a tap opened (it shows on the program's stage once
    // platform::dialogs::NativeDialog::setStage has it) and presses its first button.
    void typeText(const std::string& text) {
        auto* dialog = game::tools::MessageAlert::gi()->textInputDialog();
        ASSERT_TRUE(dialog && dialog->isShowing()) << "no text input shows";
        dialog->typeForTesting(game::tools::MessageAlert::FIELD_NAME, text);
        dialog->pressForTesting(0);
        loop().runPosted();
    }
    // The side button (game::ui::baseUI::MainSetting) of the given handler.
    void tapSide(void (game::ui::baseUI::MainSetting::*handler)()) {
        auto* side = game::ui::baseUI::MainSetting::gi();
        tapOn(buttonWith(side, platform::Function::weak(side, handler)));
    }
    // The footer's entry (0 equipment, 1 skills, 3 store, 4 activities), or its home button.
    void tapFooter(int32_t index) { tapRow(game::ui::baseUI::MainFooter::gi()->list.get(), index); }
    void tapHome() { tapOn(game::ui::baseUI::MainFooter::gi()->_listSpr->getChildByName("home")); }

    // The stages from the home page's button, once their list shows (null when it did not).
    game::gameScene::duplication::DuplicationScene* openStages() {
        auto* controller = game::gameScene::SceneController::gi();
        auto* home = dynamic_cast<game::gameScene::main::HomeScene*>(controller->currentSnece);
        EXPECT_NE(home, nullptr) << "not on the home page";
        if (!home) return nullptr;
        tapOn(buttonWith(home,
                         platform::Function::weak(
                             home, &game::gameScene::main::HomeScene::clickDuplicationSceneBtn)));
        const auto stages = [controller] {
            return dynamic_cast<game::gameScene::duplication::DuplicationScene*>(
                controller->scene("duplication"));
        };
        waitFor([&] {
            return stages() && controller->currentSnece == stages() &&
                   stages()->cardList()->visible() && game::net::ApiLoader::pendingCount() == 0;
        });
        loop().advance(2000);
        return stages();
    }
    // The battle button of the stages' current mission, its row scrolled into view.
    void tapCurrentMission(game::gameScene::duplication::DuplicationScene* stages) {
        ASSERT_NE(stages, nullptr);
        int32_t current = -1;
        for (int32_t i = 0; i < int32_t(stages->itemLen()); ++i)
            if (stages->missionRow(i)->dupVO()->status == game::model::DuplicateVO::CURR)
                current = i;
        ASSERT_GE(current, 0) << "no current mission";
        ASSERT_NE(listRow(stages->cardList(), current), nullptr);
        tapOn(stages->missionRow(current)->batBtn());
    }

    // Replays the battle the game switched to, on the loop's clock, until the wired result
    // screen shows, and runs the layout check on what the player sees as the battle enters (the
    // field once the first round's banner has passed), at its first skill, as round 2 enters
    // (its field after its banner), in the finale and on the result screen: each of them the
    // battle reaches. The moments checked, in order; atMoment, when given, is called with each
    // moment once it is checked, while the screen still shows it.
    std::vector<std::string> watchBattle(
        const std::string& battle,
        const std::function<void(const std::string& moment)>& atMoment = nullptr) {
        using game::gameScene::battle::BattleScene;
        std::vector<std::string> seen;
        auto* controller = game::gameScene::SceneController::gi();
        auto* wired = dynamic_cast<game::gameScene::battle::result::BattleResultScreen*>(
            game::gameScene::battle::IBattleResultScreen::current());
        EXPECT_NE(wired, nullptr) << "the wiring installs the game's result screen";
        if (!wired) return seen;
        const auto shown = [wired] { return wired->screen() && wired->screen()->parent(); };
        bool skill = false;
        platform::Function onSkill([&skill](engine::events::Event* event) {
            if (event->data().isString() && !event->data().asString().empty()) skill = true;
        });
        game::gameScene::battle::manager::BattleControl* control = nullptr;
        const auto check = [&](const std::string& moment) {
            seen.push_back(moment);
            expectLayoutOk(game::Global::gameLayer.get(), battle + " " + moment, kStrictLayout);
            if (atMoment) atMoment(moment);
        };
        for (int t = 0; t < 400000 && !shown(); t += 16) {
            loop().advance(16);
            // What the battle asks on its way (a page reloaded behind it) is answered.
            if (t % 1600 == 0) waitFor([] { return game::net::ApiLoader::pendingCount() == 0; });
            auto* scene = dynamic_cast<BattleScene*>(controller->_battleScene);
            if (!scene || controller->currentSnece != scene) continue;
            if (!control && scene->battleControl()) {
                control = scene->battleControl();
                control->addEventListener(
                    game::gameScene::battle::manager::BattleControl::SKILL_ATTACK, onSkill);
            }
            const auto moment = [&]() -> std::string {
                if (scene->phase() == BattleScene::Phase::Playing && scene->round() <= 2)
                    return scene->round() == 1 ? "as it enters" : "as round 2 enters";
                if (scene->phase() == BattleScene::Phase::Finale) return "in the finale";
                if (skill) return "at a skill";
                return "";
            }();
            if (moment.empty() || std::find(seen.begin(), seen.end(), moment) != seen.end())
                continue;
            // What the moment shows has come in (the skill's band, the finale's survivors) before
            // it is looked at.
            if (moment == "at a skill" || moment == "in the finale") loop().advance(400);
            check(moment);
        }
        if (control)
            control->removeEventListener(
                game::gameScene::battle::manager::BattleControl::SKILL_ATTACK, onSkill);
        EXPECT_TRUE(shown()) << "no result screen after " << battle;
        if (!shown()) return seen;
        loop().advance(2000);
        seen.push_back("on the result screen");
        expectLayoutOk(wired->screen(), battle + "'s result screen", kStrictLayout);
        return seen;
    }
    // Closes the result screen, then the award and gifts popups that the battle's reply brings,
    // each checked and closed as a player does.
    void closeBattle(const std::string& battle) {
        using game::gameScene::battle::result::BattleAward;
        using game::gameScene::battle::result::BattleGifts;
        auto* wired = dynamic_cast<game::gameScene::battle::result::BattleResultScreen*>(
            game::gameScene::battle::IBattleResultScreen::current());
        ASSERT_TRUE(wired && wired->screen());
        tapOn(wired->screen()->closeBtn());
        for (int i = 0; i < 4; ++i) {
            loop().advance(1000);
            game::ui::windows::BasePopUp* popup = BattleAward::current();
            if (!popup || !popup->parent()) popup = BattleGifts::current();
            if (!popup || !popup->parent()) continue;
            expectLayoutOk(popup,
                           battle + "'s " + (popup == BattleAward::current() ? "award" : "gifts"),
                           kStrictLayout);
            tapClose(popup);
        }
        loop().advance(2000);
    }

    game::NewGame* game() const {
        return engineObject ? dynamic_cast<game::NewGame*>(engineObject->root()) : nullptr;
    }
    game::net::NewGameLoader* loader() const {
        return game() ? game()->_gamerLoader.get() : nullptr;
    }
    bool controlsUp() const { return loader() && loader()->_loginSpr; }

    // Starts the program, signs the account in on its start screen, creates the account's player
    // on the running game server with the creation values (and, asked to, ends its tutorial),
    // then enters the game as a player does: back once the main page shows.
    void enterAsNewPlayer(const std::string& account, const game::net::ApiParams& creation,
                          bool tutorialDone = false) {
        using game::net::ApiLoader;
        startGame(640, 960);
        waitLong([this] { return controlsUp(); });
        store->signInForTesting(account);
        waitFor([] { return ApiLoader::openId.has_value(); });
        auto ask = [](const char* route, const game::net::ApiParams& params) {
            bool answered = false;
            platform::make<ApiLoader>(false)->load(route, params,
                                                   platform::Function([&] { answered = true; }),
                                                   platform::Function([&] { answered = true; }));
            waitFor([&] { return answered; });
        };
        ask(ApiLoader::USERCREATE, creation);
        if (tutorialDone) ask(ApiLoader::GUIDEOVER, {});
        tapOn(loader()->_loginBtn.get());
        waitLong([this] { return game()->handedOver(); });
        loop().advance(2000);  // the spinner fades out, the home scene is shown
        ASSERT_NE(game::ui::MainPage::current(), nullptr);
        ledger.begin();
    }
    // Stores the player that the account `token` signs in to, before the server starts: made by
    // the server's own routes (named `name`, leader card 2040) and then changed by `change`; at
    // the server time `at` (0: the system clock's), made a long-standing one when `veteran`
    // (the server's "--new-player-veteran", among the rival players the server makes).
    void storePlayer(const std::string& token, const std::string& name,
                     const std::function<void(platform::Json&)>& change = nullptr, int64_t at = 0,
                     bool veteran = false) {
        const std::filesystem::path data = storage.path() + "/server-data";
        std::filesystem::create_directories(data);
        tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                          "config");
        tools::server::PlayerStore players(data / "players.sqlite");
        tools::server::Routes routes(players, config, 7);
        const int64_t now = at ? at
                               : std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        tools::server::PlayerStore::Transaction transaction(players);
        if (veteran) {
            routes.makeRivals(tools::server::ServerOptions().rivals, now);
            routes.makeNewPlayersVeterans(true);
        }
        std::string player;
        tools::server::FormParams signIn;
        ASSERT_TRUE(signIn.addEncoded("tokenkey=" + token));
        const auto account = routes.handle("/gamecenter/QzUserLogin", signIn, now, player);
        ASSERT_EQ(account.errnoValue, 0) << account.error;
        const int64_t id = account.data["userid"].get<int64_t>();
        tools::server::FormParams create;
        ASSERT_TRUE(
            create.addEncoded("openId=" + std::to_string(id) + "&name=" + name + "&cardId=2040"));
        ASSERT_EQ(routes.handle("/user/createuser", create, now, player).errnoValue, 0);
        if (change) {
            auto state = *players.player(id);
            change(state);
            players.savePlayer(id, state);
        }
        transaction.commit();
    }
    // Starts the program on the local server and logs the stored player of `token` in from the
    // start screen, as a player does: back once the main page shows.
    void enterStored(const std::string& token) {
        withGameServer();
        logInStored(token);
    }
    // Starts the program on the server that runs and logs the stored player of `token` in.
    void logInStored(const std::string& token) {
        startGame(640, 960);
        waitLong([this] { return controlsUp(); });
        store->signInForTesting(token);
        waitFor([] { return game::net::ApiLoader::openId.has_value(); });
        tapOn(loader()->_loginBtn.get());
        waitLong([this] { return game()->handedOver(); });
        loop().advance(2000);  // the spinner fades out, the home scene is shown
        ASSERT_NE(game::ui::MainPage::current(), nullptr);
        ledger.begin();
    }

    std::string serverLog() const {
        std::ifstream in(storage.path() + "/server.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    platform::Ref<platform::store::DevelopmentStore> store;
    platform::Ref<game::MainClass> mainClass;
    // What left the stage to check (checkLeftScreen); empty once it is checked.
    std::string leftBy;
    // Whether the stage is checked after every tap and scroll (a test that shows a broken screen
    // on purpose turns it off).
    bool checkEveryTap = true;
    // Whether the wiring's tutorial stays installed (tests of the tutorial and of the wiring).
    bool withTutorial = false;
    // What the client shows between two comparisons with the server (see ServerStateCheck.h).
    ClientLedger ledger;
};

}  // namespace game_test
