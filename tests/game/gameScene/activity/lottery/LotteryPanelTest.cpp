/*
 * Feeds hand-made replies straight into the panel's handlers and calls its click methods directly,
 * so exact cells, step counts and texts can be checked without depending on what the server draws.
 * The tests open the page normally first and then replace the rings with a known one through
 * onResult(). A draw reply books its rewards, picks the stop cell and starts the highlight, whose
 * end opens the reward window. Further tests cover failed and overlapping requests, the won list
 * window, counts of a wrong type and damaged replies.
 */
#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>

#include "engine/text/TextField.h"
#include "game/gameScene/activity/lottery/LotteryFixture.h"
#include "game/managers/ItemManager.h"
#include "game/model/ItemVo.h"
#include "game/tools/BaseButton.h"
#include "game/tools/Lang.h"
#include "platform/Trace.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using platform::Json;

// The id is a Json value so that tests can pass a number, a numeric text such as "1015" or
// something unusable.
Json lotteryEntry(const char* type, Json id, int num) {
    return Json{{"type", type}, {"id", std::move(id)}, {"num", num}};
}

// Twelve cells: the skill 1001 on cells 2 and 7, the silver pseudo-item 1031 on cell 10.
Json lotteryRing() {
    // The skill and the equipment share the id 1001, so a lookup by id alone would confuse cells 2
    // and 4. The repeated skill shows which of two equal cells a lookup takes.
    return Json::array({lotteryEntry("item", 1009, 2), lotteryEntry("item", 1010, 1),
                        lotteryEntry("skill", 1001, 1), lotteryEntry("item", 1011, 3),
                        lotteryEntry("equipment", 1001, 1), lotteryEntry("item", 1012, 1),
                        lotteryEntry("item", 1013, 2), lotteryEntry("skill", 1001, 1),
                        lotteryEntry("item", 1014, 1), lotteryEntry("item", 1015, 5),
                        lotteryEntry("item", 1031, 500), lotteryEntry("item", 1016, 4)});
}

// The luxury ring is empty unless given, which the tab test relies on; the won list is null and
// both free counts are 1.
Json lotteryInfo(const Json& lucky, const Json& luxury = Json::array()) {
    return Json{{"user_can_refresh", 1},
                {"user_can_free", 1},
                {"luckyRewardList", lucky},
                {"luxuryRewardList", luxury},
                {"TurntableRewardList", nullptr}};
}

class LotteryPanelTest : public LotteryFixture {
protected:
    LotteryActivityPan* openWithRing(const std::string& account) {
        playOnTheMainPage(account);
        auto* pan = openLottery();
        // Replaces the rings in the client only; the server keeps its own, so a real draw could
        // win something that is not on this ring.
        if (pan) pan->onResult(platform::fromJson(lotteryInfo(lotteryRing())));
        return pan;
    }
    // An item that is not held counts as 0, so the difference before and after a draw also works
    // for a first gain.
    static int32_t heldCount(int32_t id) {
        auto held = game::managers::ItemManager::gi().getAItemVo(id);
        return held ? held->num : 0;
    }
};

