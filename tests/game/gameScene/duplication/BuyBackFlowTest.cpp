#include <gtest/gtest.h>

#include <utility>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/duplication/CostRecoverPan.h"
#include "game/items/CardHeadIcon.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"
#include "game/tools/AlertManager.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "game/ui/windows/SelectNumWindow.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/lineup/LayLineUpWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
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
    // VIP level 2 with no energy left, before the server starts.
    void storePlayer(const std::string& token) {
        const std::filesystem::path data = storage.path() + "/server-data";
        std::filesystem::create_directories(data);
        tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                          "config");
        tools::server::PlayerStore players(data / "players.sqlite");
        tools::server::Routes routes(players, config, 7);
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        tools::server::PlayerStore::Transaction transaction(players);
        std::string player;
        tools::server::FormParams signIn;
        ASSERT_TRUE(signIn.addEncoded("tokenkey=" + token));
        const auto account = routes.handle("/gamecenter/QzUserLogin", signIn, now, player);
        ASSERT_EQ(account.errnoValue, 0) << account.error;
        const int64_t id = account.data["userid"].get<int64_t>();
        tools::server::FormParams create;
        ASSERT_TRUE(create.addEncoded("openId=" + std::to_string(id) + "&name=Buyer&cardId=2040"));
        ASSERT_EQ(routes.handle("/user/createuser", create, now, player).errnoValue, 0);
        auto state = *players.player(id);
        state["user_info"]["vipLevel"] = 2;
        state["user_info"]["energy"] = 0;
        state["energy_since"] = now;
        players.savePlayer(id, state);
        transaction.commit();
    }
    static std::string energyShown() {
        return game::ui::baseUI::MainHeader::current()->physicalNum->textTf()->text();
    }
};

