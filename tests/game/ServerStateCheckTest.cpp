/*
 * Checks a comparison between the state the client holds and the state the server reports, and a
 * ledger that compares what happened between two such states. The first two tests work the same
 * way: bring the client into a known state, fetch the server's data once, require an empty result,
 * then alter copies of that data and look for the expected text among the reported lines. The page
 * tests must open a page before its group can be checked, because the client's side comes from
 * what has been shown. The ledger test calls begin, makes something happen on the client, fetches
 * the server's state again and calls settle.
 */
#include "game/ServerStateCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/StartUpFixture.h"
#include "game/gameScene/activity/ActivityFixture.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/ItemManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/ButtonGroup.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/windows/BasePopUp.h"
#include "tools/server/TourneyRoutes.h"

namespace game_test {
namespace {

using platform::Json;

class ServerStateCheckTest : public StartUpFixture {
protected:
    // The main page and what it made in this case's context go with it.
    void TearDown() override { StartUpFixture::TearDown(); }
    // Matches by substring, so a case may give just a field's name or a whole line with both
    // values. Lines that don't match are ignored, since one altered field may be reported along
    // with others.
    static bool names(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

// A signed-in new player agrees with the server; a difference made up in each group of fields
// is reported by its name, with both values.
TEST_F(ServerStateCheckTest, EachGroupOfFieldsReportsAMadeUpDifferenceByName) {
    withGameServer();
    enterAsNewPlayer("state-check", {{"name", "Check"}}, true);
    const Json server = serverPlayerState();
    ASSERT_TRUE(server.is_object());
    // The untouched state must give no lines at all. Otherwise a difference that was already there
    // could satisfy a case below without its change being noticed.
    EXPECT_EQ(clientServerDifferences(server), std::vector<std::string>{});
    // The cases index straight into these lists, so an empty one has to stop the test here. Two
    // cards are needed because one case removes the last card while the others alter card 0.
    ASSERT_TRUE(server["user_cards"].is_array() && server["user_cards"].size() >= 2);
    ASSERT_FALSE(server["equipments_list"].empty());
    ASSERT_FALSE(server["skills_list"].empty());
    ASSERT_FALSE(server["user_cards_shadow"].empty());
    ASSERT_TRUE(server["user_items"].contains("1029"));
    const int64_t cid = server["user_cards"][0]["cid"].get<int64_t>();
    // The trailing space ends the id, so the text for card 20 can't match a line about card 204.
    const std::string card = "card " + std::to_string(cid) + " ";
    // The first entry is reached through the iterator's value, so the test needs no knowledge of
    // the key it is stored under.
    const std::string piece = "equipment " + server["equipments_list"].begin().value()["id"].dump();
    const std::string skill = "skill " + server["skills_list"][0]["id"].dump();
    const std::string fragment =
        "fragments of card " + server["user_cards_shadow"][0]["cardId"].dump() + " amount";

    // The group only labels a failure message. The change is applied to a copy of the server's
    // data, and named is the text that must then turn up in a line.
    struct Case {
        const char* group;
        std::function<void(Json&)> change;
        std::string named;
    };
    // Reads the field as a number and writes the sum back, so the field must already hold one. A
    // negative n lowers it. Adding 1 to level 1 gives the server 2, hence "client 1, server 2" in
    // the first case.
    auto add = [](Json& value, int64_t n) { value = value.get<int64_t>() + n; };
    // Where a case assigns a fixed value instead of adding, the value must differ from what a new
    // player has, or nothing would be reported. Cases that spell out both values also check that
    // client and server aren't swapped.
    const Case cases[] = {
        {"player", [&](Json& s) { add(s["user_info"]["level"], 1); },
         "player level: client 1, server 2"},
        {"player", [&](Json& s) { add(s["user_info"]["exp"], 7); }, "player exp"},
        {"player", [&](Json& s) { add(s["user_info"]["money"], 1); }, "player silver (money)"},
        {"player", [&](Json& s) { add(s["user_info"]["coin"], 1); }, "player gold (coin)"},
        {"player", [&](Json& s) { add(s["user_info"]["energy"], -1); }, "player energy"},
        {"player", [&](Json& s) { add(s["user_info"]["power"], -1); }, "player power"},
        {"player", [&](Json& s) { s["user_info"]["vipLevel"] = 3; },
         "player vipLevel: client 0, server 3"},
        {"line-up", [&](Json& s) { s["deck_info"]["cardId2"] = 0; }, "line-up cardId2"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["level"], 1); }, card + "level"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["hp"], 1); }, card + "hp"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["baseWis"], 1); }, card + "baseWis"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["potence"], 3); }, card + "potence"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["breach"], 1); }, card + "breach"},
        {"cards", [&](Json& s) { s["user_cards"][0]["BSkillId2"] = 9; }, card + "BSkillId2"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["weaponMoney"], 10); },
         card + "weaponMoney"},
        {"cards", [&](Json& s) { s["user_cards"].erase(s["user_cards"].size() - 1); },
         ": client held, server none"},
        {"fragments", [&](Json& s) { add(s["user_cards_shadow"][0]["amount"], 1); }, fragment},
        {"items", [&](Json& s) { add(s["user_items"]["1029"]["num"], 1); }, "item 1029 num"},
        {"items", [&](Json& s) { s["user_items"]["1029"]["type"] = 3; },
         "item 1029 type: client 11, server 3"},
        {"forge maps",
         [&](Json& s) {
             // Adds an item the client doesn't hold, so the absent side has to be counted as 0 and
             // not skipped.
             s["user_items"]["100100"] = {
                 {"itemId", 100100}, {"num", 1}, {"type", 10}, {"equipId", 1001}};
         },
         "forge map 100100 num: client 0, server 1"},
        {"equipment", [&](Json& s) { add(s["equipments_list"].begin().value()["level"], 1); },
         piece + " level"},
        {"equipment",
         [&](Json& s) {
             // Replaces the whole property object, so this case covers a nested value, unlike the
             // plain numbers around it.
             s["equipments_list"].begin().value()["property"] = {{"wis", 1}};
         },
         piece + " property"},
        {"equipment", [&](Json& s) { s["equipments_list"].begin().value()["belonging"] = 77; },
         piece + " belonging"},
        {"skills", [&](Json& s) { add(s["skills_list"][0]["level"], 1); }, skill + " level"},
        {"skills", [&](Json& s) { s["skills_list"][0]["property"] = 999; }, skill + " property"},
        {"chapters",
         [&](Json& s) {
             // The chapter is entered in both lists, the ids and the held items, so the server's
             // data stays consistent with itself.
             s["skill_block_list"] = Json::array({1003});
             s["user_block_items"] =
                 Json::array({{{"skillId", 1003}, {"blockType", 2}, {"num", 1}}});
         },
         "chapter 1003: client none, server held"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so changes don't pile up and a line can only come
        // from the case being checked.
        Json changed = server;
        c.change(changed);
        const auto lines = clientServerDifferences(changed);
        EXPECT_TRUE(names(lines, c.named))
            << c.group << ": " << c.named << " not among " << testing::PrintToString(lines);
    }

    // The client's own side: a held item that its bag's tab no longer lists.
    game::managers::ItemManager::gi().deleteItem(1029, 11);
    // Here the server's data is unaltered and the client has changed. This comes last because the
    // removed item would add a line to every comparison made after it.
    EXPECT_TRUE(names(clientServerDifferences(server), "item 1029 in the bag: client no"));
}