TEST_F(LotteryPanelTest, TheHighlightStopsOnStep37PlusTheCellOfTheLastReward) {
    auto* pan = openWithRing("steps");
    ASSERT_NE(pan, nullptr);
    // The rows run in order on one panel, and the row without a reward depends on the one before
    // it. The steps are 37 plus the stop cell: cell 11 gives 48, cell 2 gives 39. With no stop the
    // run ends after 3 * 12 = 36 steps. A rows value of -1 means the window's row count is not
    // checked.
    const struct {
        Json rewards;
        int stop;
        int steps;
        int rows;
    } table[] = {
        {Json::array({lotteryEntry("item", 1009, 2)}), 0, 37, 1},
        {Json::array({lotteryEntry("item", 1016, 4)}), 11, 48, 1},
        // No reward: the stop cell of the draw before.
        {Json::array(), 11, 48, 0},
        {Json::array({lotteryEntry("skill", 1001, 1)}), 2, 39, -1},
        {Json::array({lotteryEntry("item", "1015", 5)}), 9, 46, 1},
        {[] {
             // Nine rewards from cell 0 come before the last one on cell 6. A stop taken from the
             // first reward would need 37 steps instead of 43.
             Json ten = Json::array();
             for (int k = 0; k < 9; ++k) ten.push_back(lotteryEntry("item", 1009, 2));
             ten.push_back(lotteryEntry("item", 1013, 2));
             return ten;
         }(),
         6, 43, 10},
        // A reward on no cell: three laps and no stop.
        {Json::array({lotteryEntry("item", 1020, 1)}), -1, 36, 1},
        {Json::array({lotteryEntry("item", 1009, 2), lotteryEntry("card", 1009, 1)}), -1, 36, -1},
    };
    for (const auto& row : table) {
        // Measured anew for each row, because the rewards of earlier rows stay booked.
        const int32_t before = heldCount(1009);
        int32_t added = 0;
        // Each matching entry carries the number 2, so the row of ten adds 9 * 2 = 18.
        for (const Json& rew : row.rewards)
            if (rew["type"] == "item" && rew["id"] == 1009) added += 2;
        pan->onLotteryResult(
            platform::fromJson(Json{{"user_can_free", 0}, {"RewardList", row.rewards}}));
        // Checked before the clock moves, so the booking cannot have come from the highlight's end
        // or from the window.
        EXPECT_EQ(heldCount(1009), before + added) << "booked first: " << row.rewards.dump();
        EXPECT_EQ(pan->selectIdx(), row.stop) << row.rewards.dump();
        EXPECT_FALSE(pan->isLottery());
        EXPECT_EQ(stepsToTheEnd(pan), row.steps) << row.rewards.dump();
        EXPECT_TRUE(pan->isLottery());
        // With no stop cell the frame of the draw before must be gone as well.
        EXPECT_EQ(framedCells(pan), row.stop < 0 ? std::vector<int>{} : std::vector<int>{row.stop});
        ASSERT_TRUE(rewardWindowShown()) << row.rewards.dump();
        if (row.rows >= 0) {
            EXPECT_EQ(ReceiveAwardPopUp::current()->shownRows(), row.rows);
        }
        // Closed in each round, so the window found in the next one belongs to that draw.
        closeRewardWindow();
    }
    // Ten more step lengths pass to show that the finished highlight does not start again.
    loop().advance(1000);
    EXPECT_FALSE(pan->highlightRunning());
}

