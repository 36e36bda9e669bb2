/*
 * Feeds the result screens and the booking of rewards with damaged replies. One test replaces a
 * part of a valid reply with mutated or odd values and shows the screen and both popups with it;
 * it passes if nothing crashes and no popup stays open. The other gives single members a wrong
 * type and compares what the client holds after booking with what a reply without the part would
 * leave. Both start from the same JSON text, so an edit there changes what both of them cover.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/HeldState.h"
#include "game/gameScene/activity/dash/DashBattleResult.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "game/gameScene/battle/result/DupBattleResult.h"
#include "game/gameScene/battle/result/ResultFixture.h"
#include "platform/Trace.h"
#include "support/MutatedTexts.h"
#include "support/WrongTypedMembers.h"

namespace game_test {
namespace {

using game::gameScene::battle::result::BattleAward;
using game::gameScene::battle::result::BattleGifts;
using game::gameScene::battle::result::BattleResult;
using platform::Json;

// A reply as the local server sends a won story battle, with an award, a chapter piece, the
// record's fallen cards and a climb's result beside them.
const char* const kResultMutationReply = R"({
  "battle": {"result": true, "star": 2, "record": {
    "vigor": {"attack": 120, "defense": 90},
    "unit_init": {"attack": [{"cardId": 11, "hp": 50, "will": 5, "rarity": 3, "skill": [], "index": 0}],
                  "defense": [{"cardId": 12, "hp": 40, "will": 4, "rarity": 2, "skill": [], "index": 0}]},
    "actions": [[1], [0, ["attack", 0, 0], [0, 40]]],
    "dead": {"12": 1, "13": 3}}},
  "target": {"name": "Ridge"}, "add_exp": 12, "cardExp": 30, "cardAddExp": 31, "coin": 100,
  "add_coin": 300,
  "award": {"type": "equipment", "num": 1, "info": {"eqTypeId": 30, "id": 7}},
  "block": {"type": 1, "item_id": 7, "num": 1, "blockType": 2},
  "bloodwar_result": {"battle_star": 2, "star_rate": 3, "buff_stage_num": 5,
                      "reward_stage_num": "10"}})";

class ResultMutationTest : public ResultFixture {
protected:
    void SetUp() override {
        ResultFixture::SetUp();
        // One screen serves the whole test. showWith refills it each time, so it also has to cope
        // with what the previous reply left in it.
        screen = platform::make<BattleResult>();
    }
    void TearDown() override {
        // showWith destroys its own popups, so one is still open here only if a test was cut
        // short. The popups and the screen go before the base fixture cleans up.
        if (auto* open = BattleAward::current()) open->destory(true);
        if (auto* open = BattleGifts::current()) open->destory(true);
        screen = nullptr;
        ResultFixture::TearDown();
    }
    // Shows every screen and popup that reads the reply with `part` in place of the member at
    // `path`.
    void showWith(const std::vector<std::string>& path, const Json& part, int round) {
        Json reply = Json::parse(kResultMutationReply);
        Json* at = &reply;
        // Stops one key early so that the last key can be assigned: for battle, record, dead the
        // pointer ends on record, and dead is replaced. The path must hold at least one key.
        for (size_t i = 0; i + 1 < path.size(); ++i) at = &(*at)[path[i]];
        (*at)[path.back()] = part;
        // The round number varies the case. Round 3 gives type 3 with both flags false, round 4
        // gives type 1 with both flags true, and the pattern repeats after 12 rounds.
        battle(reply, round % 2 ? 3 : 1);
        screen->setData(2, 12, 300, 2, round % 3 != 0, round % 4 == 0);
        auto* award = BattleAward::gi();
        // A damaged block is shown in the award popup too, with the block flag set. For the other
        // paths that popup gets the award, which is damaged only when the path is award itself.
        award->setAwadData(path.back() == "block" ? reply["block"] : reply["award"],
                           path.back() == "block");
        award->addPopUp();
        award->destory(true);
        auto* gifts = BattleGifts::gi();
        gifts->addPopUp();
        gifts->setGiftData(reply["block"]);
        gifts->destory(true);
    }

    platform::Ref<BattleResult> screen;
};

TEST_F(ResultMutationTest, DamagedPartsOfARecordedReplyFillTheScreensWithoutACrash) {
    const Json valid = Json::parse(kResultMutationReply);
    const std::vector<std::vector<std::string>> paths = {
        {"award"}, {"block"}, {"battle", "record", "dead"}, {"bloodwar_result"}};
    // The fixed seed goes up by one for each path, so the four parts use 52, 53, 54 and 55.
    uint32_t seed = 52;
    int shown = 0, round = 0;
    for (const auto& path : paths) {
        SCOPED_TRACE(path.back());
        const Json* part = &valid;
        for (const auto& key : path) part = &(*part)[key];
        for (const auto& text : testing_support::mutatedTexts(part->dump(), 1500, seed++)) {
            // With exceptions turned off, text that is not valid JSON gives a discarded value
            // instead of a throw; such texts are skipped and not counted in shown.
            const Json damaged = Json::parse(text, nullptr, false);
            if (damaged.is_discarded()) continue;
            showWith(path, damaged, ++round);
            ++shown;
        }
        // Huge and deeply nested values, and values of every other kind.
        Json nested = Json::array();
        // Each turn wraps the array of the turn before and puts an object beside it, which makes
        // the value 60 levels deeper.
        for (int i = 0; i < 60; ++i) nested = Json::array({nested, Json{{"type", 1}}});
        Json wide = Json::object();
        for (int i = 0; i < 5000; ++i) wide[std::to_string(i)] = i;
        // The number 1e300 fits no integer type and -2147483649 is one below the smallest 32-bit
        // integer, so both test how numbers are narrowed.
        for (const Json& odd : {nested, wide, Json(std::string(100000, '7')), Json(1e300),
                                Json(-2147483649.0), Json(nullptr), Json(true), Json::array()})
            showWith(path, odd, ++round);
    }
    EXPECT_GT(shown, 500) << "a good share of the damaged texts still parse";
    EXPECT_EQ(BattleAward::current(), nullptr);
    EXPECT_EQ(BattleGifts::current(), nullptr);
    // Disposing of the screen is tested as well, after it has been through the damaged replies.
    screen->dispose();
}

// An award or a chapter piece with a member of another type is not booked: the reply books
// what it books without that award or piece.
TEST_F(ResultMutationTest, WrongTypedMembersOfTheRewardsAreNotBooked) {
    const Json valid = Json::parse(kResultMutationReply);
    testing_support::MemberKinds kinds;
    kinds.whole = {"/battle", "/award/info", "/bloodwar_result", "/target"};
    kinds.texts = {"/award/type"};
    kinds.unread = {"/award/num"};
    // The held state is reset first, so the result depends on this reply alone and two calls can
    // be compared.
    auto book = [](const Json& reply) {
        game::testing::resetHeldState();
        game::gameScene::battle::BattleReply(reply).book();
        return game::testing::heldState();
    };
    platform::TraceCapture quiet;
    for (const auto& [where, reply, lacking] : testing_support::wrongTypedMembers(valid, kinds)) {
        // For a path inside award or block, such as /block/num, the expected state comes from the
        // valid reply with that whole part erased. For other paths, such as /coin, it comes from
        // the lacking reply supplied with the case. The slash after the part's name keeps /award
        // itself out of the first group.
        Json without = valid;
        for (const char* part : {"award", "block"})
            if (where.rfind(std::string("/") + part + "/", 0) == 0) without.erase(part);
        if (where.rfind("/award/", 0) != 0 && where.rfind("/block/", 0) != 0) without = lacking;
        EXPECT_EQ(book(reply), book(without)) << where;
    }
}

}  // namespace
}  // namespace game_test
