/*
 * Checks that a normal program start leaves the game's parts joined up, by driving the started
 * game and looking at what reaches the screen, the managers and the server's log. The first case
 * starts the game with no game server and inspects the install slots before and after. The others
 * bring up the server and the game, sign in an account and then go through login. The steps build
 * on each other: the account needs the login controls to be up, and the last case needs a player
 * on the server before it can pass login and use the home scene.
 */
#include "game/Wiring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/StartUpFixture.h"
#include "game/gameScene/PlaceholderScene.h"
#include "game/gameScene/campbattle/CampBattleScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/LevelManager.h"
#include "game/managers/StandIns.h"
#include "game/managers/VipManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/BaseButton.h"
#include "tools/server/Refusals.h"

namespace game_test {
namespace {

using game::Global;
using game::Wiring;
using game::managers::StandIns;
using game::managers::UserInfo;
using game::net::ApiLoader;
using game::net::ApiParams;
using game::tools::AlertManager;
using Strings = std::vector<std::string>;

// The game as the program starts it, against the local server: nothing is installed by hand.
class WiringTest : public StartUpFixture {
protected:
    // The server comes up before the game, and the wait ends once the login controls are up, so a
    // test can sign in or tap straight after this returns.
    void start() {
        withGameServer();
        startGame(640, 960);
        waitLong([this] { return controlsUp(); });
    }
    // Returns once ApiLoader holds an open id. That value is static, so the wait needs no loader
    // object.
    void signIn(const std::string& account) {
        store->signInForTesting(account);
        waitFor([] { return ApiLoader::openId.has_value(); });
    }
    // The flying text on the window layer, or "" when none is shown.
    static std::string flying() {
        // The parent decides whether the strip counts as shown: text still held by a strip that is
        // off the window layer reads as "". A null strip is caught first.
        auto* strip = AlertManager::gi()->langSpr();
        return strip && strip->parent() == Global::windowLayer.get()
                   ? AlertManager::gi()->langTf()->text()
                   : "";
    }
};

TEST_F(WiringTest, TheStartUpFillsEverySlotAndDropsWhatWasLeftInIt) {
    game::tools::IAlertManager::install(nullptr);
    game::IMainPageEntry::install(nullptr);
    StandIns::send = nullptr;
    // Three slots were emptied above; the other six names are expected to be empty without any
    // clearing.
    EXPECT_EQ(Wiring::unfilled(),
              (Strings{"IAlertManager", "IMainPageEntry", "INewPlayerFlow", "ISelectNumWindow",
                       "IReceiveAwardPopUp", "IBattleResultScreen", "IStorePropsPanel",
                       "INoviceControl", "StandIns::send"}));
    // Puts a foreign manager into one slot, so the last check can tell replacing a leftover from
    // merely filling an empty slot.
    game::tools::IAlertManager::install(&alerts);

    withTutorial = true;
    startGame(640, 960);
    EXPECT_EQ(Wiring::unfilled(), Strings{});
    EXPECT_EQ(game::tools::IAlertManager::installed(), AlertManager::gi());
}

TEST_F(WiringTest, AFailedLoginFliesItsTextOnScreenAndBringsTheControlsBack) {
    start();
    signIn("dora");
    // An account without a player: the server refuses the login.
    loader()->loginURL();
    // No frame is run after loginURL, so the controls must be hidden by the call itself, before
    // the server answers.
    EXPECT_FALSE(loader()->_loginSpr->visible());
    waitFor([this] { return !loader()->requestOut(); });
    EXPECT_EQ(flying(), tools::server::Refusals::text(tools::server::Refusal::noPlayerYet));
    EXPECT_TRUE(loader()->_loginSpr->visible());
    EXPECT_FALSE(game()->handedOver());
}

TEST_F(WiringTest, ALevel12Vip7PlayerOpensTheCampAndSavesALineUp) {
    start();
    signIn("edgar");
    bool created = false;
    // Login is refused for an account without a player, so one is created first and the tap waits
    // for its callback.
    platform::make<ApiLoader>(false)->load(ApiLoader::USERCREATE, ApiParams{{"name", "Edgar"}},
                                           platform::Function([&] { created = true; }));
    waitFor([&] { return created; });
    tapOn(loader()->_loginBtn.get());
    waitLong([this] { return game()->handedOver(); });
    auto* page = game::ui::MainPage::current();
    ASSERT_NE(page, nullptr);
    auto* home = dynamic_cast<game::gameScene::main::HomeScene*>(page->home());
    ASSERT_NE(home, nullptr);
    // The hand-over alone is not enough: the later steps read the children of homeSpr and tap one
    // of them, so home must be built and on the scene layer.
    waitFor([&] { return home->homeSpr() && home->parent() == Global::sceneLayer.get(); });

    auto& user = UserInfo::gi();
    // The test does not set energy itself, so this precondition is checked before the stage checks
    // rely on it.
    ASSERT_GT(user.energy, 0);
    // No frame runs between these setters and the header checks, so the header must already show
    // the new values when they return.
    user.setLevel(12, true);
    user.setVipLevel(7, true);
    auto* header = game::ui::baseUI::MainHeader::current();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->levelNum->text(), "12");
    EXPECT_TRUE(header->_vipImg->visible());
    // The stage checks read the same player.
    EXPECT_TRUE(game::managers::DuplicateManager::checkHasEnergy());
    EXPECT_TRUE(game::managers::DuplicateManager::checkHasPower());
    EXPECT_TRUE(game::managers::LevelManager::openDashBattle());
    EXPECT_TRUE(game::managers::VipManager::getIsClickJumpBattle());
    EXPECT_EQ(game::managers::VipManager::getOpenBoxNumByVip(30), 30);

