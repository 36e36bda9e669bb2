/*
 * Starts the game against the local server, signs a new player in and runs the layout check on the
 * home page, on the scenes opened from it and on a question box. The order matters: the account
 * must be signed in before the player is created, and the player must exist before the login click
 * hands over to the game. Scenes are opened through the same handlers the footer and side buttons
 * use, one at a time with a return home between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/LayoutCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/tools/AlertManager.h"
#include "game/tools/TextureCache.h"
#include "game/ui/MainPage.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/PopUpBg.h"
#include "game/ui/windows/WindowsBgB.h"

namespace game_test {
namespace {

using game::Global;
using game::net::ApiLoader;
using game::ui::baseUI::MainFooter;
using game::ui::baseUI::MainSetting;

// The main page as the program shows it after a login, through the program's own wiring, on
// the generated art: the page, every scene its footer and side buttons open, and a
// two-button question pass the layout check.
class HomeLayoutTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }
};

TEST_F(HomeLayoutTest, TheHomePageItsScenesAndAQuestionPassTheLayoutCheck) {
    withGameServer();
    startGame(640, 960);
    waitLong([this] { return controlsUp(); });
    store->signInForTesting("hana");
    waitFor([] { return ApiLoader::openId.has_value(); });
    bool created = false;
    // Success and failure both set the flag, so the wait below ends on either answer; a failed
    // creation shows up later, when the home page does not appear.
    platform::make<ApiLoader>(false)->load(
        ApiLoader::USERCREATE, game::net::ApiParams{{"name", "Hana"}},
        platform::Function([&] { created = true; }), platform::Function([&] { created = true; }));
    waitFor([&] { return created; });
    loader()->onLoginClick();
    // The login click only starts the loading; the main page can be looked at once the start-up
    // code has handed over.
    waitLong([this] { return game()->handedOver(); });
    loop().advance(2000);  // the spinner fades out, the home scene is shown
    ASSERT_NE(game::ui::MainPage::current(), nullptr);
    expectLayoutOk(Global::gameLayer.get(), "the home page");

    // The name goes into the failure message, so a report tells which scene it belongs to. The
    // footer is opened at 0, 1, 3 and 4; index 2 is not visited.
    const std::vector<std::pair<std::string, std::function<void()>>> openers{
        {"equipment office", [] { MainFooter::gi()->clickFooterFun(0); }},
        {"skill office", [] { MainFooter::gi()->clickFooterFun(1); }},
        {"store", [] { MainFooter::gi()->clickFooterFun(3); }},
        {"activities", [] { MainFooter::gi()->clickFooterFun(4); }},
        {"bag", [] { MainSetting::gi()->onPackageClick(); }},
        {"handbook", [] { MainSetting::gi()->onAllCardClick(); }},
        {"friends", [] { MainSetting::gi()->clickGrudge(); }},
        {"mail", [] { MainSetting::gi()->onSendMsgClick(); }},
        {"settings", [] { MainSetting::gi()->onSettingClick(); }},
    };
    for (const auto& [name, open] : openers) {
        open();
        // Time is advanced after opening and again after going home, so that transitions have run
        // before the next check or click.
        loop().advance(2000);
        expectLayoutOk(Global::gameLayer.get(), "the scene " + name);
        game::gameScene::SceneController::gi()->backHome();
        loop().advance(2000);
    }

    game::tools::AlertManager::gi()->dialogue("", "?", "Yes", nullptr, "No", nullptr);
    auto* question = game::ui::windows::DialoguePopUp::current();
    ASSERT_NE(question, nullptr);
    // The question alone is passed here, so reports about the home page behind it are not mixed
    // in.
    expectLayoutOk(question, "a two-button question");
    game::tools::AlertManager::gi()->closeDialogue();
}

}  // namespace
}  // namespace game_test
