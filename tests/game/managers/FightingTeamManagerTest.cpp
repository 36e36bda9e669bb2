/*
 * Deck records are fed to the shared FightingTeamManager, and the tests check the places, the card
 * count and the line-up list that come out. A record names up to eight places, cardId1 to cardId8,
 * where 0 or a missing key means an empty place. The count covers the filled places, and deckArr
 * holds as many leading places as the count says. The same state answers position lookups, the
 * on-deck flag and the partner check, so a change of line-up must reach all of them.
 */
#include "game/managers/FightingTeamManager.h"

#include <gtest/gtest.h>

#include "game/GameStateFixture.h"
#include "game/managers/CardManager.h"
#include "game/model/CardVo.h"

namespace {

using game::Const;
using game::managers::FightingTeamManager;
using Json = platform::Json;
using Ids = std::vector<int32_t>;

class FightingTeamManagerTest : public game::testing::GameStateFixture {};

TEST_F(FightingTeamManagerTest, DeckRecordsTakenOver) {
    struct Case {
        const char* deck;
        int32_t cardNum;
        Ids deckArr;
    };
    // The cases run one after another on the same manager, so the later ones also show that places
    // left out of a record are emptied: the second drops 33 and the third leaves nothing. Ids sent
    // as text or as 22.0 are read as whole numbers.
    for (const Case& c : {
             Case{R"({"cardId1": 11, "cardId2": 22, "cardId3": 33, "cardId4": 0, "cardId5": 0,
                      "cardId6": 0, "cardId7": 0, "cardId8": 0})",
                  3,
                  {11, 22, 33}},
             Case{R"({"cardId1": "11", "cardId2": 22.0})", 2, {11, 22}},
             Case{R"({})", 0, {}},
         }) {
        auto& team = FightingTeamManager::gi();
        Const::userCards = {22, 99};
        team.setData(Json::parse(c.deck));
        EXPECT_EQ(team.cardNum, c.cardNum) << c.deck;
        EXPECT_EQ(team.deckArr, c.deckArr) << c.deck;
        // The line-up's cards join the picture pre-load's list, each once.
        Ids expected{22, 99};
        // Card 22 is in the list beforehand and must not be added again: the first case gives 22,
        // 99, 11, 33.
        for (int32_t id : c.deckArr)
            if (id != 22) expected.push_back(id);
        EXPECT_EQ(Const::userCards, expected) << c.deck;
    }
}

// A card taken out of the line-up comes back as 0 in the next deck record; it must leave the
// line-up, the on-deck flag, the partner checks and the next save.
TEST_F(FightingTeamManagerTest, PlacesSentAsZeroAreEmptied) {
    auto& team = FightingTeamManager::gi();
    team.setData(Json::parse(R"({"cardId1": 11, "cardId2": 22, "cardId3": 33})"));
    team.setData(Json::parse(R"({"cardId1": 11, "cardId2": 22, "cardId3": 0})"));
    EXPECT_EQ(team.cardId3, 0);
    EXPECT_EQ(team.cardNum, 2);
    EXPECT_EQ(team.deckArr, (Ids{11, 22}));
    EXPECT_EQ(team.getCardPosition(33), -1);
    // The card record is built after the deck was taken over, so its flag reflects the line-up
    // without 33.
    EXPECT_FALSE(game::model::CardVo(Json{{"cardId", 33}}).onDeck);
    EXPECT_FALSE(game::managers::CardManager::gi().checkCardsPartner(
        Json::parse(R"({"type": 1, "data": [33]})"), game::model::CardVo(Json::object())));

    // A gap keeps the places aligned with their indexes.
    team.setData(Json::parse(R"({"cardId1": 11, "cardId2": 0, "cardId3": 33})"));
    // Two places are filled, so deckArr is the first two places, 11 and 0. Card 33 lies beyond
    // that cut and is found in cardId3.
    EXPECT_EQ(team.cardNum, 2);
    EXPECT_EQ(team.deckArr, (Ids{11, 0}));
    EXPECT_EQ(team.cardId3, 33);
}

TEST_F(FightingTeamManagerTest, FormationIsTakenOverButNotCounted) {
    auto& team = FightingTeamManager::gi();
    // The formation id is not 0 either, yet it must not raise the count from 2 to 3.
    team.setData(Json::parse(R"({"formationId": 3, "cardId1": 11, "cardId2": 22})"));
    EXPECT_EQ(team.formationId, 3);
    EXPECT_EQ(team.cardNum, 2);
    EXPECT_EQ(team.deckArr, (Ids{11, 22}));
}

TEST_F(FightingTeamManagerTest, ChangeAndLookUp) {
    auto& team = FightingTeamManager::gi();
    team.setData(Json::parse(R"({"cardId1": 11, "cardId2": 22})"));
    // Positions start at 0, so position 1 is cardId2.
    team.changeCard(1, 44);
    EXPECT_EQ(team.cardId2, 44);
    EXPECT_EQ(team.getCardIdByPos(1), 44);
    EXPECT_EQ(team.getCardPosition(44), 1);
    EXPECT_EQ(team.getCardPosition(22), -1);
    // Position 2 was empty; filling it raises the count, and deckArr grows to three entries.
    team.changeCard(2, 55);
    EXPECT_EQ(team.deckArr, (Ids{11, 44, 55}));
    team.changeCard(8, 66);  // no ninth place
    team.changeCard(-1, 66);
    EXPECT_EQ(team.deckArr, (Ids{11, 44, 55}));
    // Position 7 is the last valid one and is still empty, so the write to position 8 did not land
    // there.
    EXPECT_EQ(team.getCardIdByPos(7), 0);
}

}  // namespace
