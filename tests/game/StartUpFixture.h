#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/events/TouchPhase.h"
#include "engine/events/TouchProcessor.h"
#include "game/Const.h"
#include "game/Global.h"
#include "game/IMainPageEntry.h"
#include "game/MainClass.h"
#include "game/NewGame.h"
#include "game/QZ_SDK.h"
#include "game/SceneLine.h"
#include "game/Tap.h"
#include "game/Wiring.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/BattleMainUI.h"
#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/gameScene/novice/INoviceControl.h"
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
#include "game/net/ApiLoader.h"
#include "game/net/INewPlayerFlow.h"
#include "game/net/InitCacheImage.h"
#include "game/net/NetFixture.h"
#include "game/net/NewGameLoader.h"
#include "game/tools/AnimationCache.h"
#include "game/tools/AppFiles.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TextureLoader.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/MainPage.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/store/DevelopmentStore.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/supportClasses/ListDataViewPort.h"
#include "toolkit/data/ListCollection.h"
#include "vex/VexConstant.h"

namespace game_test {

// The game's start-up as the program runs it: a native stage of a screen's size, the main class
// with the game's root (which connects the game's services, `game::Wiring`: a double replaces one
// only after startGame), the generated application folder (its embedded assets, animations and
// pictures), the development store service with its test hook, and on demand the local game
// server in-process. Everything the start-up makes once per run is put back afterwards.
class StartUpFixture : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        resetRun();
        platform::filesystem::File::setApplicationDirectoryPath(
            game::tools::AppFiles::applicationDirectory());
        store = platform::make<platform::store::DevelopmentStore>();
        platform::store::QZ_NativeSDK::install(store);
    }
    void TearDown() override {
        stopGame();
        platform::store::QZ_NativeSDK::install(nullptr);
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
    }
    // Runs the loop until done holds; the start-up reads many files, so it may take a while.
    static void waitLong(const std::function<bool()>& done) {
        ASSERT_TRUE(runUntil(done, 120000)) << "timed out";
    }
    // Ends the run: the engine, the root, every start-up singleton and the sign-in (a new run
    // starts signed out, so that a test waiting for the sign-in waits for that run's).
    void stopGame() {
        game::net::ApiLoader::openId.reset();
        if (engineObject) engineObject->dispose();
        engineObject = nullptr;
        mainClass = nullptr;
        nativeStage = nullptr;
        loop().runPosted();
        resetRun();
    }
    static void resetRun() {
        game::net::InitCacheImage::resetForTesting();
        game::net::NewGameLoader::resetForTesting();
        game::SceneLine::resetForTesting();
        game::QZ_SDK::resetForTesting();
        game::managers::AnimationManager::resetForTesting();
        game::tools::AnimationCache::resetForTesting();
        game::managers::FontManager::resetForTesting();
        game::managers::SoundManager::resetForTesting();
        game::managers::ActivityManager::resetForTesting();
        game::managers::CardManager::resetForTesting();
        game::managers::FightingTeamManager::resetForTesting();
        game::managers::SkillManager::resetForTesting();
        game::managers::EquipmentManager::resetForTesting();
        game::tools::TextureLoader::resetForTesting();
        // The battle atlas is made once per run, in that run's graphics context.
        game::gameScene::battle::BattleMainUI::resetForTesting();
        game::tools::TimerUtil::removeAllCallback();
        resetMainPage();
        game::Wiring::resetForTesting();
        game::managers::UserInfo::resetForTesting();
        game::gameScene::cardInfo::CardSendURL::reset();
        game::Const::userCards.clear();
        game::Const::userEquips.clear();
        game::Const::userSkills.clear();
        game::Global::root = nullptr;
        game::Global::gameLayer = nullptr;
        game::Global::windowLayer = nullptr;
        game::Global::duplicationLayer = nullptr;
        game::Global::systemLayer = nullptr;
        game::Global::hasCheckedVersion = false;
        game::Global::hasReadyGame = false;
        game::Global::LOGIN_STATE = 0;
        game::Global::stageSpaceW = 0;
        game::Global::stageSpaceH = 0;
        vex::VexConstant::currnetAppRoot = nullptr;
    }

    // The main page the hand-over built, its frame and the scenes it opened.
    static void resetMainPage() {
        if (auto* page = game::ui::MainPage::current()) page->removeFromParent(false);
        game::ui::MainPage::resetForTesting();
        game::gameScene::IMainFrame::setCurrent(nullptr);
        game::ui::baseUI::MainHeader::resetForTesting();
        game::ui::baseUI::MainSetting::resetForTesting();
        game::ui::baseUI::MainFooter::resetForTesting();
        game::ui::baseUI::SysMsgScroll::resetForTesting();
        game::ui::windows::WindowsBgB::resetForTesting();
        // Atlases made once per run, in that run's graphics context.
        game::ui::windows::BasePopUp::resetForTesting();
        game::items::Card::disposeUI();
        game::tools::ImageCache::resetForTesting();
        game::gameScene::SceneController::resetForTesting();
        game::ui::MainPage::disposeUI();
        game::Global::sceneLayer = nullptr;
    }

    // A finger down and up where the object is drawn (see tapPoint), through the engine's touch
    // processor, a frame each. A covered, hidden or off-stage object fails the test and is not
    // touched. No frame is drawn between the tests' steps: a list lays its rows out when asked.
    void tapOn(engine::display::DisplayObject* object, double fx = 0.5) {
        platform::geom::Point at;
        ASSERT_TRUE(tapPoint(object, at, fx));
        engineObject->start();
        for (const char* phase :
             {engine::events::TouchPhase::BEGAN, engine::events::TouchPhase::ENDED}) {
            engineObject->touchProcessor()->enqueue(0, phase, at.x, at.y);
            loop().runFrames(1);
        }
        engineObject->stop(true);
    }

    // Two quick taps on the middle of the object, as two fingers give them: both down, then
    // both up in one frame, so that the second ends while whatever the first sent is out.
    void tapTwiceOn(engine::display::DisplayObject* object) {
        ASSERT_NE(object, nullptr);
        const auto bounds = object->getBounds(engineObject->stage());
        const double x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
        engineObject->start();
        auto* touches = engineObject->touchProcessor();
        touches->enqueue(0, engine::events::TouchPhase::BEGAN, x, y);
        touches->enqueue(1, engine::events::TouchPhase::BEGAN, x, y);
        loop().runFrames(1);
        touches->enqueue(0, engine::events::TouchPhase::ENDED, x, y);
        touches->enqueue(1, engine::events::TouchPhase::ENDED, x, y);
        loop().runFrames(1);
        engineObject->stop(true);
    }

    // The renderer that shows the list's item at index, once the list has laid its rows out
    // (no frame is drawn between the tests' steps) and scrolled it into view as a finger would;
    // null when the list has no such item.
    static engine::display::DisplayObject* listRow(toolkit::controls::List* list, int32_t index) {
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
            list->scrollToDisplayIndex(index);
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
    // The side button (game::ui::baseUI::MainSetting) of the given handler.
    void tapSide(void (game::ui::baseUI::MainSetting::*handler)()) {
        auto* side = game::ui::baseUI::MainSetting::gi();
        tapOn(buttonWith(side, platform::Function::weak(side, handler)));
    }
    // The footer's entry (0 equipment, 1 skills, 3 store, 4 activities), or its home button.
    void tapFooter(int32_t index) { tapRow(game::ui::baseUI::MainFooter::gi()->list.get(), index); }
    void tapHome() { tapOn(game::ui::baseUI::MainFooter::gi()->_listSpr->getChildByName("home")); }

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
    // Whether the wiring's tutorial stays installed (tests of the tutorial and of the wiring).
    bool withTutorial = false;
};

}  // namespace game_test
