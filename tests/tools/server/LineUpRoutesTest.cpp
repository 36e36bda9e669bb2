/*
 * Tests the two saves behind the line-up screens: the deck, which orders the cards, and the slots,
 * which put skills and equipment on one card. A save is judged by its reply and again by a fresh
 * login, which returns the player's cards, pieces and skills. The slot tests follow a piece as it
 * moves between cards, since the same fact is held in several places: the card's slot, the piece's
 * "belonging" and the card's copies of the worn skill and equipment values. expectMirrors checks
 * those copies against their sources.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

// A new player has three cards in the line-up (cid 1 the leader), weapon 1, armour 2 and skill 1
// in store; wearLeaderWeapon puts the weapon on the leader.
class LineUpRoutesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("lineup", "lineup");
        const Json data = login();
        // Kept in the order of "user_cards", so card(0) is the leader with cid 1 and card(1) has
        // cid 2. The deck is saved by cardId, the slots by cid.
        for (const auto& card : data["user_cards"])
            cardIds.push_back(card["cardId"].get<int64_t>());
        ASSERT_EQ(cardIds.size(), 5u);  // with the two spare cards
    }

    Json login() { return post("user", "login", body("", id))["data"]; }
    Json save(const std::string& controller, const std::string& pairs) {
        return post(controller, "save", body(pairs, id));
    }
    std::string card(size_t i) const { return std::to_string(cardIds[i]); }
    // Applies a change to the stored state with the server stopped. The inner scope closes the
    // database before the server opens it again, and the player's account then signs in anew.
    void edit(const std::function<void(Json&)>& change) {
        stopServer();
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            auto state = *players.player(std::stoll(id));
            change(state);
            players.savePlayer(std::stoll(id), state);
        }
        startServer();
        signIn("lineup");
    }
    // A slot save sends all five slots, and 0 empties one, so this also clears the leader's other
    // slots.
    void wearLeaderWeapon() {
        ASSERT_EQ(save("card", "&cid=1&bskill1=0&bskill2=0&weapon=1&armor=0&adorn=0")["errno"], 0);
    }

    std::string id;
    std::vector<int64_t> cardIds;
};

TEST_F(LineUpRoutesTest, SavingTheLineUp) {
    const Json reply = save("deck", "&card1=" + card(2) + "&card2=" + card(0));
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    const Json& deck = reply["data"]["deck_info"];
    EXPECT_EQ(deck["cardId1"], cardIds[2]);
    EXPECT_EQ(deck["cardId2"], cardIds[0]);
    // Places that were not sent are 0, up to the eighth and last.
    EXPECT_EQ(deck["cardId3"], 0);
    EXPECT_EQ(deck["cardId8"], 0);
    ASSERT_EQ(reply["data"]["cards"].size(), 2u);
    EXPECT_EQ(reply["data"]["cards"][0]["cardId"], cardIds[2]);
    EXPECT_TRUE(reply["data"]["cards"][0].contains("cid"));
    EXPECT_EQ(login()["deck_info"], deck);

    // A place left out closes up.
    ASSERT_EQ(save("deck", "&card1=" + card(1) + "&card3=" + card(0))["errno"], 0);
    // Card 0 was sent for place 3 with place 2 missing, and moves up to place 2.
    EXPECT_EQ(login()["deck_info"]["cardId2"], cardIds[0]);
}

// The places open with the level (baseConfig "addCardLv"): 3 at level 1, 4 from level 5.
TEST_F(LineUpRoutesTest, TheLineUpHoldsNoMoreCardsThanTheLevelOpens) {
    // One card more than level 1 allows, and exactly what level 5 allows.
    const std::string four =
        "&card1=" + card(0) + "&card2=" + card(1) + "&card3=" + card(2) + "&card4=" + card(3);
    const Json before = login()["deck_info"];
    const Json refused = save("deck", four);
    EXPECT_EQ(refused["errno"], -1);
    // The text names the limit in force, so the same message with 3 or 4 shows which rule refused
    // the save.
    EXPECT_EQ(refused["error"], "阵容最多3人");
    EXPECT_EQ(login()["deck_info"], before);
    ASSERT_EQ(
        save("deck", "&card1=" + card(0) + "&card2=" + card(3) + "&card3=" + card(4))["errno"], 0);
    edit([](Json& state) { state["user_info"]["level"] = 5; });
    const Json saved = save("deck", four);
    ASSERT_EQ(saved["errno"], 0) << saved.dump();
    EXPECT_EQ(saved["data"]["cards"].size(), 4u);
    EXPECT_EQ(save("deck", four + "&card5=" + card(4))["error"], "阵容最多4人");
    // A line-up stored longer than the level opens keeps its length, as the screens keep it,
    // and does not grow.
    edit([](Json& state) { state["user_info"]["level"] = 1; });
    // Four cards are already stored from level 5, so four are accepted at level 1 while a fifth is
    // not.
    EXPECT_EQ(save("deck", four)["errno"], 0);
    EXPECT_EQ(save("deck", four + "&card5=" + card(4))["error"], "阵容最多4人");
    // Saving a single card gives the longer length up: the stored line-up no longer exceeds the
    // limit, and four cards are refused at 3 again.
    ASSERT_EQ(save("deck", "&card1=" + card(0))["errno"], 0);
    EXPECT_EQ(save("deck", "&card1=" + card(0) + "&card2=" + card(1) + "&card3=" + card(2) +
                               "&card4=" + card(3))["error"],
              "阵容最多3人");
}

TEST_F(LineUpRoutesTest, RefusedLineUpsChangeNothing) {
    const Json before = login()["deck_info"];
    // In turn: no card at all, a card the player does not have, the same card twice, an id that is
    // not a number, a ninth place, and a line-up whose one place is empty.
    for (const std::string& pairs : std::vector<std::string>{
             "", "&card1=999999", "&card1=" + card(0) + "&card2=" + card(0), "&card1=abc",
             "&card1=" + card(0) + "&card9=" + card(1), "&card1=0"}) {
        const Json reply = save("deck", pairs);
        EXPECT_EQ(reply["errno"], -1) << pairs;
    }
    EXPECT_EQ(login()["deck_info"], before);
}

TEST_F(LineUpRoutesTest, SlotSaveMovesAPieceAndReportsTheCardThatLostIt) {
    wearLeaderWeapon();
    // Card 2 takes the leader's weapon, the stored armour and the skill.
    const Json reply = save("card", "&cid=2&bskill1=1&bskill2=0&weapon=1&armor=2&adorn=0");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    const Json& card = reply["data"]["card_info"];
    EXPECT_EQ(card["cid"], 2);
    EXPECT_EQ(card["weapon"], 1);
    EXPECT_EQ(card["armor"], 2);
    EXPECT_EQ(card["BSkillId1"], 1);
    EXPECT_GT(card["weaponTypeId"].get<int>(), 0);
    // "wareoff" lists the cards that lost something to this save, keyed by cid; here the leader
    // gave up the weapon.
    ASSERT_TRUE(reply["data"].contains("wareoff"));
    EXPECT_EQ(reply["data"]["wareoff"]["1"]["weapon"], 0);

    const Json data = login();
    // The piece's side of the move: "belonging" holds the wearer's cid, and 0 when the piece is in
    // store. Equipment is looked up by id, skills by position.
    EXPECT_EQ(data["equipments_list"]["1"]["belonging"], 2);
    EXPECT_EQ(data["equipments_list"]["2"]["belonging"], 2);
    EXPECT_EQ(data["skills_list"][0]["belonging"], 2);
    EXPECT_EQ(data["user_cards"][0]["weapon"], 0);

    // Taking the skill off frees it; nothing was taken from another card.
    const Json off = save("card", "&cid=2&bskill1=0&bskill2=0&weapon=1&armor=2&adorn=0");
    ASSERT_EQ(off["errno"], 0);
    EXPECT_FALSE(off["data"].contains("wareoff"));
    EXPECT_EQ(login()["skills_list"][0]["belonging"], 0);
}

// The card's copies of what it wears: the slot skills' template, level and worth and the pieces'
// worth, 0 for an empty slot.
void expectMirrors(const Json& card, const Json& data) {
    // The pointers refer into data and stay null when a slot is 0 or its skill is not found, in
    // which case the copies are expected to be 0.
    const Json* skills[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k)
        for (const auto& skill : data["skills_list"])
            if (skill["id"] == card[k == 0 ? "BSkillId1" : "BSkillId2"]) skills[k] = &skill;
    for (int k = 0; k < 2; ++k) {
        // The copies are numbered one above their slot: BSkillId1 goes with skillId2, BSkillId2
        // with skillId3.
        const std::string n = std::to_string(k + 2);
        SCOPED_TRACE("skill slot " + n);
        EXPECT_EQ(card["skillId" + n], skills[k] ? (*skills[k])["skillId"] : Json(0));
        EXPECT_EQ(card["skillLevel" + n], skills[k] ? (*skills[k])["level"] : Json(0));
        EXPECT_EQ(card["skillMoney" + n], skills[k] ? (*skills[k])["money"] : Json(0));
    }
    for (const char* slot : {"weapon", "armor", "adorn"}) {
        SCOPED_TRACE(slot);
        // An empty slot becomes the key "0", which no piece has, so its worth is expected to be 0.
        const std::string id = std::to_string(card[slot].get<int64_t>());
        const Json& pieces = data["equipments_list"];
        EXPECT_EQ(card[std::string(slot) + "Money"],
                  pieces.contains(id) ? pieces[id]["money"] : Json(0));
    }
}

TEST_F(LineUpRoutesTest, SlotSavesKeepTheCardsMirrorsAlsoAfterARestart) {
    Json data = login();
    // New cards wear nothing.
    for (const auto& card : data["user_cards"]) {
        EXPECT_EQ(card["skillId2"], 0);
        EXPECT_EQ(card["weapon"], 0);
        expectMirrors(card, data);
    }
    wearLeaderWeapon();
    data = login();
    // Shows that the weapon has a worth at all; otherwise comparing the copies could succeed as 0
    // against 0.
    EXPECT_GT(data["user_cards"][0]["weaponMoney"].get<int64_t>(), 0);

    // The skill goes into the second slot this time, so its copies are skillId3, skillLevel3 and
    // skillMoney3.
    const Json reply = save("card", "&cid=2&bskill1=0&bskill2=1&weapon=1&armor=2&adorn=0");
    ASSERT_EQ(reply["errno"], 0) << reply.dump();
    data = login();
    const Json& card = reply["data"]["card_info"];
    EXPECT_GT(card["skillId3"].get<int64_t>(), 0);
    EXPECT_GT(card["armorMoney"].get<int64_t>(), 0);
    // The reply's card is held against a login made after the save, so both the answer and the
    // stored pieces must agree.
    expectMirrors(card, data);
    expectMirrors(reply["data"]["wareoff"]["1"], data);
    EXPECT_EQ(reply["data"]["wareoff"]["1"]["weaponMoney"], 0);

    stopServer();
    startServer();
    data = login();
    // card still refers into the reply from before the restart, so this compares that answer with
    // what was read back from storage.
    EXPECT_EQ(data["user_cards"][1], card);
    for (const auto& stored : data["user_cards"]) expectMirrors(stored, data);

    // Taking everything off empties the mirrors.
    ASSERT_EQ(save("card", "&cid=2&bskill1=0&bskill2=0&weapon=0&armor=0&adorn=0")["errno"], 0);
    data = login();
    expectMirrors(data["user_cards"][1], data);
    EXPECT_EQ(data["user_cards"][1]["skillMoney3"], 0);
    EXPECT_EQ(data["user_cards"][1]["armorMoney"], 0);
}

TEST_F(LineUpRoutesTest, RefusedSlotSavesChangeNothing) {
    const Json before = login();
    // One fault per line: an unknown card, a weapon in the armour slot, a skill not owned, one
    // skill in both slots, a piece not owned, and a negative id.
    for (const char* pairs : {"&cid=99&bskill1=0&bskill2=0&weapon=0&armor=0&adorn=0",
                              "&cid=2&bskill1=0&bskill2=0&weapon=0&armor=1&adorn=0",
                              "&cid=2&bskill1=7&bskill2=0&weapon=0&armor=0&adorn=0",
                              "&cid=2&bskill1=1&bskill2=1&weapon=0&armor=0&adorn=0",
                              "&cid=2&bskill1=0&bskill2=0&weapon=55&armor=0&adorn=0",
                              "&cid=2&bskill1=-1&bskill2=0&weapon=0&armor=0&adorn=0"}) {
        EXPECT_EQ(save("card", pairs)["errno"], -1) << pairs;
    }
    const Json after = login();
    EXPECT_EQ(after["user_cards"], before["user_cards"]);
    EXPECT_EQ(after["equipments_list"], before["equipments_list"]);
}

}  // namespace
}  // namespace tools_testing
