/*
 * Plays one whole duel against the local server, from the button on the home page to the ranking
 * shown after the win. The player is raised to level 5 and later given winning cards both in the
 * server's player store and in the client's managers, because the closing comparison of the two
 * sides needs them equal. Requests are counted in the server log, so the ranking must be fetched
 * once on entering and once more after the battle. Each screen is laid out and checked before the
 * next tap.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/IBattleResultScreen.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "game/gameScene/battle/result/BattleResultScreen.h"
#include "game/gameScene/duel/DuelInfoScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/AlertManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TextureCache.h"
#include "game/ui/windows/BasePopUp.h"
#include "tools/server/CardValues.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::SceneController;
using game::gameScene::duel::DuelInfoScene;
using game::net::ApiLoader;

// A level 5 player of the local server duels from the home page, started through the
// program's own wiring: a challenge, its replay and result, and back to the ranking.
class DuelFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }
    // Waits until no request is pending and then moves the loop on by 600, so that what the
    // replies set going has time to finish before the next check.
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().advance(600);
    }
    // Runs the engine for a while and stops it, then validates only the lists on show, since
    // either panel may be missing or hidden behind the other tab. The layout check comes last, so
    // that it measures settled rows.
    void checkLayout(DuelInfoScene* scene, const std::string& where) {
        engineObject->start();
        loop().advance(600);
        engineObject->stop(true);
        if (auto* rank = scene->duelRank(); rank && rank->visible()) rank->cardList()->validate();
        if (auto* reward = scene->duelReward(); reward && reward->visible() && reward->cardList())
            reward->cardList()->validate();
        expectLayoutOk(Global::gameLayer.get(), where, kStrictLayout);
    }
    // The player's line-up made strong enough to win any duel (the server fights it), on the
    // server and alike on the client.
    void strengthen() {
        // Opens the same database file the server works on, so the duel request sent later finds
        // the strengthened cards.
        tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
        const int64_t id = std::stoll(*ApiLoader::openId);
        platform::Json state = *players.player(id);
        for (auto& card : state["user_cards"])
            for (const char* stat : {"baseHp", "baseAtk", "baseDef", "baseWis"})
                card[stat] = 200000;
        // The values the cards fight with follow, as the server keeps them.
        const tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                                "config");
        // Has to follow the raised base values and precede both the client update and the save;
        // otherwise the two sides would hold fighting values that still belong to the old cards.
        tools::server::CardValues::refresh(config, state);
        for (const auto& card : state["user_cards"])
            game::managers::CardManager::gi().changAUserCardvo(card);
        // Saves the very state whose cards the client has just been given, which lets the
        // comparison at the end of the test hold.
        players.savePlayer(id, state);
    }
};

TEST_F(DuelFlowTest, AChallengeFromTheHomePageIsReplayedAndTheRankingShowsTheNewRank) {
    withGameServer();
    enterAsNewPlayer("duel-flow", {{"name", "Duo"}}, true);
    // A player past the tutorial is greeted with the activity list: closed as a player would.
    closeActivityList();
    // Level 5, where the duel opens, on the client and on the server.
    game::managers::UserInfo::gi().level = 5;
    {
        // Setting the level on the client alone would leave the stored player at the old level.
        // The store is closed again at the end of this block.
        tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
        const int64_t id = std::stoll(*ApiLoader::openId);
        platform::Json state = *players.player(id);
        state["user_info"]["level"] = 5;
        players.savePlayer(id, state);
    }
    auto* controller = SceneController::gi();
    auto* home = dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
    ASSERT_NE(home, nullptr);
    // The button is looked up by the handler it calls, so the test does not depend on its position
    // or picture.
    auto* duelBtn = buttonWith(
        home, platform::Function::weak(home, &game::gameScene::main::HomeScene::clickDuelBtn));
    ASSERT_NE(duelBtn, nullptr);
    tapOn(duelBtn);
    settle();
    auto* scene = dynamic_cast<DuelInfoScene*>(controller->scene("duelInfo"));
    ASSERT_NE(scene, nullptr) << "the wiring registers the duel scene";
    ASSERT_EQ(controller->currentSnece, scene);
    EXPECT_EQ(count(serverLog(), "/duel/getList"), 1u);
    auto* rank = scene->duelRank();
    ASSERT_NE(rank, nullptr);
    waitFor([rank] { return rank->cardList()->visible(); });
    EXPECT_EQ(rank->rankItem()->textTf()->text(), "41");
    // Indexes 0 to 9 are the top ten, 10 to 14 the five above the player and 15 the own row.
    ASSERT_EQ(rank->rows().size(), 16u) << "the top ten, the five above and the own row";
    EXPECT_TRUE(rank->rows().back()->own());
    checkLayout(scene, "the duel ranking");

    tapOn(scene->laber()->getChildAt(1));
    ASSERT_NE(scene->duelReward(), nullptr);
    EXPECT_EQ(scene->duelReward()->rows().size(), 6u) << "two exchanges and four awards";
    checkLayout(scene, "the duel rewards");
    // Back to the ranking tab, whose rows are tapped below.
    tapOn(scene->laber()->getChildAt(0));

    strengthen();
    // Index 14 is the row just before the own one, so a win moves the player up a single place,
    // from 41 to 40.
    auto* rival = rank->rows()[14];
    ASSERT_TRUE(rival->duelBtn()->visible());
    // Copied before the tap, so the comparison below does not depend on what the row holds by
    // then.
    const std::string rivalName = rival->userName();
    ASSERT_NE(listRow(rank->cardList(), 14), nullptr);
    tapOn(rival->duelBtn());
    // Only the replies are awaited here; settle() would also advance the loop before watchBattle
    // takes over.
    waitFor([] { return ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(count(serverLog(), "/duel/attack"), 1u);
    EXPECT_EQ(game::managers::DuplicateManager::battleData["rivalName"], rivalName);
    EXPECT_EQ(watchBattle("the duel").back(), "on the result screen");
    closeBattle("the duel");
    settle();
    ASSERT_EQ(controller->currentSnece, scene) << "the result leads back to the duel";
    EXPECT_EQ(count(serverLog(), "/duel/getList"), 2u);
    // Fetched again, because the scene drops its panels when it is switched out and the earlier
    // pointer may no longer be the panel on show.
    rank = scene->duelRank();
    ASSERT_NE(rank, nullptr);
    waitFor([rank] { return rank->cardList()->visible(); });
    EXPECT_EQ(rank->rankItem()->textTf()->text(), "40");
    EXPECT_EQ(rank->timeItem()->textTf()->text(), "9");
    checkLayout(scene, "the duel ranking after the duel");
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