// A player past the tutorial at level 10 on the local server's clock (noon, the tourney's
// sign-up pinned), who opens each page of the comparison's groups as a player does.
class ServerStatePagesTest : public ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        // The options are set before the player enters, since the level and guide step are those
        // given to a new player.
        serverOnClock([](tools::server::ServerOptions& options) {
            options.newPlayerLevel = 10;
            options.newPlayerGuide = 1;
            options.tourneyPhase = "signup";
        });
        enterAsNewPlayer("state-pages", {{"name", "Pages"}, {"cardId", "2040"}});
        closeActivityList();
    }
    // Gives null when the page shown is not the home scene, which tapHomeButton checks before it
    // uses the result.
    game::gameScene::main::HomeScene* home() const {
        return dynamic_cast<game::gameScene::main::HomeScene*>(game::ui::MainPage::gi()->home());
    }
    // Goes home first, so it can be called from whatever page the last step left open. A failed
    // assertion returns from this helper only, and the calling test carries on.
    void tapHomeButton(void (game::gameScene::main::HomeScene::*handler)()) {
        tapHome();
        settle();
        ASSERT_NE(home(), nullptr);
        // Finds the button by the handler bound to it, so the test doesn't depend on its label or
        // place. The handler passed in must be the one the scene gave the button.
        tapOn(buttonWith(home(), platform::Function::weak(home(), handler)));
        settle();
        play(600);
    }
    // The page shown agrees with the server; each change of the server's answer is named.
    void expectNamed(const std::string& page,
                     const std::vector<std::pair<std::function<void(Json&)>, std::string>>& cases) {
        // The server time is fetched together with the state and used for every comparison below,
        // so values that depend on time are judged against one moment.
        double now = 0;
        const Json server = serverPlayerState(&now);
        ASSERT_TRUE(server.is_object());
        // This covers all groups and not just the page named, so pages opened earlier must still
        // agree with the server as well.
        EXPECT_EQ(clientServerDifferences(server, now), std::vector<std::string>{}) << page;
        for (const auto& [change, named] : cases) {
            Json changed = server;
            change(changed);
            const auto lines = clientServerDifferences(changed, now);
            bool found = false;
            // Once a line has matched, found stays true through the rest of the lines.
            for (const auto& line : lines) found = found || line.find(named) != std::string::npos;
            EXPECT_TRUE(found) << page << ": " << named << " not among "
                               << testing::PrintToString(lines);
        }
    }
};