TEST_F(BuyBackFlowTest, AVip2PlayerWithoutEnergyBuysItBackAndTheStageCheckPasses) {
    storePlayer("buy-back-flow");
    withGameServer();
    startGame(640, 960);
    waitLong([this] { return controlsUp(); });
    store->signInForTesting("buy-back-flow");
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
    EXPECT_EQ(pan->contentTf()->text(), "今日已使用0次体力药，每日最多2次");
    EXPECT_EQ(pan->priceTf()->text(), "20");
    expectLayoutOk(pan, "the energy buy-back window", kStrictLayout);
    {
        const auto buy = pan->recoverBtn()->getBounds(pan->stage());
        const auto close = pan->closeBtnb()->getBounds(pan->stage());
        EXPECT_DOUBLE_EQ(buy.width, close.width) << "the buttons are drawn at one size";
        EXPECT_GE(close.x - buy.x - buy.width, 20) << "the buttons stand apart";
    }

    const int32_t silver = UserInfo::gi().money;
    tapOn(pan->recoverBtn());
    waitFor([] { return ApiLoader::pendingCount() == 0 && !CostRecoverPan::current(); });
    EXPECT_EQ(energyShown(), "30/30");
    EXPECT_EQ(UserInfo::gi().money, silver - 20);
    EXPECT_EQ(UserInfo::gi().recover_energy_time, 1);
    EXPECT_EQ(UserInfo::gi().recover_power_time, 2);
    EXPECT_TRUE(DuplicateManager::checkHasEnergy());
    EXPECT_EQ(CostRecoverPan::current(), nullptr);
    EXPECT_EQ(count(serverLog(), "/duplicate/start"), 0u) << "the buy-back fights nothing";
    expectLayoutOk(Global::gameLayer.get(), "the stages after the buy-back", kStrictLayout);

    // The power window of the same player, and the quantity chooser, on the program's art.
    const int32_t power = std::exchange(UserInfo::gi().power, 0);
    EXPECT_FALSE(DuplicateManager::checkHasPower());
    ASSERT_NE(CostRecoverPan::current(), nullptr);
    expectLayoutOk(CostRecoverPan::current(), "the power buy-back window", kStrictLayout);
    tapOn(CostRecoverPan::current()->closeBtnb());
    EXPECT_EQ(CostRecoverPan::current(), nullptr);
    UserInfo::gi().power = power;  // the power was emptied on the client alone

    std::vector<int32_t> chosen;
    auto& lang = game::tools::Lang::gi();
    game::tools::AlertManager::gi()->alertSelectNumWindow(
        lang.getBtn("sure"), platform::Function([&](int32_t n) { chosen.push_back(n); }),
        lang.getSentence("energymed"), 30, 1, 99);
    auto* chooser = game::ui::windows::SelectNumWindow::current();
    ASSERT_NE(chooser, nullptr);
    expectLayoutOk(chooser, "the quantity chooser", kStrictLayout);
    tapOn(chooser->addBtn());
    tapOn(chooser->addaddBtn());
    EXPECT_EQ(chooser->infoTf()->text(), "360");
    tapOn(chooser->sureBtn());
    EXPECT_EQ(chosen, std::vector<int32_t>{12});
    EXPECT_EQ(game::ui::windows::SelectNumWindow::current(), nullptr);

    // The reward list and the info and line-up windows of the same player, on the program's art.
    using game::ui::windows::ReceiveAwardPopUp;
    const int32_t leaderId = game::managers::FightingTeamManager::gi().cardIdAt(1);
    auto leader = game::managers::CardManager::gi().getCardVoByCardId(leaderId);
    ASSERT_NE(leader, nullptr);
    game::tools::AlertManager::gi()->alertReceiveWindow(
        {platform::Value(leader),
         platform::Value::fromJson(platform::Json{{"id", 1}, {"name", "x"}, {"num", 3}})},
        "", "");
    auto* rewards = ReceiveAwardPopUp::current();
    ASSERT_NE(rewards, nullptr);
    waitFor([rewards] { return rewards->cardList()->visible(); });
    expectLayoutOk(rewards, "the reward list", kStrictLayout);
    tapOn(rewards->closeBtnb());
    EXPECT_EQ(rewards->parent(), nullptr);

    game::items::CardHeadIcon::openCardInfo(leader);
    ASSERT_NE(game::ui::windows::cardInfo::CardInfoWindow::current(), nullptr);
    expectLayoutOk(game::ui::windows::cardInfo::CardInfoWindow::current(), "the card info window",
                   kStrictLayout);
    tapClose(game::ui::windows::cardInfo::CardInfoWindow::current());
    EXPECT_EQ(game::ui::windows::cardInfo::CardInfoWindow::current(), nullptr);

    auto gear = platform::make<game::model::EquipmentVo>(platform::Json{
        {"id", 1}, {"eqTypeId", 1}, {"name", "x"}, {"type", 1}, {"level", 1}, {"rarity", "B"}});
    auto* equip = game::ui::windows::equipmentInfo::EquipmentInfoWindow::gi();
    equip->makeAWindow(platform::Value(gear), 1, "equipupgrade", platform::Function([] {}),
                       "onclose", platform::Function([] {}));
    equip->addPopUp();
    expectLayoutOk(equip, "the equipment info window", kStrictLayout);
    tapClose(equip);
    auto skill = platform::make<game::model::SkillVo>(platform::Json{
        {"id", 1}, {"skillId", 1}, {"name", "x"}, {"type", 3}, {"level", 1}, {"property", 5}});
    auto* skillWindow = game::ui::windows::skillInfo::SkillInfoWindow::gi();
    skillWindow->makeAWindow(platform::Value(skill), 1, "ponderskill", platform::Function([] {}),
                             "cancel", platform::Function([] {}));
    skillWindow->addPopUp();
    expectLayoutOk(skillWindow, "the skill info window", kStrictLayout);
    tapClose(skillWindow);

    auto* lineup = game::ui::windows::lineup::LayLineUpWindow::gi();
    lineup->openLayLineUpWindow(platform::Function([](int32_t) {}), 0);
    lineup->addPopUp();
    expectLayoutOk(lineup, "the line-up window", kStrictLayout);
    tapOn(lineup->cancelBtn());
    EXPECT_EQ(game::ui::windows::lineup::LayLineUpWindow::current(), nullptr);
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