    // The camp button opens the camp tourney instead of telling a level-12 player to wait.
    auto* campButton = dynamic_cast<game::tools::BaseButton*>(home->homeSpr()->getChildAt(1));
    // Index 1 depends on the order in which home adds its children; another kind of object there
    // makes the cast null and stops the test here.
    ASSERT_NE(campButton, nullptr);
    tapOn(campButton);
    auto* controller = game::gameScene::SceneController::gi();
    auto* camp =
        dynamic_cast<game::gameScene::campbattle::CampBattleScene*>(controller->currentSnece);
    ASSERT_NE(camp, nullptr) << flying();
    EXPECT_EQ(controller->scene("campBattle"), camp);
    EXPECT_EQ(flying(), "");

    // Rewards are shown from and booked into the game's own managers.
    using game::managers::GiftsManager;
    using platform::Json;
    auto& cards = game::managers::CardManager::gi();
    const int32_t leader = user.myCardId;
    const auto fragments = [&cards](int32_t cardId) {
        for (const auto& entry : cards.getCardShadowData())
            if (entry->cardId == cardId) return entry->amount;
        return 0;
    };
    // Taken before the rewards, since the check compares growth. The type 5 reward names the same
    // card as the type 6 one but must not add a fragment: from 0 held the result is 3, not 4.
    const int32_t held = fragments(leader);
    const Json rewards[] = {
        {{"type", "skill"}, {"num", 1}, {"info", {{"id", 90001}, {"skillId", 1}}}},
        {{"type", 2}, {"num", 1}, {"info", {{"id", 90002}, {"eqTypeId", 1}}}},
        {{"type", 5}, {"id", leader}, {"num", 1}, {"info", {{"cid", 90003}, {"cardId", leader}}}},
        {{"type", 6}, {"id", leader}, {"num", 3}}};
    for (const Json& reward : rewards) {
        GiftsManager::saveGifts(reward);
        EXPECT_NE(GiftsManager::getShowGiftVO(reward), nullptr) << reward.dump();
    }
    EXPECT_NE(game::managers::SkillManager::gi().getSkillInfo(90001), nullptr);
    EXPECT_NE(game::managers::EquipmentManager::gi().getEquipInfo(90002), nullptr);
    EXPECT_NE(cards.getAUserCardVo(90003), nullptr);
    EXPECT_EQ(fragments(leader), held + 3);

    // The line-up in reverse order, saved through the game's request client.
    std::vector<int32_t> reversed = game::managers::FightingTeamManager::gi().deckArr;
    // Empty places are stored as 0 and are dropped before reversing, so 11, 12, 0 is sent as 12,
    // 11.
    reversed.erase(std::remove(reversed.begin(), reversed.end(), 0), reversed.end());
    // A single card reversed equals itself, and the final comparison would then prove nothing.
    ASSERT_GT(reversed.size(), 1u);
    std::reverse(reversed.begin(), reversed.end());
    bool saved = false;
    game::gameScene::cardInfo::CardSendURL::saveLayout(reversed,
                                                       platform::Function([&] { saved = true; }));
    waitFor([&] { return saved; });
    EXPECT_EQ(count(serverLog(), "/deck/save "), 1u);
    std::vector<int32_t> deck = game::managers::FightingTeamManager::gi().deckArr;
    // Cuts off the places after the saved cards, so 12, 11, 0 compares equal to 12, 11.
    deck.resize(reversed.size());
    EXPECT_EQ(deck, reversed);
}

}  // namespace
}  // namespace game_test