TEST_F(ServerStatePagesTest, EachPagesGroupReportsAMadeUpDifferenceByName) {
    using game::gameScene::main::HomeScene;
    auto add = [](Json& value, int64_t n) { value = value.get<int64_t>() + n; };
    openStages();
    expectNamed("the stages",
                {{[&](Json& s) {
                      // The first mission in the list is the one reported as mission 1. It hasn't
                      // been played today, so adding one gives client 0 and server 1.
                      add(s["groups"]["missions"]["duplicateList"]["1"]["missions"][0]["times"], 1);
                  },
                  "mission 1 times today: client 0, server 1"},
                 {[&](Json& s) {
                      s["groups"]["missions"]["duplicateList"]["1"]["missions"][0]["star"] = 3;
                  },
                  "mission 1 star"}});
    tapHomeButton(&HomeScene::clickDuelBtn);
    expectNamed(
        "the duel",
        {{[&](Json& s) { add(s["groups"]["duel"]["rank_info"]["rank"], 1); }, "duel rank shown"},
         {[&](Json& s) { add(s["groups"]["duel"]["duel_info"]["duel_times"], -1); },
          "duels left today shown"}});
    tapHomeButton(&HomeScene::onCampClick);
    // The sign-up phase pinned in SetUp keeps this page the same at any hour. The altered status
    // then disagrees with the sign-up button on show.
    expectNamed("the tourney", {{[&](Json& s) { s["groups"]["tourney"]["status"] = 1; },
                                 "tourney sign-up button"}});
    // Each entry carries its position because the numbers are not consecutive: 3 is followed by 5.
    const std::pair<int32_t, std::pair<std::function<void(Json&)>, std::string>> pages[] = {
        {0,
         {[&](Json& s) { s["groups"]["meal"]["activity_energy"]["lunch"] = 2; },
          "meal lunch shown"}},
        {1,
         {[&](Json& s) { add(s["groups"]["steal"]["user_kiss_info"]["round_times"], 1); },
          "steals shown"}},
        {2, {[&](Json& s) { add(s["groups"]["login_days"]["day"], 1); }, "login days shown"}},
        {3, {[&](Json& s) { add(s["groups"]["climb"]["today_times"], 1); }, "climb today_times"}},
        {5,
         {[&](Json& s) { s["groups"]["turntable"]["user_can_free"] = 0; }, "turntable free draws"}},
        {6, {[&](Json& s) { add(s["groups"]["roller"]["money"], 100); }, "money roller cost"}},
    };
    for (const auto& [position, named] : pages) {
        openPage(position);
        play(600);
        // Wraps the single pair in a list of one, as expectNamed takes a list of cases.
        expectNamed("activity page " + std::to_string(position), {named});
    }
    tapHome();
    settle();
    tapSide(&game::ui::baseUI::MainSetting::onSendMsgClick);
    settle();
    // The first change needs at least one notice in tab 0. Its expected text starts at " read", so
    // whatever names the notice before that is not checked.
    expectNamed("the mail", {{[&](Json& s) { s["groups"]["mail"]["0"]["list"][0]["is_read"] = 1; },
                              " read: client 0, server 1"},
                             {[&](Json& s) { s["groups"]["mail"]["0"]["list"] = Json::array(); },
                              "mail tab 0 notices"}});
    tapHome();
    settle();
    tapSide(&game::ui::baseUI::MainSetting::clickGrudge);
    settle();
    // The new player has no friends, so the client's list is empty. One made-up record gives the
    // bracketed id list in the form idsOf builds, with the quotes compareText adds.
    expectNamed("the friends", {{[&](Json& s) {
                                     s["groups"]["friends"]["friends"]["friends_list"] =
                                         Json::array({{{"userid", "900001"}}});
                                 },
                                 "friends: client \"[]\", server \"[900001]\""}});
    tapHomeButton(&HomeScene::clickPracticeBtn);
    expectNamed("practice",
                {{[&](Json& s) { add(s["groups"]["practice"]["list"]["hp"]["level"], 1); },
                  "practice hp level"}});
    tapFooter(3);
    settle();
    play(600);
    // The second case sets a cooldown where the client shows no waiting time. 3600 is reported as
    // seconds from the server time passed in, so it reads "in 3600 s".
    expectNamed("the store",
                {{[&](Json& s) { add(s["groups"]["recruitment"]["1"]["free_times"], -1); },
                  "recruitment tier 1 free draws today"},
                 {[&](Json& s) { s["groups"]["recruitment"]["2"]["cooldown"] = 3600; },
                  "recruitment tier 2 next free draw: client none, server in 3600 s"}});
    // The gifts' tab brings the shop's lists in.
    auto* store = dynamic_cast<game::gameScene::store::StoreScene*>(
        game::gameScene::SceneController::gi()->scene("store"));
    // The cast gives null if the scene is missing or of another type, and the next line uses the
    // pointer.
    ASSERT_NE(store, nullptr);
    tapOn(store->recLab()->btns()[2].get());
    settle();
    // Removing one key from the server's three packs leaves 1102 and 1103, while the client still
    // lists all three.
    expectNamed("the store's gifts",
                {{[&](Json& s) { s["groups"]["packs"]["packItems"].erase("1101"); },
                  "packs offered: client \"[1101, 1102, 1103]\", server \"[1102, 1103]\""}});
}