TEST_F(LotteryPanelTest, RepliesFillTheCellsTheCountsAndTheSilverAndOnlyAnIdleFilledPanelActs) {
    auto* pan = openWithRing("cells");
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->cell(0)->imgKey(), "props_1009");
    EXPECT_EQ(pan->cell(0)->itemType(), LotteryActivityPan::ITEM_CELL);
    EXPECT_EQ(pan->cell(0)->num(), 2);
    EXPECT_EQ(pan->cell(2)->imgKey(), "skill_1001");
    EXPECT_EQ(pan->cell(2)->itemType(), LotteryActivityPan::SKILL_CELL);
    EXPECT_EQ(pan->cell(4)->imgKey(), "equipment_1001");
    EXPECT_EQ(pan->cell(4)->itemType(), LotteryActivityPan::EQUIPMENT_CELL);
    EXPECT_EQ(pan->cell(10)->imgKey(), "props_1031");
    // The ring names 500 for this cell, but the test takes whatever the cell shows. Adding 7 to
    // that makes sure the next reply carries a different number.
    const int32_t shown = pan->cell(10)->num();
    Json silverCell = lotteryRing();
    silverCell[10]["num"] = shown + 7;
    pan->onResult(platform::fromJson(lotteryInfo(silverCell)));
    EXPECT_EQ(pan->cell(10)->num(), shown) << "the silver cell sets no count";
    // The text id matches the numeric one, and of the equal cells 2 and 7 the first is returned.
    EXPECT_EQ(pan->getRewardIndex(lotteryEntry("skill", "1001", 1)), 2);
    // The ring has an item 1009 but no equipment 1009, so type and id must both match.
    EXPECT_EQ(pan->getRewardIndex(lotteryEntry("equipment", 1009, 1)), -1);

    // Fewer entries leave the other cells empty; a kind the cells do not know leaves its cell.
    Json five = Json::array();
    // These are cells 0 to 4 of the known ring. Entry 1 then gets an unknown kind and entry 3 an
    // unusable id, so both cells should keep the picture of the full ring shown before.
    for (int i = 0; i < 5; ++i) five.push_back(lotteryRing()[size_t(i)]);
    five[1] = lotteryEntry("card", 2040, 1);
    five[3]["id"] = "x7";
    pan->onResult(platform::fromJson(lotteryInfo(five)));
    EXPECT_EQ(pan->cell(1)->imgKey(), "props_1010") << "a card entry leaves the cell as it was";
    EXPECT_EQ(pan->cell(3)->imgKey(), "props_1011") << "an id that is no number";
    for (int i = 5; i < 12; ++i) {
        EXPECT_TRUE(pan->cell(size_t(i))->empty()) << i;
        EXPECT_EQ(pan->cell(size_t(i))->itemType(), 0) << i;
        EXPECT_EQ(pan->cell(size_t(i))->num(), 0) << i;
        // A cell may have no icon object at all; where there is one, it must be hidden.
        if (auto* icon = pan->cell(size_t(i))->icon()) {
            EXPECT_FALSE(icon->visible()) << i;
        }
    }
    // The luxury tab with an empty ring empties every cell; the tab back shows the five.
    pan->onHighClick();
    EXPECT_EQ(pan->kind(), 1);
    EXPECT_TRUE(pan->cell(0)->empty());
    // Both rings are kept in the panel, so switching back needs no new reply.
    pan->onCommClick();
    EXPECT_FALSE(pan->cell(0)->empty());

    // The silver text follows a reply's "user_info" whenever it carries one.
    pan->onLotteryResult(platform::fromJson(Json{
        {"user_can_free", 1}, {"RewardList", Json::array()}, {"user_info", {{"money", 4321}}}}));
    EXPECT_EQ(pan->moneyTf()->text(), "4321");
    // Even a draw without rewards runs the highlight and opens the window, so both are finished
    // before the refresh reply is handed in.
    stepsToTheEnd(pan);
    closeRewardWindow();
    pan->onRefreshResult(platform::fromJson(Json{{"user_can_refresh", 0},
                                                 {"luckyRewardList", lotteryRing()},
                                                 {"luxuryRewardList", lotteryRing()}}));
    EXPECT_EQ(pan->moneyTf()->text(), "4321") << "no user_info: kept";
    EXPECT_EQ(pan->freeRTf()->text(), "0");

    // A failed draw returns to idle with nothing else changed.
    const std::string server = game::net::ApiLoader::serverUrl();
    // No server is expected to answer there, so the requests below end in the failure path. The
    // old value is saved first and put back after both failures.
    game::net::ApiLoader::setServerUrl("http://127.0.0.1:1");
    pan->onOneTimeClick();
    // The panel turns busy when the request is sent and not when a reply arrives.
    EXPECT_FALSE(pan->isLottery());
    replies();
    EXPECT_TRUE(pan->isLottery());
    EXPECT_FALSE(pan->highlightRunning());
    // An info request that fails is asked again at the next showing.
    auto fresh = platform::make<LotteryActivityPan>();
    // A second panel that has never had a reply, since the one on the page already holds its
    // rings.
    fresh->sendURL();
    replies();
    // The flag stays set after the failure, which is what lets a later sendURL() ask again.
    EXPECT_TRUE(fresh->refresh);
    EXPECT_FALSE(fresh->listsIn());
    game::net::ApiLoader::setServerUrl(server);

    // Before the rings are in nothing acts but the info request.
    fresh->onHighClick();
    fresh->onOneTimeClick();
    fresh->onTenTimeClick();
    fresh->onRefreshClick();
    fresh->onSelfGiftClick();
    // No click sent a request, switched the tab or opened the won list.
    EXPECT_EQ(game::net::ApiLoader::pendingCount(), 0);
    EXPECT_EQ(fresh->kind(), 0);
    EXPECT_EQ(LotterySelfGiftsPan::current(), nullptr);
    // The count already includes the request made when the page was opened, so the checks compare
    // with this base.
    const size_t infos = asked("/ActivityTurntable/getUserTurntableInfo");
    fresh->sendURL();
    fresh->sendURL();  // one request at a time
    replies();
    EXPECT_EQ(asked("/ActivityTurntable/getUserTurntableInfo"), infos + 1);
    EXPECT_TRUE(fresh->listsIn());
    EXPECT_FALSE(fresh->refresh);
    // With the rings in and the flag cleared, another call sends nothing.
    fresh->sendURL();
    replies();
    EXPECT_EQ(asked("/ActivityTurntable/getUserTurntableInfo"), infos + 1) << "answered once";

    // A draw waits while a refresh is out.
    fresh->onRefreshClick();
    // The draw is dropped, not queued: its request count is still 0 after the refresh has been
    // answered. The failed draw above is not in that count because it never reached this server.
    fresh->onOneTimeClick();
    replies();
    EXPECT_EQ(asked("/ActivityTurntable/updateReward"), 1u);
    EXPECT_EQ(asked("/ActivityTurntable/lottery"), 0u);
    EXPECT_TRUE(fresh->isLottery());
    // This panel was made by the test and put on no page, so the test disposes of it itself.
    fresh->dispose();
}

