/*
 * Follows one stored player without energy or power through the running game: buying energy back,
 * declining to buy power, buying medicine in the store and collecting a reward from the mail. The
 * player is written to the server's database before the server starts, and the sign-in uses the
 * same token, so the game loads exactly that state. Between the steps the client's data is
 * compared with the server's, which ties a difference to the step that caused it. The steps build
 * on one another, as money, energy and open windows carry over.
 */
#include <gtest/gtest.h>

#include <utility>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/duel/DuelInfoScene.h"
#include "game/gameScene/duel/DuelRankItem.h"
#include "game/gameScene/duel/DuelRankPanel.h"
#include "game/gameScene/duplication/CostRecoverPan.h"
#include "game/gameScene/letter/LetterItem.h"
#include "game/gameScene/letter/TransferLetterScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/store/StoreList.h"
#include "game/gameScene/store/StoreRow.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/ItemManager.h"
#include "game/tools/AlertManager.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "game/ui/windows/SelectNumWindow.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/FormParams.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/Routes.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::duplication::CostRecoverPan;
using game::managers::DuplicateManager;
using game::managers::UserInfo;
using game::net::ApiLoader;

// The game as the program starts it, through its own wiring, on the generated art and against
// the local server, for a stored player.
class BuyBackFlowTest : public StartUpFixture {
protected:
    // Stores a player of the account `token` signs in to, made by the server's own routes, at
    // VIP level 2 and level 5 (the duel opens) with no energy and no power left, before the
    // server starts.
    void storePlayer(const std::string& token) {
        // The database is made here, before the server runs, so its folder has to be created too.
        const std::filesystem::path data = storage.path() + "/server-data";
        std::filesystem::create_directories(data);
        tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                          "config");
        tools::server::PlayerStore players(data / "players.sqlite");
        tools::server::Routes routes(players, config, 7);
        // One time in seconds serves the sign-in, the creation and the time stamps below, so they
        // cannot disagree.
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        // Sign-in, creation and the edited state all go through one transaction, committed at the
        // very end.
        tools::server::PlayerStore::Transaction transaction(players);
        std::string player;
        tools::server::FormParams signIn;
        ASSERT_TRUE(signIn.addEncoded("tokenkey=" + token));
        const auto account = routes.handle("/gamecenter/QzUserLogin", signIn, now, player);
        ASSERT_EQ(account.errnoValue, 0) << account.error;
        // The sign-in yields the account's id, which the next request passes as openId to create
        // the player.
        const int64_t id = account.data["userid"].get<int64_t>();
        tools::server::FormParams create;
        ASSERT_TRUE(create.addEncoded("openId=" + std::to_string(id) + "&name=Buyer&cardId=2040"));
        ASSERT_EQ(routes.handle("/user/createuser", create, now, player).errnoValue, 0);
        // Read back after the creation, so the changes are made on the full record the server
        // wrote and nothing else in it is lost.
        auto state = *players.player(id);
        state["user_info"]["vipLevel"] = 2;
        state["user_info"]["level"] = 5;
        // Energy and power are set to 0 and their time stamps to now, so the stored player starts
        // out empty; the header is expected to read 0/30.
        state["user_info"]["energy"] = 0;
        state["energy_since"] = now;
        state["user_info"]["power"] = 0;
        state["power_since"] = now;
        players.savePlayer(id, state);
        transaction.commit();
    }
    // The energy text of the page header as the player sees it, such as "0/30".
    static std::string energyShown() {
        return game::ui::baseUI::MainHeader::current()->physicalNum->textTf()->text();
    }
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().advance(1000);
    }
    // Looked up anew at each call, so no pointer to an earlier home scene is kept; null if the
    // page shows another kind of scene.
    game::gameScene::main::HomeScene* home() const {
        return dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
    }
};