// What the client showed between two comparisons: a tourney battle the client replayed as lost
// that the server booked as won is named, and so is gold spent beyond the price shown.
TEST_F(ServerStatePagesTest, TheLedgerNamesWhatTheClientShowedOtherwise) {
    using game::managers::DuplicateManager;
    using tools::server::TourneyRoutes;
    double now = 0;
    Json server = serverPlayerState(&now);
    ASSERT_TRUE(server.is_object());
    // Marks the starting point. What the client shows from here until settle is measured against
    // the change in the server's state.
    ledger.begin(server, now);
    // A battle of the server's, replayed as a tourney battle.
    bool answered = false;
    Json battle;
    // The request is answered later, so the callbacks set a flag that the wait below watches. The
    // failure callback sets it too, which ends the wait with battle still null.
    platform::make<game::net::ApiLoader>(false)->load(
        game::net::ApiLoader::BATTLE, {{"id", "1"}, {"copyId", "1"}},
        platform::Function([&](const platform::Value& data) {
            battle = platform::toJson(data);
            answered = true;
        }),
        platform::Function([&] { answered = true; }));
    waitFor([&] { return answered; });
    ASSERT_TRUE(game::gameScene::battle::BattleReply(battle).replayable());
    // The outcome isn't fixed in advance, so the scores and the expected text below are chosen
    // from it.
    const bool win = game::gameScene::battle::BattleReply(battle).hasWin;
    DuplicateManager::battleData = battle;
    // Nothing is played on screen. Setting the battle and its type by hand stands for the client
    // having shown a tourney battle.
    DuplicateManager::battleType = DuplicateManager::CAMP;
    server = serverPlayerState(&now);
    ASSERT_TRUE(server.is_object());
    // The server books the other outcome.
    server["stored"]["tourney"]["today"] = {
        {"battles", 1}, {"score", win ? TourneyRoutes::lossScore : TourneyRoutes::winScore}};
    auto lines = ledger.settle(server, now);
    // An assertion and not an expectation, because the next check reads the first line.
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(
        lines[0].find(win ? "client showed 1 won and 0 lost" : "client showed 0 won and 1 lost"),
        std::string::npos)
        << lines[0];
    // Booked as shown, nothing is named.
    DuplicateManager::battleData = Json();
    server = serverPlayerState(&now);
    ledger.begin(server, now);
    // The battle was cleared before begin and is put back after it, so it falls inside the new
    // interval. The type is still the one set above.
    DuplicateManager::battleData = battle;
    server["stored"]["tourney"]["today"] = {
        {"battles", 1}, {"score", win ? TourneyRoutes::winScore : TourneyRoutes::lossScore}};
    // One battle with the matching score on both sides must leave nothing to report, which shows
    // that the line above came from the outcome alone.
    EXPECT_EQ(ledger.settle(server, now), std::vector<std::string>{});

    // A strengthening whose gold went twice: the piece shows the level gained, the gold held
    // twice the price less.
    server = serverPlayerState(&now);
    ledger.begin(server, now);
    auto& pieces = game::managers::EquipmentManager::gi();
    ASSERT_FALSE(pieces.allEquipment.empty());
    // Held as a copy, so the id and price stay those from before the upgrade, though the reply
    // updates the manager's own record.
    const Json piece = pieces.allEquipment.begin().value();
    const int32_t id = game::tools::Record::intField(piece, "id");
    const int32_t price = game::tools::Record::intField(piece, "upgradePrice");
    answered = false;
    // The reply's record raises the piece's level on the client, and the callback then takes the
    // price off the gold. The settled line must come to twice the price: with a price of 50, it
    // would report 100 spent.
    platform::make<game::net::ApiLoader>(false)->load(
        game::net::ApiLoader::STRENEQUIPMENTS, {{"id", std::to_string(id)}},
        platform::Function([&](const platform::Value& data) {
            pieces.updataEquipData(platform::toJson(data)["equipment_info"]);
            game::managers::UserInfo::gi().coin -= price;
            answered = true;
        }),
        platform::Function([&] { answered = true; }));
    waitFor([&] { return answered; });
    server = serverPlayerState(&now);
    // The server's state is passed unaltered this time, so the reported line comes from the
    // client's gold.
    lines = ledger.settle(server, now);
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    // Compares the whole line, not a part of it. The piece belongs to a new player and starts at
    // level 1, so one strengthening takes it to 2.
    EXPECT_EQ(lines[0],
              "equipment " + std::to_string(id) + " strengthened from level 1 to 2: gold spent " +
                  std::to_string(2 * price) + ", the price shown " + std::to_string(price));
}

}  // namespace
}  // namespace game_test
