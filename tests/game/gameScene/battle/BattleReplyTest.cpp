#include <gtest/gtest.h>

#include "game/Global.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/ManagerFixture.h"
#include "game/managers/StandIns.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"

namespace game_test {
namespace {

using game::gameScene::battle::BattleReply;
using game::managers::ActivityManager;
using game::managers::CardManager;
using game::managers::ItemManager;
using game::managers::StandIns;
using Json = platform::Json;

// The result is the number 1 and the star count the text "2", so reading this reply also covers
// loosely typed fields. It carries both a target name and a rivalName, which lets the tests see
// which one is preferred.
Json reply() {
    return Json::parse(R"({
        "battle": {"result": 1, "star": "2", "record": {
            "vigor": {"attack": 900, "defense": 750},
            "unit_init": {"attack": [{"cardId": 2010, "hp": 500, "will": 80, "rarity": 2,
                                      "skill": [], "index": 0}],
                          "defense": [{"cardId": 2020, "hp": 300, "will": 60, "rarity": 1,
                                       "skill": [3001], "index": 0}]},
            "actions": [[1], [0, ["attack", 0, 0], [0, 300]]],
            "dead": {}}},
        "target": {"name": "关卡1"}, "rivalName": "someone else",
        "add_exp": 15, "add_coin": 180, "coin": 60, "cardExp": 45,
        "award": {"type": "equipment", "num": 3, "info": {"id": 9, "eqTypeId": 1101}},
        "block": {"type": 2, "item_id": 17, "num": 2},
        "deck_info": [{"cid": 1, "cardId": 2010, "level": 2, "exp": 5}]})");
}

// Starts with no items and one card at level 1, so that what book() changes can be read off
// held(), level() and booked.
class BattleReplyTest : public game_testing::ManagerFixture {
protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        ItemManager::gi().initAllItems(Json::object());
        CardManager::gi().refreshUserCards(
            Json::parse(R"([{"cid": 1, "cardId": 2010, "level": 1, "exp": 0}])"));
        StandIns::addEquipInfo = [this](const Json& e) {
            booked.push_back("equipment " + e.dump());
        };
        StandIns::addSkillInfo = [this](const Json& s) { booked.push_back("skill " + s.dump()); };
    }
    void TearDown() override { ManagerFixture::TearDown(); }
    // An item without an entry counts as 0, so a test can ask before anything was booked.
    static int32_t held(int32_t item) {
        auto vo = ItemManager::gi().getAItemVo(item);
        return vo ? vo->num : 0;
    }
    static int32_t level() { return CardManager::gi().allCard()[0]["level"].get<int32_t>(); }

    std::vector<std::string> booked;
};

TEST_F(BattleReplyTest, AWonReplyReadsAsTheSceneShowsIt) {
    const BattleReply r(reply());
    ASSERT_TRUE(r.replayable()) << r.refusal();
    EXPECT_TRUE(r.hasWin);
    EXPECT_EQ(r.starNum, 2);
    EXPECT_EQ(r.rivalName, "关卡1") << "the target's name wins over rivalName";
    EXPECT_EQ(r.rivalForce, 750);
    // Matches the single [1] marker among the record's actions.
    EXPECT_EQ(r.hasRound, 1);
    EXPECT_EQ(r.hasExp, 15);
    EXPECT_EQ(r.hasCoin, 180);
    EXPECT_TRUE(r.firstThr);
    EXPECT_EQ(r.cardExp, 45);
    EXPECT_EQ(r.selfUnits().size(), 1u);
    EXPECT_EQ(r.rivalUnits()[0]["cardId"], 2020);

    r.book();
    // The award says num 3, yet only its info object is handed on, and only once.
    EXPECT_EQ(booked, std::vector<std::string>{"equipment {\"id\":9,\"eqTypeId\":1101}"})
        << "the award is booked as one piece";
    EXPECT_EQ(held(17), 2);
    // deck_info carries the card at level 2, which replaces the level 1 from SetUp.
    EXPECT_EQ(level(), 2);
}

// Fragments of a card come with the reply: booked with it (a card of the game, a positive
// count), whether the gifts popup is shown or not.
TEST_F(BattleReplyTest, CardFragmentsAreBookedWithTheReply) {
    game::tools::Config::gi().cards = Json::parse(R"({"2020": {"id": 2020, "rarity": "C"}})");
    // The counts add up from row to row: 4, then 4 + 2 = 6 with the id given as text. Zero, a
    // negative count and card 77, which the config does not know, leave it at 6.
    const struct {
        const char* block;
        int32_t booked;
    } cases[] = {
        {R"({"type": 3, "item_id": 2020, "num": 4})", 4},
        {R"({"type": 3, "item_id": "2020", "num": 2})", 6},
        {R"({"type": 3, "item_id": 2020, "num": 0})", 6},
        {R"({"type": 3, "item_id": 2020, "num": -3})", 6},
        {R"({"type": 3, "item_id": 77, "num": 5})", 6},
    };
    game::Global::refreshCards = false;
    for (const auto& c : cases) {
        Json won = reply();
        won["block"] = Json::parse(c.block);
        BattleReply(won).book();
        const Json* entry = nullptr;
        for (const Json& e : CardManager::gi().cardShadowData)
            if (game::tools::Record::intField(e, "cardId") == 2020) entry = &e;
        ASSERT_NE(entry, nullptr) << c.block;
        EXPECT_EQ(game::tools::Record::intField(*entry, "amount"), c.booked) << c.block;
    }
    EXPECT_TRUE(game::Global::refreshCards);
    for (const Json& e : CardManager::gi().cardShadowData)
        EXPECT_NE(game::tools::Record::intField(e, "cardId"), 77);
    // The config and the flag are global, so they are put back for the tests that follow.
    game::tools::Config::gi().cards = nullptr;
    game::Global::refreshCards = false;
}