TEST_F(LotteryPanelTest, TheWonListShowsTheDateAndOneRowARewardAndIsBuiltAnewAtEachOpening) {
    auto* pan = openWithRing("wonlist");
    ASSERT_NE(pan, nullptr);
    const auto& lang = game::tools::Lang::gi();
    // A null list: the title and the close cross only; closing it is safe.
    auto* window = LotterySelfGiftsPan::gi();
    // A null list together with a date that is not a number leaves the date text blank, unlike an
    // empty list, which still shows the date.
    window->openWindow(nullptr, std::numeric_limits<double>::quiet_NaN());
    window->addPopUp();
    EXPECT_EQ(window->rowCount(), 0u);
    EXPECT_EQ(window->timeTf()->text(), "");
    EXPECT_EQ(window->titleTf()->text(), lang.getActivity("receiveList"));
    EXPECT_FALSE(window->closeBtnb()->visible());
    expectLayoutOk(game::Global::windowLayer.get(), "the empty won list");
    window->closePopUp(false);
    EXPECT_EQ(LotterySelfGiftsPan::current(), nullptr);

    platform::system::LocalDate::setForTesting(platform::system::LocalDate{2014, 2, 5});
    const std::string name = game::managers::ItemManager::gi().getItemConfigVO(1009)->name;
    auto* list = LotterySelfGiftsPan::gi();
    // The numeric text id gets a row like a number does, while the bare string is no reward entry
    // and is skipped, leaving two rows from three entries.
    list->openWindow(Json::array({lotteryEntry("item", 1009, 3), lotteryEntry("item", "1010", 1),
                                  Json("stray")}),
                     1e9);
    list->addPopUp();
    // The text follows the fixed local date and not the number passed in: 1e9 here and 0 below
    // give the same day.
    EXPECT_EQ(list->timeTf()->text(), "2014-3-5");
    ASSERT_EQ(list->rowCount(), 2u);
    EXPECT_EQ(list->rowAt(0)->text(), lang.getActivity("receive") + name + "×3");
    list->cardList()->validate();
    expectLayoutOk(game::Global::windowLayer.get(), "the won list");
    // Opening the same window again replaces its rows; the two from before must not stay.
    list->openWindow(Json::array(), 0);
    EXPECT_EQ(list->rowCount(), 0u) << "an empty list: the date and no rows";
    EXPECT_EQ(list->timeTf()->text(), "2014-3-5");
    list->closePopUp(false);

    // December is month 11, so the last day of the year checks the upper end of the month count.
    platform::system::LocalDate::setForTesting(platform::system::LocalDate{2026, 11, 31});
    // After closing, gi() hands out a window without the former rows or date.
    auto* again = LotterySelfGiftsPan::gi();
    EXPECT_EQ(again->rowCount(), 0u) << "built anew";
    EXPECT_EQ(again->timeTf()->text(), "");
    again->openWindow(Json::array({lotteryEntry("item", 1009, 3)}), 0);
    EXPECT_EQ(again->timeTf()->text(), "2026-12-31");
    again->closePopUp(false);
}

// Counts of another type keep the counts held; missing ones are 0.
TEST_F(LotteryPanelTest, WrongTypedCountsKeepTheCountsHeld) {
    auto* pan = openWithRing("wrongtypes");
    ASSERT_NE(pan, nullptr);
    Json info = lotteryInfo(lotteryRing(), lotteryRing());
    // Two different values, neither of them the default 1, so mixed-up or reset counts would show.
    info["user_can_free"] = 3;
    info["user_can_refresh"] = 2;
    pan->onResult(platform::Value::fromJson(info));
    platform::TraceCapture quiet;
    // An explicit null is treated as a wrong type and not as a missing count, and true must not
    // turn into 1.
    for (const Json& other :
         {Json(nullptr), Json(true), Json("x"), Json::array(), Json::object()}) {
        info["user_can_free"] = other;
        info["user_can_refresh"] = other;
        // The rings stay valid in each round, so the counts are the one thing wrong with the
        // reply.
        pan->onResult(platform::Value::fromJson(info));
        EXPECT_EQ(pan->lotteryTime(), 3) << other.dump();
        EXPECT_EQ(pan->refreshTime(), 2) << other.dump();
    }
}

