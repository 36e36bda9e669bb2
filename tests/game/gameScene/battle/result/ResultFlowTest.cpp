/*
 * Runs the result screens and popups inside the whole running program and checks their layout
 * there. signedIn writes a new player into the store, starts the game and goes through the login;
 * asABattleLeavesTheStage then hides the home page. No battle is fought: the test writes each
 * battle reply into DuplicateManager by hand, builds the screen that reads it and closes it by its
 * own button. The award and gifts popups follow in the same way, and at the end the client's state
 * is compared with the server's.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/activity/dash/DashBattleResult.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "game/gameScene/battle/result/DupBattleResult.h"
#include "game/managers/DuplicateManager.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/FormParams.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/Routes.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::battle::result::BattleAward;
using game::gameScene::battle::result::BattleGifts;
using game::gameScene::battle::result::BattleResult;
using game::managers::DuplicateManager;
using game::net::ApiLoader;
using platform::Json;

// The game as the program starts it, through its own wiring, on the generated art and texts
// and against the local server, signed in as a new player whose line-up holds the leader.
class ResultFlowTest : public StartUpFixture {
protected:
    // Works in two stages: the account and the player are created by calling the server's routes
    // directly, then the game is started and signed in with the same token. A failed ASSERT
    // returns from this function only, not from the test that called it.
    void signedIn(const std::string& token) {
        const std::filesystem::path data = storage.path() + "/server-data";
        std::filesystem::create_directories(data);
        {
            // The enclosing braces matter: the config, the store and the routes are destroyed at
            // their end, so this code no longer holds players.sqlite open when the game server and
            // the game start.
            tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                              "config");
            tools::server::PlayerStore players(data / "players.sqlite");
            tools::server::Routes routes(players, config, 7);
            const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
            // The transaction spans both requests. A failed ASSERT returns before commit, so the
            // commit is reached only when the sign-in and the creation both succeed.
            tools::server::PlayerStore::Transaction transaction(players);
            std::string player;
            tools::server::FormParams signIn;
            ASSERT_TRUE(signIn.addEncoded("tokenkey=" + token));
            const auto account = routes.handle("/gamecenter/QzUserLogin", signIn, now, player);
            ASSERT_EQ(account.errnoValue, 0) << account.error;
            // The creation request needs the id from the sign-in reply, so the two requests cannot
            // change places.
            const int64_t id = account.data["userid"].get<int64_t>();
            // The card id 2040 given here is used again in the test, for the fallen leader and for
            // the card fragments; change them together.
            tools::server::FormParams create;
            ASSERT_TRUE(
                create.addEncoded("openId=" + std::to_string(id) + "&name=Victor&cardId=2040"));
            ASSERT_EQ(routes.handle("/user/createuser", create, now, player).errnoValue, 0);
            transaction.commit();
        }
        withGameServer();
        startGame(640, 960);
        // Each wait guards the next step: the controls are up before the token is handed to the
        // store, openId is set before the button is tapped, and the game has handed over before
        // the clock is moved on.
        waitLong([this] { return controlsUp(); });
        store->signInForTesting(token);
        waitFor([] { return ApiLoader::openId.has_value(); });
        tapOn(loader()->_loginBtn.get());
        waitLong([this] { return game()->handedOver(); });
        loop().advance(2000);  // the spinner fades out, the home scene is shown
    }
    // The stage as a battle leaves it for its result: the battle's scene in the home scene's
    // place (its field hidden at the result), the home page's frame and tips hidden, nothing
    // behind the result screens and their popups but the stage's colour.
    static void asABattleLeavesTheStage() {
        // The main frame and the scene layer must exist already, so this is called after signedIn;
        // without them an ASSERT ends the function early.
        auto* frame = game::gameScene::IMainFrame::current();
        ASSERT_NE(frame, nullptr);
        frame->setMainBg(false, false);
        frame->setHeaderVisible(false);
        frame->setSideButtonsVisible(false);
        frame->setFooterVisible(false);
        game::ui::baseUI::SysMsgScroll::gi()->setVisible(false);
        ASSERT_NE(Global::sceneLayer, nullptr);
        Global::sceneLayer->setVisible(false);
    }
    // The id of the first row of a configuration table.
    static int32_t firstId(const Json& table) {
        int32_t id = 0;
        // The callback returns nothing and so cannot end the walk; the test for zero makes it
        // ignore the rows after the first non-zero id. An empty table gives 0.
        game::tools::Record::forEachRow(table, [&](const std::string&, const Json& row) {
            if (id == 0) id = game::tools::Record::intField(row, "id");
        });
        return id;
    }
};

// The screens are shown one after another in a single started game. They share the static
// battleData and battleType, so each step sets what it needs before it fills its screen.
TEST_F(ResultFlowTest, TheResultScreensAndPopupsPassTheLayoutCheckOnTheProgramsArt) {
    signedIn("result-flow");
    ASSERT_NE(Global::windowLayer, nullptr);
    asABattleLeavesTheStage();
    const auto& config = game::tools::Config::gi();
    const int32_t skill = firstId(config.skill);
    // The empty dead object means that no card fell, so the leader's entry shows an experience
    // gain.
    DuplicateManager::battleData =
        Json{{"battle", {{"result", true}, {"star", 2}, {"record", {{"dead", Json::object()}}}}},
             {"cardExp", 30}};
    DuplicateManager::battleType = DuplicateManager::DUPLICATE;
    auto screen = platform::make<BattleResult>();
    screen->setData(3, 12, 300, 2, true, true);
    screen->addResultPan();
    // An ASSERT and not an EXPECT, because the lines below use the pointer.
    ASSERT_NE(screen->batResult(), nullptr);
    EXPECT_TRUE(screen->batResult()->cards()[0]->visible()) << "the leader's entry";
    // The expected 90 is three times the reply's cardExp of 30. It appears nowhere in the input,
    // so the screen has to work it out.
    EXPECT_EQ(screen->batResult()->cards()[0]->expTf()->text(), "+90");
    EXPECT_EQ(screen->roundItem()->textTf()->text(), "3");
    expectLayoutOk(screen.get(), "the stage result screen", kStrictLayout);
    // The labels of the line end before the plates beside them.
    EXPECT_LE(screen->roundInfo()->x() + screen->roundInfo()->textBounds().right(),
              screen->roundItem()->x());
    EXPECT_LE(screen->expInfo()->x() + screen->expInfo()->textBounds().right(),
              screen->expItem()->x());

    // A defeat of the same screen, then a lost climb on a new one.
    DuplicateManager::battleData["battle"]["record"]["dead"] = Json{{"2040", 2}};
    // Fills the screen a second time without another addResultPan. The reply's own result member
    // is still true; the defeat comes from these arguments. Card 2040 is now in dead, so the
    // leader's entry must show a round text.
    screen->setData(3, 0, 0, 0, false, false);
    EXPECT_FALSE(screen->batResult()->cards()[0]->roundTf()->text().empty());
    expectLayoutOk(screen.get(), "the stage result screen of a defeat", kStrictLayout);
    tapOn(screen->closeBtn());
    screen->removeFromParent(true);

    DuplicateManager::battleData = Json{
        {"bloodwar_result",
         {{"battle_star", 2}, {"star_rate", 3}, {"buff_stage_num", 5}, {"reward_stage_num", 9}}}};
    // The type is changed before the new screen is built and filled, and this time the panel is
    // reached through dashResult() instead of batResult().
    DuplicateManager::battleType = DuplicateManager::DASH;
    screen = platform::make<BattleResult>();
    screen->setData(2, 0, 0, 1, true, false);
    screen->addResultPan();
    // The text joins battle_star 2 and star_rate 3 with a times sign; it does not show their
    // product.
    EXPECT_EQ(screen->dashResult()->infoItem2()->textTf()->text(), "2×3");
    expectLayoutOk(screen.get(), "the daily climb's result screen", kStrictLayout);
    screen->setData(2, 0, 0, 0, false, false);
    expectLayoutOk(screen.get(), "the daily climb's result screen of a defeat", kStrictLayout);
    tapOn(screen->repBtn());
    screen->removeFromParent(true);

    // The award popups: an equipment, a skill and an equipment fragment.
    DuplicateManager::battleType = DuplicateManager::DUPLICATE;
    // The first two awards name their type in words and carry an info object. The fragment has a
    // number as its type and an item_id and num instead, and is the one passed with isBlock true.
    const struct {
        const char* where;
        Json award;
        bool isBlock;
    } awards[] = {
        {"the equipment award",
         Json{{"type", "equipment"}, {"info", {{"eqTypeId", firstId(config.equipments)}}}}, false},
        {"the skill award", Json{{"type", "skill"}, {"info", {{"id", skill}}}}, false},
        {"the fragment award", Json{{"type", 2}, {"item_id", 1027}, {"num", 1}}, true},
    };
    // Here the popup is filled before it is added. The check that current() is null after the tap
    // also protects the next pass, which must not start on a popup still open with the last award.
    for (const auto& a : awards) {
        auto* popup = BattleAward::gi();
        popup->setAwadData(a.award, a.isBlock);
        popup->addPopUp();
        EXPECT_FALSE(popup->nameTf()->text().empty()) << a.where;
        expectLayoutOk(popup, a.where, kStrictLayout);
        lookAgain();
        tapOn(popup->closeBtnb());
        EXPECT_EQ(BattleAward::current(), nullptr) << a.where;
    }

    // The gifts popups: a chapter piece and card fragments.
    const struct {
        const char* where;
        Json block;
    } gifts[] = {
        {"the chapter piece", Json{{"type", 1}, {"item_id", skill}, {"num", 1}, {"blockType", 3}}},
        {"the card fragments", Json{{"type", 3}, {"item_id", 2040}, {"num", 4}}},
    };
    // The order is the reverse of the award popup's: the gifts popup is added first and filled
    // afterwards.
    for (const auto& g : gifts) {
        auto* popup = BattleGifts::gi();
        popup->addPopUp();
        popup->setGiftData(g.block);
        EXPECT_FALSE(popup->nameTf()->text().empty()) << g.where;
        expectLayoutOk(popup, g.where, kStrictLayout);
        lookAgain();
        tapOn(popup->closeBtnb());
        EXPECT_EQ(BattleGifts::current(), nullptr) << g.where;
    }
    // The manager was given replies the server never sent, so it is reset before the client is
    // compared with the server.
    DuplicateManager::resetInstance();
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