TEST_F(BattleReplyTest, AbsentKeysGiveZerosAndALostBattleKeepsTheCards) {
    Json lost = reply();
    lost["battle"]["result"] = false;
    lost["battle"]["star"] = 0;
    for (const char* key : {"target", "add_exp", "add_coin", "award", "cardExp"}) lost.erase(key);
    // For this type the item_id and the blockType become the two keys of chapterData, and num the
    // count stored there.
    lost["block"] = Json::parse(R"({"type": 1, "item_id": 3001, "blockType": 2, "num": 1})");
    lost["cardAddExp"] = 7;
    const BattleReply r(lost);
    ASSERT_TRUE(r.replayable()) << r.refusal();
    EXPECT_FALSE(r.hasWin);
    EXPECT_EQ(r.rivalName, "someone else");
    EXPECT_EQ(r.hasExp, 0);
    EXPECT_EQ(r.hasCoin, 0);
    EXPECT_FALSE(r.firstThr);
    EXPECT_EQ(r.cardExp, 7) << "cardAddExp is shown instead of cardExp";
    EXPECT_TRUE(r.award.is_null());
    r.book();
    EXPECT_TRUE(booked.empty());
    EXPECT_EQ(level(), 1) << "a lost battle changes no card";
    EXPECT_EQ(ActivityManager::chapterData["3001"]["2"], 1) << "the chapter piece is booked";

    Json plain = reply();
    plain.erase("target");
    plain.erase("rivalName");
    plain["block"] = nullptr;
    EXPECT_EQ(BattleReply(plain).rivalName, std::nullopt);
    // Only texts are names: a target's name of another kind gives way to "rivalName".
    Json odd = reply();
    odd["target"]["name"] = Json::parse(R"({"html": "<b>x</b>"})");
    EXPECT_EQ(BattleReply(odd).rivalName, "someone else");
    // With the target's name already unusable, a number here leaves no name at all instead of
    // being turned into text.
    odd["rivalName"] = 42;
    EXPECT_EQ(BattleReply(odd).rivalName, std::nullopt);
    EXPECT_TRUE(BattleReply(plain).gifts.is_null());
}

TEST_F(BattleReplyTest, AReplyThatCannotBeReplayedIsRefusedAndBooksNothing) {
    // Each row puts one damaged value into a fresh valid reply: a wrong type, an empty side, nine
    // fighters, a fighter that is no object, or an action list that is empty or does not begin
    // with a round marker.
    const std::vector<std::pair<const char*, Json>> edits{
        {"/battle", nullptr},
        {"/battle/record", Json::array()},
        {"/battle/record/unit_init", "x"},
        {"/battle/record/unit_init/attack", Json::array()},
        {"/battle/record/unit_init/defense",
         Json::parse(R"([{}, {}, {}, {}, {}, {}, {}, {}, {}])")},
        {"/battle/record/unit_init/defense", Json::parse("[{}, 3]")},
        {"/battle/record/unit_init/attack", Json::object()},
        {"/battle/record/actions", Json::array()},
        {"/battle/record/actions", Json::parse(R"([[0, ["attack", 0, 0], [0, 1]], [1]])")},
        {"/battle/record/actions", Json::object()},
    };
    for (const auto& [path, value] : edits) {
        Json bad = reply();
        bad[Json::json_pointer(path)] = value;
        const BattleReply r(bad);
        EXPECT_FALSE(r.replayable()) << path << " " << value.dump();
        EXPECT_FALSE(r.refusal().empty());
        // Called although the reply is refused; the checks after the loop see that items, card and
        // list are as SetUp left them.
        r.book();
    }
    EXPECT_FALSE(BattleReply(Json("text")).replayable());
    EXPECT_FALSE(BattleReply(Json::object()).replayable());
    EXPECT_TRUE(booked.empty());
    EXPECT_EQ(held(17), 0);
    EXPECT_EQ(level(), 1);
    // Eight fighters a side are fine.
    Json eight = reply();
    eight["battle"]["record"]["unit_init"]["defense"] =
        Json::parse(R"([{}, {}, {}, {}, {}, {}, {}, {}])");
    EXPECT_TRUE(BattleReply(eight).replayable());
}

}  // namespace
}  // namespace game_test