TEST_F(LotteryPanelTest, DamagedRepliesLeaveWordedCountsPicturesByIdAndAStopCellOnTheRing) {
    auto* pan = openWithRing("mutated");
    ASSERT_NE(pan, nullptr);
    // A whole number with an optional sign: a text such as "nan", an exponent or an empty string
    // would fail.
    const std::regex count("-?[0-9]+");
    const std::regex key("(props|skill|equipment)_[0-9]+");
    const std::string ring = lotteryRing().dump();
    // One valid reply for each handler: info, draw and refresh. Each damaged form is later given
    // to all of them, so a handler also meets replies meant for another.
    const std::vector<std::string> valid{
        lotteryInfo(lotteryRing(), lotteryRing()).dump(),
        R"({"user_info": {"money": 900}, "user_can_free": 0, "RewardList": [{"type": "item", "id": 1009, "num": 2, "info": {"id": 1009}}, {"type": "skill", "id": 1001, "num": 1, "info": {"id": 77, "skillId": 1001}}], "TurntableRewardList": {"date": 1728000000, "award": [{"type": "item", "id": 1009, "num": 2}]}})",
        R"({"user_info": {"money": 800}, "user_can_refresh": 0, "luckyRewardList": )" + ring +
            R"(, "luxuryRewardList": )" + ring + "}"};
    // A fixed start and a new seed per text (690, 691, 692) keep a failure repeatable.
    int seed = 690;
    for (const std::string& text : valid) {
        std::vector<Json> replies;
        for (const auto& mutated : testing_support::mutatedTexts(text, 1500, seed++)) {
            // Parsing without exceptions marks broken text as discarded. Such texts are skipped
            // because the handlers take parsed values.
            Json data = Json::parse(mutated, nullptr, false);
            if (!data.is_discarded()) replies.push_back(std::move(data));
        }
        // Wraps the number 7 in sixty arrays, to be put where an entry, a list or an object is
        // expected.
        Json nested = 7;
        for (int d = 0; d < 60; ++d) nested = Json::array({nested});
        replies.push_back(Json{{"luckyRewardList", Json::array({nested, nested})},
                               {"RewardList", nested},
                               {"user_info", nested},
                               {"TurntableRewardList", {{"award", nested}}}});
        // Numbers far outside the integer range, as digits in a text and as floating values,
        // besides an id that is a word and a negative count.
        replies.push_back(Json{{"user_can_free", std::string(100000, '9')},
                               {"user_can_refresh", 1e300},
                               {"user_info", {{"money", -1e300}}},
                               {"luckyRewardList", Json::array({lotteryEntry("item", 1e300, 1)})},
                               {"RewardList", Json::array({lotteryEntry("item", "NaN", -4)})}});
        for (const Json& reply : replies) {
            const platform::Value value = platform::fromJson(reply);
            pan->onResult(value);
            pan->onLotteryResult(value);
            // -1 stands for no cell and 11 is the last one; anything else would point outside the
            // ring.
            ASSERT_GE(pan->selectIdx(), -1) << reply.dump();
            ASSERT_LT(pan->selectIdx(), 12) << reply.dump();
            // Passes the failure path between the draw and the refresh, with the same value as its
            // argument.
            pan->onFailed(value);
            pan->onRefreshResult(value);
            for (auto* tf : {pan->freeTf(), pan->freeRTf(), pan->moneyTf()})
                ASSERT_TRUE(std::regex_match(tf->text(), count)) << tf->text() << reply.dump();
            for (int i = 0; i < 12; ++i) {
                const std::string& shown = pan->cell(size_t(i))->imgKey();
                // An empty cell has an empty key; otherwise the key must be a known kind followed
                // by digits, so no damaged text ends up in a picture name.
                ASSERT_TRUE(shown.empty() || std::regex_match(shown, key)) << shown;
            }
        }
    }
    // The clock has not been moved in the loop, so a highlight that is still running is finished
    // here and its window closed.
    stepsToTheEnd(pan);
    closeRewardWindow();
    // The won list may come from a damaged reply, and the window still has to open on it.
    pan->onSelfGiftClick();
    ASSERT_NE(LotterySelfGiftsPan::current(), nullptr);
    LotterySelfGiftsPan::current()->closePopUp(false);
    settle();
    expectLayoutOk(game::Global::gameLayer.get(), "the turntable after damaged replies");
}

}  // namespace
}  // namespace game_test