TEST_F(BuyBackFlowTest, AVip2PlayerWithoutEnergyOrPowerBuysEnergyBackAndMedicine) {
    // Must come before the server starts. The sign-in below repeats this token; another one would
    // lead to another player.
    storePlayer("buy-back-flow");
    withGameServer();
    startGame(640, 960);
    waitLong([this] { return controlsUp(); });
    store->signInForTesting("buy-back-flow");
    // The login button is tapped only once the sign-in has delivered an id.
    waitFor([] { return ApiLoader::openId.has_value(); });
    tapOn(loader()->_loginBtn.get());
    waitLong([this] { return game()->handedOver(); });
    loop().advance(2000);  // the spinner fades out, the home scene is shown
    ASSERT_NE(game::ui::baseUI::MainHeader::current(), nullptr);
    expectLayoutOk(Global::gameLayer.get(), "the home page", kStrictLayout);
    EXPECT_EQ(energyShown(), "0/30");
    EXPECT_EQ(UserInfo::gi().recover_energy_time, 2) << "the login reports VIP 2's allowance";

    // A mission's battle button, without energy, offers the buy-back.
    tapCurrentMission(openStages());
    auto* pan = CostRecoverPan::current();
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->parent(), Global::windowLayer.get());
    // The text says that 0 of at most 2 energy medicines have been used today, in line with the
    // allowance of 2 reported at login.
    EXPECT_EQ(pan->contentTf()->text(), "今日已使用0次体力药，每日最多2次");
    EXPECT_EQ(pan->priceTf()->text(), "20");
    expectLayoutOk(pan, "the energy buy-back window", kStrictLayout);
    {
        // Both rectangles are taken in stage coordinates, so they can be compared directly. The
        // gap is the left edge of the close button minus the right edge of the buy button.
        const auto buy = pan->recoverBtn()->getBounds(pan->stage());
        const auto close = pan->closeBtnb()->getBounds(pan->stage());
        EXPECT_DOUBLE_EQ(buy.width, close.width) << "the buttons are drawn at one size";
        EXPECT_GE(close.x - buy.x - buy.width, 20) << "the buttons stand apart";
    }

    // Read before the purchase, so the check does not depend on how much money a new player starts
    // with.
    const int32_t silver = UserInfo::gi().money;
    tapOn(pan->recoverBtn());
    // Waits for the reply and also for the window to go, since it may close only after the reply
    // has been handled.
    waitFor([] { return ApiLoader::pendingCount() == 0 && !CostRecoverPan::current(); });
    EXPECT_EQ(energyShown(), "30/30");
    EXPECT_EQ(UserInfo::gi().money, silver - 20);
    // The daily allowance for energy drops from 2 to 1, while the one for power stays at 2: the
    // two are counted separately.
    EXPECT_EQ(UserInfo::gi().recover_energy_time, 1);
    EXPECT_EQ(UserInfo::gi().recover_power_time, 2);
    EXPECT_TRUE(DuplicateManager::checkHasEnergy());
    EXPECT_EQ(CostRecoverPan::current(), nullptr);
    // Buying energy must not start the mission whose button opened the window.
    EXPECT_EQ(count(serverLog(), "/duplicate/start"), 0u) << "the buy-back fights nothing";
    expectLayoutOk(Global::gameLayer.get(), "the stages after the buy-back", kStrictLayout);

    expectClientMatchesServer("the energy bought back");

    // A duel without power offers the power's buy-back.
    tapHome();
    settle();
    tapOn(buttonWith(
        home(), platform::Function::weak(home(), &game::gameScene::main::HomeScene::clickDuelBtn)));
    settle();
    auto* duel = dynamic_cast<game::gameScene::duel::DuelInfoScene*>(
        game::gameScene::SceneController::gi()->scene("duelInfo"));
    ASSERT_NE(duel, nullptr);
    auto* rank = duel->duelRank();
    waitFor([rank] { return rank->cardList()->visible(); });
    // The own row is the last one, so the row before it is the nearest rival. With 16 rows, own is
    // 15 and the rival's index is 14.
    const size_t own = rank->rows().size() - 1;
    ASSERT_GE(own, 1u);
    ASSERT_NE(listRow(rank->cardList(), int32_t(own - 1)), nullptr);
    tapOn(rank->rows()[own - 1]->duelBtn());
    settle();
    // The missing power is noticed on the client, so no duel request reaches the server.
    EXPECT_EQ(count(serverLog(), "/duel/attack"), 0u) << "no power, no duel";
    ASSERT_NE(CostRecoverPan::current(), nullptr);
    EXPECT_EQ(CostRecoverPan::current()->parent(), Global::windowLayer.get());
    expectLayoutOk(CostRecoverPan::current(), "the power buy-back window", kStrictLayout);
    // Closing the window buys nothing, and the comparison that follows confirms that both sides
    // still agree.
    tapOn(CostRecoverPan::current()->closeBtnb());
    EXPECT_EQ(CostRecoverPan::current(), nullptr);
    expectClientMatchesServer("the power left as it was");

    // Energy medicine bought in the store through the quantity chooser.
    tapFooter(3);
    settle();
    auto* storeScene = dynamic_cast<game::gameScene::store::StoreScene*>(
        game::gameScene::SceneController::gi()->scene("store"));
    ASSERT_NE(storeScene, nullptr);
    // The second button of the store's tab bar, whose list holds the energy medicine.
    tapOn(storeScene->recLab()->btns()[1].get());
    settle();
    auto* list = game::gameScene::store::StoreList::gi();
    waitFor([list] { return list->cardList()->visible(); });
    // Finds the row by the item's id, so the test does not depend on where the shop lists it.
    auto* medicine = shownStoreRow(engineObject.get(), 1025);
    ASSERT_NE(medicine, nullptr) << "the shop sells energy medicine";
    // Taken from the row itself, so the sums below follow the shop's configured price.
    const int32_t price = medicine->itemVO()->money;
    tapOn(medicine->buyBtn());
    auto* chooser = game::ui::windows::SelectNumWindow::current();
    ASSERT_NE(chooser, nullptr);
    expectLayoutOk(chooser, "the quantity chooser", kStrictLayout);
    tapOn(chooser->addBtn());
    tapOn(chooser->addaddBtn());
    // The two taps bring the amount to 12, and the text shows the total for it: at a price of 20
    // it would be 240.
    EXPECT_EQ(chooser->infoTf()->text(), std::to_string(12 * price));
    // The number of energy medicines held, read anew at each call. An item the player has never
    // had has no record and counts as 0.
    const auto medicines = [] {
        auto vo = game::managers::ItemManager::gi().getAItemVo(1025);
        return vo ? vo->num : 0;
    };
    const int32_t had = medicines();
    // The energy bought earlier has already been paid for, so the balance is read again here.
    const int32_t silverBefore = UserInfo::gi().money;
    tapOn(chooser->sureBtn());
    settle();
    EXPECT_EQ(game::ui::windows::SelectNumWindow::current(), nullptr);
    EXPECT_EQ(medicines(), had + 12);
    EXPECT_EQ(UserInfo::gi().money, silverBefore - 12 * price);
    // A dialogue may still be open after the purchase; it is closed so that it does not stand in
    // the way of the taps to come.
    if (auto* dialogue = game::ui::windows::DialoguePopUp::current()) tapClose(dialogue);
    expectClientMatchesServer("the medicine bought");

    // The welcome notice's reward in the mail, in the reward list.
    tapHome();
    settle();
    tapSide(&game::ui::baseUI::MainSetting::onSendMsgClick);
    settle();
    auto* mail = dynamic_cast<game::gameScene::letter::TransferLetterScene*>(
        game::gameScene::SceneController::gi()->scene("sendMsg"));
    ASSERT_NE(mail, nullptr);
    // The new player's mail must hold at least one letter, and the first must still have a reward
    // to collect, before its button is tapped.
    ASSERT_GE(mail->shownRows(), 1u);
    ASSERT_NE(listRow(mail->cardList(), 0), nullptr);
    ASSERT_TRUE(mail->row(0)->collectShown());
    tapOn(mail->row(0)->batBtn());
    settle();
    using game::ui::windows::ReceiveAwardPopUp;
    auto* rewards = ReceiveAwardPopUp::current();
    ASSERT_NE(rewards, nullptr);
    // The list of rewards becomes visible some time after the window opens, so the layout is
    // checked only then.
    waitFor([rewards] { return rewards->cardList()->visible(); });
    expectLayoutOk(rewards, "the reward list", kStrictLayout);
    tapOn(rewards->closeBtnb());
    // Without a parent the window is off the stage, which shows that the close button worked.
    EXPECT_EQ(rewards->parent(), nullptr);
    // The card, equipment, skill and line-up windows are the card detail's flow's, on the
    // server's records.
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
