/*
 * Feeds damaged copies of valid replies to the climb's page, its battle hand-over and its ranking,
 * and checks that the texts stay readable. dashDamaged() makes the replies from a valid record, a
 * count and a seed, and dashRaw() searches the shown texts for leftovers. The replies go straight
 * to the handlers of one page that is not reset in between, so each meets the state left by those
 * before it. An exception that leaves a handler fails the test as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/activity/dash/DashFixture.h"
#include "platform/Trace.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::gameScene::activity::dash::DashBattlePan;

// The parsed damaged copies of a valid reply, then one whose members are deeply nested and a
// wide one.
std::vector<platform::Json> dashDamaged(const platform::Json& valid, int count, uint32_t seed) {
    std::vector<platform::Json> replies;
    for (const auto& text : testing_support::mutatedTexts(valid.dump(), count, seed)) {
        // The last argument turns parse exceptions off. A text that is no longer JSON comes back
        // as a discarded value and is skipped, so the result can hold fewer than count mutated
        // replies, plus the two built below.
        auto data = platform::Json::parse(text, nullptr, false);
        if (!data.is_discarded()) replies.push_back(std::move(data));
    }
    platform::Json nested = "deep";
    // Each round wraps the value in one more list, which ends at 60 levels. array() makes the
    // wrapping explicit, since plain braces around a single Json can be taken as a copy.
    for (int i = 0; i < 60; ++i) nested = platform::Json::array({nested});
    platform::Json huge = valid;
    // member refers into huge, so the assignment replaces the values in place. The keys stay valid
    // and lead the handlers to the deep lists.
    for (auto& [key, member] : huge.items()) member = nested;
    replies.push_back(huge);
    // The wide list has 3000 strings of 100 characters, about 300 kB. It stands under a key of the
    // reward, the ranking and the battle reply, so one record serves every caller, and phase 2
    // makes the page look at its reward.
    platform::Json wide = platform::Json::array();
    for (int i = 0; i < 3000; ++i) wide.push_back(std::string(100, 'x'));
    replies.push_back(platform::Json{{"reward_info", {{"reward_item", wide}}},
                                     {"person_5", wide},
                                     {"vsdata", wide},
                                     {"is_in_battle", 2}});
    return replies;
}

bool dashRaw(const std::string& text) {
    // {0} marks the first argument of a language text, so finding it means the text was shown
    // without its value.
    return text.find("{0}") != std::string::npos || text.find("undefined") != std::string::npos;
}

class DashMutationTest : public DashFixture {};

// A phase, star count or stage of another type keeps the one held.
TEST_F(DashMutationTest, WrongTypedCountsKeepTheClimbHeld) {
    auto* pan = openClimb("climbwrongtypes");
    ASSERT_NE(pan, nullptr);
    // The held values are chosen to expose a conversion: true read as 1 would change phase 0, and
    // null read as 0 would change the 2 stars or stage 4.
    pan->onResult(value(Json{{"is_in_battle", 0}, {"last_max_star", 2}}));
    auto* battle = pan->dashBattle();
    battle->setData(Json{{"current_stage", 4}});
    platform::TraceCapture quiet;
    for (const Json& other :
         {Json(nullptr), Json(true), Json("x"), Json::array(), Json::object()}) {
        pan->onResult(value(Json{{"is_in_battle", other}, {"last_max_star", other}}));
        EXPECT_EQ(pan->battlePlan(), 0) << other.dump();
        EXPECT_EQ(pan->lastStar(), 2) << other.dump();
        battle->setData(Json{{"current_stage", other}});
        EXPECT_EQ(battle->currStage(), 4) << other.dump();
    }
}

TEST_F(DashMutationTest, DamagedInfoBattleAndRankingRepliesLeaveThePanelsWorded) {
    auto* pan = openClimb("climbmutations");
    ASSERT_NE(pan, nullptr);

    // The records cover the page's views: zero the start page, climbing() the rivals, this one the
    // reward panel and the next the buff offer.
    Json reward = climbing();
    reward["reward_info"] = Json{
        {"start_stage", 1},
        {"end_stage", 5},
        {"pass_five_stage_get_stars", 4},
        {"today_ex_star", -2},
        {"reward_introduce", "x"},
        {"reward_item", {{{"item_id", "money"}, {"num", 10}}, {{"item_id", 1027}, {"num", 1}}}}};
    Json offer = climbing();
    offer["buff_info"] =
        Json{{"type", {"hp", "atk", "def"}}, {"prop_buff", {{"hp_rate", 5}, {"hp_star_cost", 3}}}};
    const Json zero{{"is_in_battle", 0},   {"total_times", 2},     {"today_times", 1},
                    {"today_top_star", 3}, {"today_top_stage", 4}, {"today_rank_guess", "20+"},
                    {"last_max_star", 2},  {"is_have_buff", 0},    {"buff_rate", 5}};
    // The seeds are fixed, 1 to 4 for the four records, so that a failing run can be repeated.
    uint32_t seed = 1;
    for (const Json& valid : {zero, climbing(), reward, offer}) {
        for (const Json& reply : dashDamaged(valid, 1500, seed++)) {
            pan->onResult(value(reply));
            // The reply to a buff choice has its own handler, which also switches the page's
            // views, so it gets the same damage.
            pan->onAddResult(value(reply));
            EXPECT_FALSE(dashRaw(pan->dashBattle()->stageTf()->text()));
            EXPECT_FALSE(dashRaw(pan->battleAward()->infoTf4()->text()));
            EXPECT_FALSE(dashRaw(pan->addtion()->topInfo1()->text()));
            // The line can be null, so its text is read only when it is there.
            if (pan->bottom()->infoTf3()) {
                EXPECT_FALSE(dashRaw(pan->bottom()->infoTf3()->text()));
            }
        }
    }

    // The battle reply: whatever it holds, the hand-over has exactly its two keys.
    const Json battle{
        {"vsdata", {{"result", 1}, {"star", 2}, {"record", Json::array()}}},
        {"blood_war_result",
         {{"battle_star", 2}, {"star_rate", 3}, {"buff_stage_num", 2}, {"reward_stage_num", 1}}}};
    for (const Json& reply : dashDamaged(battle, 3000, 99)) {
        // battleReply() is static and takes just the reply, so this part needs no fight and no
        // open battle.
        const Json handed = DashBattlePan::battleReply(reply);
        EXPECT_EQ(handed.size(), 2u);
    }

    // The ranking: tabs before and after damaged replies.
    Json ranking = Json::object();
    for (const char* key : {"person_5", "person_6", "person_7", "person_8"})
        ranking[key] = Json::array({Json{{"name", "A"}, {"stage", 3}, {"stars", 9}, {"level", 7}},
                                    Json{{"name", "B"}, {"stage", 2}, {"stars", 4}, {"level", 5}}});
    DashRankPan* rank = DashRankPan::gi();
    settle();
    for (const Json& reply : dashDamaged(ranking, 2000, 7)) {
        rank->onResult(value(reply));
        // Going down from 3 leaves tab 0 selected, so from the second reply on each one arrives
        // with that tab open.
        for (int tab = 3; tab >= 0; --tab) {
            rank->btnGroup()->defaultSelectBtn(tab);
            // Rows are read up to itemLen() and not up to the pool's size, since pooled rows
            // beyond it do not belong to the current list.
            for (int32_t i = 0; i < rank->itemLen(); ++i)
                EXPECT_FALSE(dashRaw(rank->rowContent(size_t(i))->textTf()->text()));
        }
    }
}

}  // namespace
}  // namespace game_test
