/*
 * Hands one written-out login reply to Gameinitialization::setLoginData and checks what it leaves
 * in the shared state: the preload lists in Const, and fields of UserInfo and CardManager. The
 * reply mixes repeated, textual, fractional and out-of-range ids to show which of them reach the
 * lists.
 */
#include <gtest/gtest.h>

#include "game/Const.h"
#include "game/GameStateFixture.h"
#include "game/managers/CardManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/Gameinitialization.h"

namespace game_test {
namespace {

using game::Const;
using platform::Json;

class GameinitializationTest : public game::testing::GameStateFixture {
protected:
    void TearDown() override { GameStateFixture::TearDown(); }
};

TEST_F(GameinitializationTest, ThePreloadListsHoldEveryOwnedThingOnceAsIntegers) {
    // A value other than the expected 0, so that the check below proves setLoginData wrote the
    // field.
    game::managers::UserInfo::gi().recover_energy_time = 9;
    Const::userCards = {777};  // a previous login's list is replaced
    platform::make<game::net::Gameinitialization>()->setLoginData(Json::parse(R"({
        "user_info": {"myCardId": "1002", "name": "Ann"},
        "user_can_buy_power_times": 3,
        "deck_info": {"cardId1": 1002, "cardId2": 1005},
        "user_cards": [{"cid": 1, "cardId": 1002, "skillId": 3001},
                       {"cid": 2, "cardId": 1005, "skillId": 3001},
                       {"cid": 3, "cardId": 1009, "skillId": 0},
                       {"cid": 4, "cardId": "../x", "skillId": 3002.5},
                       {"cid": 5, "cardId": "1010", "skillId": "3003"}],
        "equipments_list": {"1": {"eqTypeId": 2001, "belonging": 1},
                            "2": {"eqTypeId": 2002, "belonging": 0},
                            "3": {"eqTypeId": 2001, "belonging": 0},
                            "4": {"eqTypeId": -1e30}},
        "skills_list": [{"skillId": 3004, "belonging": 0}, {"skillId": 3001, "belonging": 2}]
    })"));
    // The text "1010" counts as a number, while "../x" is dropped.
    EXPECT_EQ(Const::userCards, (std::vector<int32_t>{1002, 1005, 1009, 1010}));
    // Type 2001 is owned twice and listed once; -1e30 does not fit an int32_t and is left out.
    EXPECT_EQ(Const::userEquips, (std::vector<int32_t>{2001, 2002}));
    // Skills come from the cards and from skills_list: 3001 occurs in both and stays single,
    // "3003" is converted, and 0 and 3002.5 are skipped.
    EXPECT_EQ(Const::userSkills, (std::vector<int32_t>{3001, 3003, 3004}));
    auto& user = game::managers::UserInfo::gi();
    EXPECT_EQ(user.recover_energy_time, 0);
    EXPECT_EQ(user.recover_power_time, 3);
    EXPECT_EQ(game::managers::CardManager::gi().mainCardId, 1002);
}

}  // namespace
}  // namespace game_test
