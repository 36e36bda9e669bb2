/*
 * Takes new players through the tutorial over the test server, one checkpoint at a time, and
 * checks what is served, recorded, repeated and refused; the battle rule behind the tutorial's
 * fights is then tested without a server. The fixture has a helper for each checkpoint from 2 to
 * 7, and they must be called in that order. Values pass from one to the next: the recruited card
 * goes into the line-up, and the weapon won in the second fight is worn and then strengthened.
 * Progress and belongings are read back through a new login, so the checks see what the server
 * holds and not just what a reply said.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerFixture.h"
#include "tools/server/BattleResolver.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/GuideRoutes.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

using tools::server::BattleFighter;
using tools::server::BattleResolver;
using tools::server::ConfigFiles;
using tools::server::GuideRoutes;
using tools::server::PlayerStore;

// A new player going through the tutorial's checkpoints as the client sends them: each
// request carries "step", the checkpoint.
class GuideRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("novice", "novice");
    }
    // Asks the server again on every call, so a value kept from an earlier login is a snapshot
    // that later steps do not change.
    Json login() { return post("user", "login", body("", id))["data"]; }
    // The step is added after the given pairs, so a test that needs a missing or malformed step
    // has to post directly.
    Json guide(const char* method, int step, const std::string& pairs = "") {
        return post("guide", method, body(pairs + "&step=" + std::to_string(step), id));
    }
    // The last checkpoint served: 0 for a new player, then 2 to 7. It is not a rising count to the
    // end, because a finished tutorial is stored as 1.
    int64_t stored() { return login()["user_info"]["guide"].get<int64_t>(); }
    // The key must be present: operator[] on a const object does not add a missing one.
    static int64_t num(const Json& object, const char* key) { return object[key].get<int64_t>(); }

    // Checkpoint 2: the tutorial presses the row after the current mission (mission 2).
    Json firstFight() { return guide("duplicateStart", 2, "&id=2&copyId=1"); }
    Json recruit() { return guide("cardRecruit", 3, "&type=1"); }
    // Checkpoint 4: the line-up with the recruited card in place 4.
    Json saveDeck(int64_t recruited) {
        const Json deck = login()["deck_info"];
        // The request carries the whole line-up, so places 1 to 3 are sent back as the server has
        // them and only place 4 is new.
        std::string pairs;
        for (int place = 1; place <= 3; ++place)
            pairs += "&card" + std::to_string(place) + "=" +
                     std::to_string(num(deck, ("cardId" + std::to_string(place)).c_str()));
        return guide("deckSave", 4, pairs + "&card4=" + std::to_string(recruited));
    }
    // After the first fight mission 2 is the current one, so the row after it is 3.
    Json secondFight() { return guide("duplicateStart", 5, "&id=3&copyId=1"); }
    // Checkpoint 6: the second line-up card wears the weapon.
    Json saveCard(int64_t weapon) {
        // The line-up names cards by cardId but cardSave wants the cid, so the second card's cid
        // is looked up among the owned cards. It stays 0 if no card matches.
        const Json data = login();
        const int64_t second = num(data["deck_info"], "cardId2");
        int64_t cid = 0;
        for (const Json& card : data["user_cards"])
            if (num(card, "cardId") == second) cid = num(card, "cid");
        return guide("cardSave", 6,
                     "&cid=" + std::to_string(cid) + "&bskill1=0&bskill2=0&weapon=" +
                         std::to_string(weapon) + "&armor=0&adorn=0");
    }
    Json upLevel(int64_t weapon) {
        return guide("equipmentUpLevel", 7, "&id=" + std::to_string(weapon));
    }

    std::string id;
};

TEST_F(GuideRoutesTest, TheCheckpointsInOrderAreServedAndRecorded) {
    const Json start = login();
    ASSERT_EQ(num(start["user_info"], "guide"), 0);
    // The starting money is compared again after the recruit, which shows that neither the first
    // fight nor the draw changed it.
    const int64_t silver = num(start["user_info"], "money");
    const int64_t gold = num(start["user_info"], "coin");

    Json reply = firstFight();
    // ASSERT rather than EXPECT, since each later checkpoint is refused unless this one was
    // recorded.
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    EXPECT_EQ(reply["data"]["battle"]["result"], true);
    EXPECT_EQ(stored(), 2);
    // The fight was the current mission's: mission 1 is won, mission 2 is current.
    const Json stages = post("duplicate", "getData", body("", id))["data"]["duplicateList"];
    EXPECT_GE(num(stages["1"]["missions"][0], "star"), 1);
    EXPECT_EQ(num(stages["1"]["missions"][1], "star"), 0);

    reply = recruit();
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    const Json card = reply["data"]["card_info"];
    EXPECT_EQ(reply["data"]["cost_money"], 0);
    EXPECT_EQ(reply["data"]["new_cards"][0]["type"], "card");
    // The drawn card is reported twice, in card_info and in new_cards, and both must name the same
    // one.
    EXPECT_EQ(reply["data"]["new_cards"][0]["cardId"], card["cardId"]);
    const int64_t recruited = num(card, "cardId");
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(num(login()["user_info"], "money"), silver);

    reply = saveDeck(recruited);
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    EXPECT_EQ(num(login()["deck_info"], "cardId4"), recruited);
    EXPECT_EQ(stored(), 4);

    reply = secondFight();
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    EXPECT_EQ(reply["data"]["battle"]["result"], true);
    const Json award = reply["data"]["award"];
    ASSERT_EQ(award["type"], "equipment") << reply["data"].dump();
    EXPECT_EQ(award["info"]["type"], 1);
    // This is the id of the equipment piece itself, which the next two checkpoints send as the
    // weapon to wear and to strengthen.
    const int64_t weapon = num(award["info"], "id");
    EXPECT_EQ(stored(), 5);

    reply = saveCard(weapon);
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    EXPECT_EQ(stored(), 6);

    // Read again right before the strengthening, so that the comparison measures the cost of this
    // step alone.
    const int64_t goldBefore = num(login()["user_info"], "coin");
    reply = upLevel(weapon);
    ASSERT_EQ(reply["errno"], 0) << reply["error"];
    EXPECT_EQ(reply["data"]["equipment_info"]["level"], 2);
    // The award already announced the next value as nextImprove, and level 2 must bring exactly
    // that.
    EXPECT_EQ(reply["data"]["equipment_info"]["improve"], award["info"]["nextImprove"]);
    EXPECT_EQ(num(reply["data"]["user_info"], "coin"), goldBefore);
    EXPECT_EQ(stored(), 7);
    // The card wearing it shows the level, as the tutorial's resume reads it.
    const Json data = login();
    const int64_t second = num(data["deck_info"], "cardId2");
    for (const Json& c : data["user_cards"]) {
        // The weapon was put on the second line-up card at checkpoint 6, so its new level must
        // also show in that card's own weaponLevel.
        if (num(c, "cardId") == second) {
            EXPECT_EQ(num(c, "weaponLevel"), 2);
        }
    }
    EXPECT_GT(gold, 0);

    // The end: every tutorial route is refused from now on.
    ASSERT_EQ(post("user", "guide", body("", id))["errno"], 0);
    EXPECT_EQ(stored(), 1);
    // The three requests are sent while the list is being built, before the first check runs. The
    // strengthening is the last checkpoint served, yet it is refused too: the end of the tutorial
    // overrides the repeat of a recorded answer.
    for (const Json& after : {upLevel(weapon), firstFight(), recruit()}) {
        EXPECT_EQ(after["errno"], -1);
        EXPECT_EQ(after["error"], refusalText(Refusal::tutorialOver));
    }
}

TEST_F(GuideRoutesTest, ACheckpointOutOfOrderOrOfAnotherRouteIsRefusedAndChangesNothing) {
    const Json before = login();
    struct Case {
        const char* method;
        std::string pairs;
    };
    const std::vector<Case> cases{
        {"cardRecruit", "&type=1&step=3"},             // ahead of the next checkpoint
        {"duplicateStart", "&id=2&copyId=1&step=5"},   // the route's other checkpoint
        {"deckSave", "&card1=2040&step=3"},            // a step of another route
        {"duplicateStart", "&id=2&copyId=1"},          // no step
        {"duplicateStart", "&id=2&copyId=1&step=x2"},  // no number
        {"equipmentUpLevel", "&id=1&step=7"}};
    // Posted without the guide helper, which would add a step of its own to the pairs.
    for (const Case& c : cases) {
        const Json reply = post("guide", c.method, body(c.pairs, id));
        EXPECT_EQ(reply["errno"], -1) << c.method << c.pairs;
        EXPECT_FALSE(reply["error"].get<std::string>().empty());
    }
    EXPECT_EQ(login(), before);
    // A refusal by the ordinary route's checks records nothing either.
    EXPECT_EQ(guide("duplicateStart", 2, "&id=999999&copyId=1")["errno"], -1);
    // The step was the right one but the mission was not. The checkpoint is not used up, so the
    // proper request succeeds next.
    EXPECT_EQ(stored(), 0);
    ASSERT_EQ(firstFight()["errno"], 0);
    // Behind the stored checkpoint.
    ASSERT_EQ(recruit()["errno"], 0);
    // The stored checkpoint is 3 by now. Only the latest one is answered again, so step 2 is
    // refused although it was served before.
    EXPECT_EQ(firstFight()["errno"], -1);
}

TEST_F(GuideRoutesTest, TheLastCheckpointAnsweredAgainGrantsNothingTwice) {
    const Json fight = firstFight();
    ASSERT_EQ(fight["errno"], 0);
    const Json afterFight = login();
    const Json again = firstFight();
    ASSERT_EQ(again["errno"], 0) << again["error"];
    // The same battle comes back, and the player's info and cards stay as the first answer left
    // them, so a client that lost the reply can repeat the request.
    EXPECT_EQ(again["data"]["battle"], fight["data"]["battle"]);
    EXPECT_EQ(login()["user_info"], afterFight["user_info"]);
    EXPECT_EQ(login()["user_cards"], afterFight["user_cards"]);

    const Json draw = recruit();
    ASSERT_EQ(draw["errno"], 0);
    const size_t owned = login()["user_cards"].size();
    const Json redraw = recruit();
    ASSERT_EQ(redraw["errno"], 0);
    EXPECT_EQ(redraw["data"]["card_info"], draw["data"]["card_info"]);
    EXPECT_EQ(login()["user_cards"].size(), owned);
}

TEST_F(GuideRoutesTest, TheProgressAndTheRecordedReplyAreKeptAcrossARestart) {
    ASSERT_EQ(firstFight()["errno"], 0);
    const Json draw = recruit();
    ASSERT_EQ(draw["errno"], 0);
    const int64_t recruited = num(draw["data"]["card_info"], "cardId");
    stopServer();
    startServer();
    signIn("novice");
    EXPECT_EQ(stored(), 3);
    // Step 3 equals the stored checkpoint, so this is a repeat. The same card after the restart
    // shows that the recorded reply is kept in the store and not just in memory.
    const Json redraw = recruit();
    ASSERT_EQ(redraw["errno"], 0);
    EXPECT_EQ(redraw["data"]["card_info"], draw["data"]["card_info"]);
    // And the tutorial goes on from there.
    const Json deck = saveDeck(recruited);
    EXPECT_EQ(deck["errno"], 0) << deck["error"];
    EXPECT_EQ(stored(), 4);
}

TEST_F(GuideRoutesTest, TheResumedStrengtheningIsAnsweredAgainWithoutASecondLevel) {
    ASSERT_EQ(firstFight()["errno"], 0);
    const Json draw = recruit();
    ASSERT_EQ(saveDeck(num(draw["data"]["card_info"], "cardId"))["errno"], 0);
    const Json fight = secondFight();
    ASSERT_EQ(fight["errno"], 0);
    const int64_t weapon = num(fight["data"]["award"]["info"], "id");
    ASSERT_EQ(saveCard(weapon)["errno"], 0);
    ASSERT_EQ(upLevel(weapon)["errno"], 0);
    const Json before = login();
    // A tutorial resumed at checkpoint 7 strengthens again at its step 20.
    const Json again = upLevel(weapon);
    ASSERT_EQ(again["errno"], 0) << again["error"];
    // Still 2: a second strengthening would have made it 3.
    EXPECT_EQ(again["data"]["equipment_info"]["level"], 2);
    EXPECT_EQ(login()["equipments_list"], before["equipments_list"]);
    EXPECT_EQ(login()["user_info"]["coin"], before["user_info"]["coin"]);
}

TEST_F(GuideRoutesTest, TheDrawIsABCardOfTheCampNotOwnedTheSameForTheSamePlayer) {
    ASSERT_EQ(firstFight()["errno"], 0);
    const Json before = login();
    const Json reply = recruit();
    ASSERT_EQ(reply["errno"], 0);
    const int64_t cardId = num(reply["data"]["card_info"], "cardId");
    // The cards are those owned before the draw, so the drawn one must be missing among them.
    for (const Json& c : before["user_cards"]) EXPECT_NE(num(c, "cardId"), cardId);
    const ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    const Json& row = config.table("cards")[std::to_string(cardId)];
    EXPECT_EQ(row["rarity"], 3);  // B
    EXPECT_EQ(row["camp"], before["user_info"]["camp"]);
    // The same seed and player draw the same card; once it is owned, another.
    stopServer();
    // The state is read from the database file once the server has stopped. It is held by value,
    // so it outlives the temporary store, and the change below does not reach the file.
    Json state = *PlayerStore(_folder.path() / "data" / "players.sqlite").player(std::stoll(id));
    const int64_t other = GuideRoutes::recruitCardId(config, 7, state);
    EXPECT_NE(other, cardId);
    EXPECT_GT(other, 0);
    // The drawn card was added last. Taking it out restores the ownership from before the draw,
    // and the function must then pick the server's card again.
    state["user_cards"].erase(state["user_cards"].size() - 1);
    EXPECT_EQ(GuideRoutes::recruitCardId(config, 7, state), cardId);
}

TEST_F(GuideRoutesTest, TheStartingWeaponWaitsInStoreUntilTheTutorialEnds) {
    Json data = login();
    EXPECT_EQ(data["equipments_list"]["1"]["belonging"], 0);
    for (const Json& c : data["user_cards"]) EXPECT_EQ(c["weapon"], 0);
    // The tutorial can be ended from checkpoint 0, without any of its steps having been played.
    ASSERT_EQ(post("user", "guide", body("", id))["errno"], 0);
    data = login();
    const Json& leader = data["user_cards"][0];
    ASSERT_EQ(leader["cardId"], data["user_info"]["myCardId"]);
    EXPECT_EQ(leader["weapon"], 1);
    EXPECT_EQ(leader["weaponLevel"], 1);
    EXPECT_EQ(leader["weaponTypeId"], data["equipments_list"]["1"]["eqTypeId"]);
    // The link is kept on both sides and must agree: the card's weapon holds the equipment id 1,
    // and that equipment's belonging holds the card's cid.
    EXPECT_EQ(data["equipments_list"]["1"]["belonging"], leader["cid"]);
}

// The tutorial's fights drop nothing of the ordinary (no step of it closes such a popup): the
// first nothing, the second the weapon its next steps show, for player after player.
TEST_F(GuideRoutesTest, TutorialFightsDropOnlyTheWeaponTheTutorialShows) {
    for (int n = 0; n < 12; ++n) {
        // Replacing id points all the helpers at the new player; the counter keeps the names
        // distinct.
        id = newPlayer("drops" + std::to_string(n), "d" + std::to_string(n));
        const Json first = firstFight();
        ASSERT_EQ(first["errno"], 0) << first.dump();
        // The key itself must be absent; an empty block or award would fail as well.
        EXPECT_FALSE(first["data"].contains("block")) << first["data"].dump();
        EXPECT_FALSE(first["data"].contains("award")) << first["data"].dump();
        ASSERT_EQ(recruit()["errno"], 0);
        const Json cards = login()["user_cards"];
        // Relies on the recruited card being the last in user_cards.
        ASSERT_EQ(saveDeck(num(cards.back(), "cardId"))["errno"], 0);
        const Json second = secondFight();
        ASSERT_EQ(second["errno"], 0) << second.dump();
        EXPECT_FALSE(second["data"].contains("block")) << second["data"].dump();
        EXPECT_EQ(second["data"]["award"]["type"], "equipment");
    }
}

// The resolver's tutorial rule: whatever the sides, the player's side wins, and by round 2, so
// no finale's sums can show the rival ahead: a side of more than twice the player's fighters
// sends only that many.
TEST(GuideBattleTest, ATutorialFightIsWonAgainstAStrongerSide) {
    const BattleFighter weak{1, 50, 5, 5, 5, 1, {}};
    const BattleFighter strong{2, 5000, 900, 900, 900, 4, {}};
    // Against three attackers these are a smaller side, an equal one, and one of more than twice
    // their number.
    for (size_t rivals : {size_t{1}, size_t{3}, size_t{8}}) {
        const std::vector<BattleFighter> attack(3, weak);
        const std::vector<BattleFighter> defense(rivals, strong);
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            // The control: with the same sides and seed the normal rule loses, so the win below
            // comes from the tutorial rule and not from luck.
            const auto normal = BattleResolver::resolve(attack, defense, seed);
            EXPECT_FALSE(normal.win);
            const auto tutorial =
                BattleResolver::resolve(attack, defense, seed, BattleResolver::Rule::tutorial);
            EXPECT_TRUE(tutorial.win) << rivals << " rivals, seed " << seed;
            EXPECT_EQ(tutorial.star, 3);
            EXPECT_FALSE(tutorial.battle["record"].contains("dead"));
            // Each comparison adds 0 or 1, so this counts the actions that are exactly [1]. The
            // limit of two goes with a win by round 2.
            size_t markers = 0;
            for (const auto& action : tutorial.battle["record"]["actions"])
                markers += action == nlohmann::ordered_json::array({1});
            EXPECT_LE(markers, 2u) << rivals << " rivals, seed " << seed;
            // Twice the three attackers is 6, so 8 rivals are cut to 6, while 1 and 3 stay as they
            // are.
            EXPECT_EQ(tutorial.battle["record"]["unit_init"]["defense"].size(),
                      std::min<size_t>(rivals, 6));
        }
    }
}

}  // namespace
}  // namespace tools_testing
