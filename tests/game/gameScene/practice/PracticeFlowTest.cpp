/*
 * Plays one feed from end to end: a new player enters against a local server, opens practice from
 * the home page, feeds blood with two cards and a fragment, then leaves and comes back. Taps go to
 * the real buttons, and outstanding requests are let finish before their results are read. The
 * outcome is looked up in the widgets, in the client's card manager and in the server's own
 * database. All steps share one player and one scene, so each relies on the state the step before
 * it left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/practice/PracticeInfoScene.h"
#include "game/managers/CardManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/windows/BasePopUp.h"
#include "tools/server/PlayerStore.h"

namespace game_test {
namespace {

// The screens of this flow pass the check's reports of what is drawn too.
const LayoutCheck kPracticeDrawn = kStrictLayout;

using game::Global;
using game::gameScene::SceneController;
using game::gameScene::practice::PracticeInfoScene;
using game::net::ApiLoader;

// A new player of the local server practises, started through the program's own wiring.
class PracticeFlowTest : public StartUpFixture {
protected:
    using Json = platform::Json;

    void TearDown() override { StartUpFixture::TearDown(); }

    void playOnTheMainPage(const std::string& account) {
        withGameServer();
        enterAsNewPlayer(account, {{"name", "Lian"}});
    }
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().advance(600);  // the spinner fades out
    }
    // Lists lay their rows out (no frame is drawn here), then the check runs.
    void checkLayout(PracticeInfoScene* scene, const std::string& where) {
        engineObject->start();
        loop().advance(600);
        engineObject->stop(true);
        if (scene->cardList()) scene->cardList()->validate();
        // The panel may be null, so its two lists are laid out only when there is one.
        if (auto* pan = scene->typePan()) {
            pan->leftPan()->cardList()->validate();
            pan->rightPan()->cardList()->validate();
        }
        expectLayoutOk(Global::gameLayer.get(), where, kPracticeDrawn);
    }
    // Reads the player straight from the server's SQLite file, so the test compares with what was
    // stored and not with the client's copy. It needs a player who has entered: openId must be set
    // and numeric, and the row must exist.
    Json stored() {
        tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
        return *players.player(std::stoll(*ApiLoader::openId));
    }
};

TEST_F(PracticeFlowTest, FeedingBloodTwoCardsAndAFragmentFromTheHomePage) {
    playOnTheMainPage("practice-flow");
    auto* controller = SceneController::gi();
    auto* home = dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
    ASSERT_NE(home, nullptr);
    // The button is found by the handler it calls, so its place or name on the page does not
    // matter here.
    auto* practiceBtn = buttonWith(
        home, platform::Function::weak(home, &game::gameScene::main::HomeScene::clickPracticeBtn));
    ASSERT_NE(practiceBtn, nullptr);
    tapOn(practiceBtn);
    settle();
    auto* scene = dynamic_cast<PracticeInfoScene*>(controller->scene("practiceInfo"));
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(controller->currentSnece, scene);
    EXPECT_EQ(count(serverLog(), "/annex/getData"), 1u);
    ASSERT_EQ(scene->rows().size(), 4u);
    auto* blood = scene->rowOf("hp");
    ASSERT_TRUE(blood->hasOpen());
    EXPECT_EQ(blood->soulTf()->text(), "0/100");
    EXPECT_FALSE(scene->rowOf("wis")->hasOpen()) << "will opens at level 5";
    checkLayout(scene, "practice");

    tapOn(blood->upBtn());
    auto* pan = scene->typePan();
    ASSERT_NE(pan, nullptr);
    waitFor([pan] { return pan->leftPan()->visible() && pan->rightPan()->visible(); });
    ASSERT_EQ(pan->leftPan()->heads().size(), 2u) << "the new player's two spare cards";
    ASSERT_FALSE(pan->rightPan()->heads().empty());
    checkLayout(scene, "the feeding panel");

    // The card ids are noted in the order of the taps, because the panel's choice is compared with
    // them as an ordered list.
    std::vector<int32_t> fed;
    for (auto* head : pan->leftPan()->heads()) {
        fed.push_back(head->vo()->cid);
        tapOn(head);
    }
    auto* fragment = pan->rightPan()->heads().front();
    // The template id and the count are kept as plain numbers, since they are needed again after
    // the feed, when the list has changed.
    const int32_t fragmentId = fragment->vo()->cardId;
    const int32_t held = fragment->cardNum();
    tapOn(fragment);
    EXPECT_EQ(pan->cardIds(), fed);
    EXPECT_EQ(fragment->cardNum(), held - 1);
    checkLayout(scene, "the feeding panel with a choice");
    tapOn(pan->okBtn());
    settle();

    EXPECT_EQ(count(serverLog(), "/annex/absorb"), 1u);
    const Json state = stored();
    const Json& progress = state["annex"]["hp"];
    // The sum is tested because a feed that exactly fills a level would leave exp at 0 with a
    // level of 1.
    EXPECT_GT(progress["exp"].get<int>() + progress["level"].get<int>(), 0);
    // The requirement grows by 100 a level: at level 2 the text must end in "/300".
    EXPECT_EQ(blood->soulTf()->text(),
              std::to_string(progress["exp"].get<int>()) + "/" +
                  std::to_string(100 * (progress["level"].get<int>() + 1)));
    EXPECT_EQ(blood->levelItem()->textTf()->text(), std::to_string(progress["level"].get<int>()));
    EXPECT_TRUE(scene->mainSpr()->visible()) << "back to the list";
    EXPECT_TRUE(Global::refreshCards) << "the card office reads its cards anew";
    for (const auto& card : game::managers::CardManager::gi().returnAllUserCards())
        EXPECT_EQ(std::count(fed.begin(), fed.end(), card->cid), 0) << card->cid;
    EXPECT_EQ(state["user_cards"].size(), 3u);
    checkLayout(scene, "practice after the feed");

    // Again: the lists show what is left.
    tapOn(blood->upBtn());
    EXPECT_TRUE(pan->leftPan()->heads().empty());
    // Zero stands for a fragment with no head left, so the check also holds when the only one held
    // was fed: 1 - 1 = 0.
    int32_t left = 0;
    for (auto* head : pan->rightPan()->heads())
        if (head->vo()->cardId == fragmentId) left = head->cardNum();
    EXPECT_EQ(left, held - 1);
    checkLayout(scene, "the feeding panel without spare cards");
    tapOn(pan->disBtn());

    auto* footer = game::ui::baseUI::MainFooter::gi();
    tapOn(footer->_listSpr->getChildByName("home"));
    loop().advance(2000);
    EXPECT_EQ(controller->currentSnece, controller->_homeScene);
    tapOn(practiceBtn);
    settle();
    EXPECT_EQ(count(serverLog(), "/annex/getData"), 1u) << "a second visit asks nothing";
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
