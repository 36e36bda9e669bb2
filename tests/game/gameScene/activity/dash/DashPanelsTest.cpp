/*
 * Checks what the climb's page, its panels and its ranking window show for hand-made records. The
 * first test walks through the phases, the second fills the bar, the rows, the reward and the
 * offer in turn, and the third opens, switches and closes the ranking. Records go straight to the
 * handlers through value(), while settle() stands where a real request has to be answered. The
 * page lives through a whole test, so many checks rest on what an earlier reply left behind and
 * their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/activity/dash/DashFixture.h"
#include "game/managers/ItemManager.h"
#include "game/model/ItemVo.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"

namespace game_test {
namespace {

using game::gameScene::activity::dash::DashActivityPan;
using game::gameScene::activity::dash::DashAddtionPan;
using game::gameScene::activity::dash::DashBattleAward;
using game::gameScene::activity::dash::DashBattlePan;
using game::gameScene::activity::dash::DashBottomInfo;

class DashPanelsTest : public DashFixture {};

// Which of the page's views show: start page, rival choice, buff offer, reward panel, rank
// button.
std::string shownViews(DashActivityPan* pan) {
    // One letter for each view in a fixed order, with a dash for a hidden one, so a single
    // comparison covers all five. F---K is the start page with the rank button.
    std::string views;
    views += pan->firstPan()->visible() ? "F" : "-";
    views += pan->dashBattle()->visible() ? "B" : "-";
    views += pan->addtion()->visible() ? "A" : "-";
    views += pan->battleAward()->visible() ? "R" : "-";
    views += pan->rankBtn()->visible() ? "K" : "-";
    return views;
}

TEST_F(DashPanelsTest, ThePageShowsThePhaseTheServerReports) {
    auto* pan = openClimb("phases");
    ASSERT_NE(pan, nullptr) << "the wiring builds the climb for type 4";
    EXPECT_EQ(asked("/bloodwar/get_bloodwar_info"), 1u);
    EXPECT_EQ(shownViews(pan), "F---K");
    // The arguments are the climbs used and the climbs left. A new player has 0 and 2, and the
    // later record with 1 of 2 used gives 1 and 1.
    EXPECT_EQ(pan->firstPan()->infoItem()->textTf()->text(),
              activity("dashtimelast", {platform::Value(0), platform::Value(2)}));
    EXPECT_TRUE(pan->firstPan()->spr1()->visible());
    EXPECT_TRUE(pan->bottom()->enSpr()->visible());
    // The page already has its answer, so sendURL() sends nothing. The reloads at the end of this
    // test do raise the count.
    pan->sendURL();
    settle();
    EXPECT_EQ(asked("/bloodwar/get_bloodwar_info"), 1u) << "answered once, asked once";

    // Phase 1, the opening buff due or not.
    Json one{{"is_in_battle", 1}, {"is_have_buff", 1}, {"last_max_star", 23}, {"buff_rate", 7}};
    // Within phase 1 is_have_buff decides whether the start page shows at all. The rate goes into
    // the text with a percent sign, and last_max_star fills the line above it.
    pan->onResult(value(one));
    EXPECT_EQ(shownViews(pan), "F----");
    EXPECT_TRUE(pan->firstPan()->spr2()->visible());
    EXPECT_FALSE(pan->firstPan()->spr1()->visible());
    EXPECT_EQ(pan->firstPan()->addInfo()->text(), activity("dashaddinfo", {platform::Value(23)}));
    EXPECT_EQ(pan->firstPan()->addItem()->textTf()->text(), activity("dashaddtion") + "7%");
    one["is_have_buff"] = 0;
    pan->onResult(value(one));
    EXPECT_EQ(shownViews(pan), "----K") << "only the rank button and the bar";

    // Phase 2: a reward before an offer before the rivals.
    Json two = climbing();
    // The record holds an offer and a reward together, so the order of precedence shows as they
    // are taken away: first the reward panel, then the offer, then the rivals, with battleType()
    // going 3, 2, 1.
    two["buff_info"] = Json{{"type", {"hp", "atk", "def"}},
                            {"prop_buff",
                             {{"hp_rate", 10},
                              {"hp_star_cost", 4},
                              {"atk_rate", 5},
                              {"atk_star_cost", 3},
                              {"def_rate", 15},
                              {"def_star_cost", 9}}}};
    two["reward_info"] = Json{{"start_stage", 1},
                              {"end_stage", 5},
                              {"pass_five_stage_get_stars", 6},
                              {"today_ex_star", 2},
                              {"reward_introduce", "第1-5关闯关奖励"},
                              {"reward_item",
                               {{{"item_id", "money"}, {"num", 9000}},
                                {{"item_id", 1027}, {"num", 1}},
                                {{"item_id", 1028}, {"num", 1}}}}};
    pan->onResult(value(two));
    EXPECT_EQ(shownViews(pan), "---R-");
    EXPECT_EQ(pan->battleType(), 3);
    settle();
    expectLayoutOk(pan, "the climb's reward stage");
    EXPECT_FALSE(pan->bottom()->addInfo()->visible());
    EXPECT_FALSE(pan->bottom()->stageInfo()->visible());
    two.erase("reward_info");
    pan->onResult(value(two));
    EXPECT_EQ(shownViews(pan), "--A-K");
    EXPECT_EQ(pan->battleType(), 2);
    expectLayoutOk(pan, "the climb's buff offer");
    // With the stage line hidden, the buff line is placed at 20.
    EXPECT_EQ(pan->bottom()->addInfo()->y(), 20);
    EXPECT_FALSE(pan->bottom()->stageInfo()->visible());
    // Naming the kinds is not yet an offer. Without prop_buff the page falls through to the
    // rivals.
    two["buff_info"] = Json{{"type", {"hp", "atk", "def"}}};
    pan->onResult(value(two));
    EXPECT_EQ(shownViews(pan), "-B--K");
    EXPECT_EQ(pan->battleType(), 1);
    EXPECT_EQ(pan->bottom()->hpItem()->textTf()->text(), "5%");
    EXPECT_EQ(pan->bottom()->atkItem()->textTf()->text(), "0%");
    // These are the day's best stage and stars, 6 and 12, and not the climb's own stage 4 or its 9
    // stars.
    EXPECT_EQ(pan->bottom()->binfoTf2()->text(), "6");
    EXPECT_EQ(pan->bottom()->binfoTf3()->text(), "12");
    expectLayoutOk(pan, "the climb's rival choice");

    // A reply without a phase keeps the last; a phase out of range shows nothing but the button.
    Json plain = climbing();
    plain.erase("is_in_battle");
    pan->onResult(value(plain));
    EXPECT_EQ(pan->battlePlan(), 2);
    EXPECT_EQ(shownViews(pan), "-B--K");
    // A valid number replaces the held phase even when no view belongs to it, unlike the missing
    // phase above.
    plain["is_in_battle"] = 7;
    pan->onResult(value(plain));
    EXPECT_EQ(shownViews(pan), "----K");

    // After a buff choice phases 0 and 1 still come from the information reply.
    Json zero{{"is_in_battle", 0},   {"total_times", 2},     {"today_times", 1},
              {"today_top_star", 3}, {"today_top_stage", 4}, {"today_rank_guess", "12+"}};
    pan->onResult(value(zero));
    // This reply switches the views but must not replace the information record, which the start
    // page needs again below.
    pan->onAddResult(value(climbing()));
    EXPECT_EQ(shownViews(pan), "-B--K");
    EXPECT_EQ(pan->result()["today_times"], 1);
    // The start reply carries nothing but a phase, so the times, stage 4 and 3 stars must come
    // from the record kept before the buff choice. climbing() would have given 6 and 12.
    pan->onEnterResult(value(Json{{"is_in_battle", 0}}));
    EXPECT_EQ(pan->firstPan()->infoItem()->textTf()->text(),
              activity("dashtimelast", {platform::Value(1), platform::Value(1)}));
    // The guess was 12+, but a place with a plus gets this fixed text. A plain place such as 7 is
    // shown as it is.
    EXPECT_EQ(pan->bottom()->infoTf3()->text(), "20名以外") << "a place past the ranking's 20";
    EXPECT_EQ(pan->bottom()->infoTf1()->text(), "4");
    EXPECT_EQ(pan->bottom()->infoTf2()->text(), "3");

    // A start reply of a climb under way reloads the information; a collect reloads too.
    const size_t before = asked("/bloodwar/get_bloodwar_info");
    pan->onEnterResult(value(Json{{"is_in_battle", 2}}));
    settle();
    EXPECT_EQ(asked("/bloodwar/get_bloodwar_info"), before + 1);
    pan->receiveCallBack(42);
    settle();
    EXPECT_EQ(asked("/bloodwar/get_bloodwar_info"), before + 2);
}

TEST_F(DashPanelsTest, TheBarTheRowsTheRewardAndTheOfferShowTheirRecords) {
    auto* pan = openClimb("panels");
    ASSERT_NE(pan, nullptr);

    // The bar: rank texts, lines by type, values only updated.
    DashBottomInfo* bar = pan->bottom();
    bar->addLogin(3, 4, std::string("7"));
    EXPECT_EQ(bar->infoTf3()->text(), "7");
    // An absent rank clears the 7 of the call before and does not keep it.
    bar->addLogin(3, 4, std::nullopt);
    EXPECT_EQ(bar->infoTf3()->text(), "") << "no rank text leaves the line empty";
    // The last argument is the type that picks the lines. 9 is not a known one, so this first call
    // leaves both lines showing.
    bar->addBattleBottom(Json{{"hp_rate", 0}}, 2, 5, 9);
    EXPECT_TRUE(bar->addInfo()->visible()) << "both lines on the first call";
    EXPECT_TRUE(bar->stageInfo()->visible());
    EXPECT_FALSE(bar->enSpr()->visible());
    EXPECT_EQ(bar->hpItem()->textTf()->text(), "0%");
    EXPECT_EQ(bar->defItem()->textTf()->text(), "") << "a missing rate leaves its item empty";
    // Type 2 hides the stage line and moves the other to 20, and null rates are accepted. The next
    // call has the unknown type again: it updates the stage from 2 to 3 but leaves the lines as
    // type 2 set them.
    bar->addBattleBottom(nullptr, 2, 5, 2);
    bar->addBattleBottom(Json{{"hp_rate", 5}}, 3, 6, 9);
    EXPECT_FALSE(bar->stageInfo()->visible()) << "an unknown type keeps the lines";
    EXPECT_EQ(bar->addInfo()->y(), 20);
    EXPECT_EQ(bar->binfoTf2()->text(), "3");

    // The rows: the first enemy's head, thirteen spaces, a rival without cards has no head.
    DashBattlePan* rivals = pan->dashBattle();
    // Rows follow the order of offers(): dead_battle, power_battle, battle. The last gets no cards
    // and the middle one a card that is not in the table, which are two ways to a row without a
    // head.
    Json data = climbing();
    data["battle"]["enemy"] = Json::array();
    data["power_battle"]["enemy"] = Json::array({Json{{"cardId", 99999}}});
    rivals->setData(data);
    EXPECT_EQ(rivals->rowHead(0)->cardId(), 1001);
    EXPECT_TRUE(rivals->rowHead(0)->visible());
    EXPECT_FALSE(rivals->rowHead(1)->visible()) << "a card outside the cards table";
    EXPECT_FALSE(rivals->rowHead(2)->visible());
    // The numbers are my_group_num 3 and emy_group_num 4 - 0 = 4 of the first offer. The star rate
    // of the last row is 3 - 2 = 1.
    EXPECT_EQ(rivals->rowNumbers(0)->textTf()->text(), "3" + std::string(13, ' ') + "4");
    EXPECT_EQ(rivals->rowStars(2)->textTf()->text(), activity("dashstarb") + "1");
    EXPECT_EQ(rivals->stageTf()->text(), activity("dashstage", {platform::Value(4)}));
    data.erase("current_stage");
    rivals->setData(data);
    EXPECT_EQ(rivals->currStage(), 4) << "kept without a stage";
    // The two keys are renamed, vsdata to battle and blood_war_result to bloodwar_result, and the
    // extra x is dropped. The result panel looks for its values under bloodwar_result.
    const Json reply = DashBattlePan::battleReply(
        Json{{"vsdata", {{"result", 1}}}, {"blood_war_result", {{"battle_star", 2}}}, {"x", 1}});
    EXPECT_EQ(reply,
              (Json{{"battle", {{"result", 1}}}, {"bloodwar_result", {{"battle_star", 2}}}}));
    // Battle types count from 1 while rows count from 0, so type 3 is the kind in row 2. Type 0
    // has no name.
    EXPECT_STREQ(DashBattlePan::battleTypeName(3), "battle");
    EXPECT_STREQ(DashBattlePan::battleTypeName(0), "");

    // The reward panel: extra stars, four slots of six, currencies listed but not booked.
    DashBattleAward* award = pan->battleAward();
    // The sign of the extra stars picks the text. 2 is shown as it is, while 0 and -3 take the
    // other text with the stars minus the extra: 12 - 0 = 12 and 12 + 3 = 15.
    const std::string overs[] = {activity("dashoverstar", {platform::Value(2)}),
                                 activity("dashnooverstar", {platform::Value(12)}),
                                 activity("dashnooverstar", {platform::Value(15)})};
    const int extras[] = {2, 0, -3};
    for (int k = 0; k < 3; ++k) {
        award->setData(Json{{"pass_five_stage_get_stars", 12},
                            {"today_ex_star", extras[k]},
                            {"reward_item", Json::array()}});
        EXPECT_EQ(award->infoTf4()->text(), overs[k]) << extras[k];
    }
    // The records so far had an empty reward list, which gives the button this text. With items to
    // collect it changes below.
    EXPECT_EQ(award->receiveBtn()->text(), activity("dashcont"));
    // Six entries for four slots: two currencies given by name, 1027 once as a number and once as
    // text, and 1028 twice.
    Json six = Json::array(
        {Json{{"item_id", "coin"}, {"num", 1500}}, Json{{"item_id", "money"}, {"num", 3000}},
         Json{{"item_id", 1027}, {"num", 2}}, Json{{"item_id", 1028}, {"num", 1}},
         Json{{"item_id", "1027"}, {"num", 1}}, Json{{"item_id", 1028}, {"num", 3}}});
    award->setData(Json{{"start_stage", 6},
                        {"end_stage", 10},
                        {"pass_five_stage_get_stars", 7},
                        {"today_ex_star", 1},
                        {"reward_introduce", "text"},
                        {"reward_item", six}});
    EXPECT_EQ(award->receiveBtn()->text(), game::tools::Lang::gi().getBtn("receiveaward"));
    EXPECT_EQ(award->infoTf3()->text(), "6-10" + activity("dashgst") + "7");
    EXPECT_EQ(award->msgTf()->text(), "text");
    for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(award->slot(k)->visible()) << k;
    EXPECT_EQ(award->slotNum(0)->text(), "1500");
    // Currencies named in the reply are turned into item ids, coin into 1031 and money into 1030.
    EXPECT_EQ(award->itids()[0]["item_id"], 1031);
    EXPECT_EQ(award->itids()[1]["item_id"], 1030);
    auto& items = game::managers::ItemManager::gi();
    auto held = [&items](int32_t id) {
        auto vo = items.getAItemVo(id);
        // An item the player does not hold has no record, which counts as 0.
        return vo ? vo->num : 0;
    };
    // Read before collecting, because the account may already hold some. Repeated entries add up:
    // 2 + 1 = 3 of item 1027, with the text id counted too, and 1 + 3 = 4 of item 1028.
    const int32_t had1027 = held(1027), had1028 = held(1028), had1031 = held(1031);
    award->onResult();
    EXPECT_EQ(held(1027), had1027 + 3);
    EXPECT_EQ(held(1028), had1028 + 4);
    EXPECT_EQ(held(1031), had1031) << "the currencies come with the common part";
    auto* window = game::ui::windows::ReceiveAwardPopUp::current();
    ASSERT_NE(window, nullptr);
    // The window lists the entries unmerged, including the two that found no slot and the
    // currencies that were not booked here.
    EXPECT_EQ(window->shownRows(), 6);
    settle();
    loop().advance(2000);
    expectLayoutOk(game::Global::windowLayer.get(), "the climb's received rewards");
    window->closePopUp(true);

    // The offer: usable by the stars left, icons by kind, hidden slots for missing kinds.
    DashAddtionPan* offer = pan->addtion();
    Json buffs = climbing();
    // The stars left arrive as text and still compare as a number. Against 5, the costs 3 and 5
    // can be paid, so an exact match is enough, and 8 cannot.
    buffs["left_star"] = "5";
    // The order in type sets the slots, so wis is item 0, hp item 1 and atk item 2, whatever the
    // order in prop_buff.
    buffs["buff_info"] = Json{{"type", {"wis", "hp", "atk"}},
                              {"prop_buff",
                               {{"wis_rate", 5},
                                {"wis_star_cost", 3},
                                {"hp_rate", 10},
                                {"hp_star_cost", 5},
                                {"atk_rate", 8},
                                {"atk_star_cost", 8}}}};
    offer->setData(buffs);
    EXPECT_TRUE(offer->itemButton(0)->enabled());
    EXPECT_TRUE(offer->itemButton(1)->enabled());
    EXPECT_FALSE(offer->itemButton(2)->enabled());
    EXPECT_EQ(offer->itemRate(1)->textTf()->text(), "10%");
    EXPECT_EQ(offer->itemPrice(1)->textTf()->text(), "5");
    EXPECT_EQ(offer->topInfo3()->text(), activity("dashlast") + "5");
    EXPECT_EQ(offer->itemIcon(0)->texture(), game::ui::WidgetAssets::getIconUI("pra_yi").get());
    EXPECT_EQ(offer->itemIcon(1)->texture(), game::ui::WidgetAssets::getIconUI("pra_xue").get());
    EXPECT_EQ(offer->itemType(2), "atk");
    // def has no rate or cost in prop_buff, yet its item shows: visibility goes by the list of
    // kinds alone.
    buffs["buff_info"]["type"] = Json::array({"def"});
    offer->setData(buffs);
    EXPECT_TRUE(offer->item(0)->visible());
    EXPECT_FALSE(offer->item(1)->visible()) << "a missing kind hides its item";
    EXPECT_EQ(DashAddtionPan::iconOf("spd"), "");
}

TEST_F(DashPanelsTest, TheRankingAsksOnceAnOpeningAndPoolsItsRows) {
    auto* pan = openClimb("ranking");
    ASSERT_NE(pan, nullptr);
    tapOn(pan->rankBtn());
    settle();
    EXPECT_EQ(asked("/bloodwar/get_day_rank"), 1u);
    DashRankPan* rank = DashRankPan::current();
    ASSERT_NE(rank, nullptr);
    EXPECT_FALSE(rank->waiting());
    EXPECT_GT(rank->itemLen(), 0) << "the rivals of the group of five";
    EXPECT_EQ(rank->rowRank(0)->text(), "1");
    if (rank->cardList()) rank->cardList()->validate();
    expectLayoutOk(game::Global::windowLayer.get(), "the climb's ranking");
    // gi() returns the window that is already open, so adding it again must not send a second
    // request.
    DashRankPan::gi()->addPopUp();
    settle();
    EXPECT_EQ(asked("/bloodwar/get_day_rank"), 1u) << "reopened without closing";

    // Pool: 30 rows, then 10, then 30 again.
    auto rows = [](int n) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(Json{
                {"name", "P" + std::to_string(i)}, {"stage", 12}, {"stars", 30}, {"level", 9}});
        return list;
    };
    // The tabs 0 to 3 read person_5 to person_8. person_7 is empty and person_8 is left out, so
    // both ways to have no rows are covered.
    rank->onResult(
        value(Json{{"person_5", rows(30)}, {"person_6", rows(10)}, {"person_7", Json::array()}}));
    EXPECT_EQ(rank->itemLen(), 30);
    // Taken after the longest list. The shorter, empty and missing lists that follow must neither
    // shrink the pool nor make it grow.
    const size_t pool = rank->poolSize();
    EXPECT_EQ(pool, 30u);
    EXPECT_EQ(rank->rowContent(0)->textTf()->text(),
              activity("dashstag") + "12   " + activity("dashstar") + "30");
    EXPECT_EQ(rank->rowRank(29)->text(), "30");
    rank->btnGroup()->defaultSelectBtn(1);
    EXPECT_EQ(rank->itemLen(), 10);
    rank->btnGroup()->defaultSelectBtn(0);
    EXPECT_EQ(rank->itemLen(), 30);
    EXPECT_EQ(rank->poolSize(), pool) << "no new rows";
    rank->btnGroup()->defaultSelectBtn(2);
    EXPECT_EQ(rank->itemLen(), 0) << "an empty list";
    rank->btnGroup()->defaultSelectBtn(3);
    EXPECT_EQ(rank->itemLen(), 0) << "a missing list";
    EXPECT_EQ(rank->poolSize(), pool);

    // Closing disposes it; the next opening asks again; a reply after a close is dropped.
    tapOn(rank->closeBtn());
    // rank still points at the closed window from here on, so the test asks current() instead of
    // using it.
    EXPECT_EQ(DashRankPan::current(), nullptr);
    tapOn(pan->rankBtn());
    ASSERT_NE(DashRankPan::current(), nullptr);
    // Closed before settle(), so the reply finds no window. It must not bring one back, while the
    // request itself still counts as the second.
    DashRankPan::current()->closePopUp(true);
    settle();
    EXPECT_EQ(DashRankPan::current(), nullptr);
    EXPECT_EQ(asked("/bloodwar/get_day_rank"), 2u);
}

}  // namespace
}  // namespace game_test
