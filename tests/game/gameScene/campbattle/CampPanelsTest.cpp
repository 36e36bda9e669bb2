/*
 * Tests the panels of the camp tourney one at a time, on sample replies from the fixture. The
 * battle panel is fed through setCampData() with a top list and the whole reply, and the tests
 * read back its texts, buttons and rows. Requests follow one order: queue the answer with
 * server.reply(), tap or call the handler, settle(), then look at what was sent and shown. Several
 * tests refresh the panel more than once, since it must keep some of its state and replace the
 * rest. The sign-up panel and the awards window are built from the reward data instead.
 */
#include <gtest/gtest.h>

#include "game/gameScene/campbattle/CBattleItem.h"
#include "game/gameScene/campbattle/CampAwardPan.h"
#include "game/gameScene/campbattle/CampBattlePan.h"
#include "game/gameScene/campbattle/CampFixture.h"
#include "game/gameScene/campbattle/CampSignPan.h"

namespace game_test {
namespace {

using game::gameScene::campbattle::CampAwardPan;
using game::gameScene::campbattle::CampBattlePan;
using game::gameScene::campbattle::CampSignPan;
using game::gameScene::campbattle::CBattleItem;
using platform::Json;

// Adds nothing to CampFixture; it gives these tests a suite name of their own.
class CampPanelsTest : public CampFixture {};

// The split runs from 0 to 415 by camp 1's share of the points, cut to a whole number: 1 against 2
// gives 415 × 1 / 3 = 138.3, so 138. Without points on either side the bar stands in the middle,
// 415 / 2 = 207.5, so 207.
TEST_F(CampPanelsTest, TheScoreBarSplitsByTheScoresAndSafelyOnDamagedCamps) {
    auto* p = battlePan();
    // A score that is no integer counts as 0, so 2.5 against true reads as 0 against 0 and takes
    // the middle.
    const struct {
        Json camp;
        double split;
        const char* left;
        const char* right;
    } cases[] = {
        {Json{{"1", {{"score", 0}}}, {"2", {{"score", 0}}}}, 207, "0", "0"},
        {Json{{"1", {{"score", 0}}}, {"2", {{"score", 5}}}}, 0, "0", "5"},
        {Json{{"1", {{"score", 5}}}, {"2", {{"score", 0}}}}, 415, "5", "0"},
        {Json{{"1", {{"score", 1}}}, {"2", {{"score", 2}}}}, 138, "1", "2"},
        // Damaged: no camps, one camp missing, scores that are no integers.
        {Json(), 207, "0", "0"},
        {Json{{"2", {{"score", "x"}}}}, 207, "0", "0"},
        {Json{{"1", {{"score", 2.5}}}, {"2", {{"score", true}}}}, 207, "0", "0"},
        {Json::array({1, 2}), 207, "0", "0"},
    };
    // One panel takes the cases in turn, so a case also shows that nothing is left of the one
    // before.
    for (const auto& c : cases) {
        Json reply = battleList();
        reply["camp"] = c.camp;
        p->setCampData(reply["top_list"], reply);
        EXPECT_EQ(p->rightBar()->x(), c.split) << c.camp.dump();
        // The left bar moves with the right one, 438 to its left: at a split of 138 it stands at
        // -300.
        EXPECT_EQ(p->leftBar()->x(), c.split - 438) << c.camp.dump();
        EXPECT_EQ(p->lnumTf()->text(), c.left);
        EXPECT_EQ(p->rnumTf()->text(), c.right);
    }
}

TEST_F(CampPanelsTest, ARefreshSetsTheSixButtonsFromTheRecord) {
    auto* p = battlePan();
    EXPECT_EQ(p->scTf()->text(), "Score 40");
    EXPECT_EQ(p->hpBtn()->textTf()->text(), "5%");
    EXPECT_EQ(p->attBtn()->textTf()->text(), "10%");
    EXPECT_EQ(p->willBtn()->textTf()->text(), "15%");
    EXPECT_EQ(p->totalNum()->text(), "1200/5000");
    // Reads the buttons anew at each call, in the order hp, att, def, will, total, battle, so one
    // comparison covers the six.
    const auto enabled = [p] {
        return std::vector<bool>{p->hpBtn()->enabled(),    p->attBtn()->enabled(),
                                 p->defBtn()->enabled(),   p->willBtn()->enabled(),
                                 p->totalBtn()->enabled(), p->battleBtn()->enabled()};
    };
    EXPECT_EQ(enabled(), std::vector<bool>(6, true));
    // No record (false, 0, or a value that is no object): the six are disabled, the score
    // keeps its text, the award and exit buttons stay.
    for (const Json& none : {Json(false), Json(0), Json("x"), Json::array()}) {
        // A fresh reply for each value, so that user_tourney alone differs from the good one.
        Json reply = battleList();
        reply["user_tourney"] = none;
        p->setCampData(reply["top_list"], reply);
        EXPECT_EQ(enabled(), std::vector<bool>(6, false)) << none.dump();
        EXPECT_EQ(p->scTf()->text(), "Score 40");
        EXPECT_TRUE(p->awardBtn()->enabled());
        EXPECT_TRUE(p->closeBtn()->enabled());
    }
    // A later record gives them back.
    p->setCampData(battleList()["top_list"], battleList());
    EXPECT_EQ(enabled(), std::vector<bool>(6, true));
}

// The donation line's three buttons stand side by side, apart and on the stage.
TEST_F(CampPanelsTest, TheDonationLinesButtonsStandApartOnTheStage) {
    auto* p = battlePan();
    const std::vector<engine::display::DisplayObject*> row{p->totalBtn(), p->awardBtn(),
                                                           p->closeBtn()};
    // Bounds are in the panel's coordinates, where 0 to 640 is the width allowed. A button is
    // compared with the one before it, so row must list them from left to right.
    for (size_t i = 0; i < row.size(); ++i) {
        const auto box = row[i]->getBounds(p);
        EXPECT_GE(box.x, 0) << i;
        EXPECT_LE(box.right(), 640) << i;
        if (i > 0) {
            EXPECT_LT(row[i - 1]->getBounds(p).right(), box.x) << i;
        }
    }
}

TEST_F(CampPanelsTest, TheBattleCoolDownCountsTicksAlsoWhileAwayAndAFailureFreesTheButton) {
    auto* p = battlePan();
    // A failed battle request gives the button back.
    server.reply(refused());
    tap(p->battleBtn());
    // The button goes off with the tap itself, before any answer, which keeps a second tap from
    // sending a second request.
    EXPECT_FALSE(p->battleBtn()->enabled());
    settle();
    EXPECT_EQ(requestsTo("/tourney/battle"), 1u);
    EXPECT_TRUE(p->battleBtn()->enabled());

    // A reply's cool-down, handed over at once: the 1-second timer must not run while a reply
    // travels.
    p->onBattleResult(Json{{"time", 5}});
    EXPECT_FALSE(p->battleBtn()->enabled());
    p->stopCDTime();  // the scene is left: the cool-down runs on
    std::vector<std::string> shown;
    // A tick shows the time left and then takes a second off: the first shows 5 and the fifth
    // shows 1. The sixth, below, finds 0, clears the text and gives the button back.
    for (int i = 0; i < 5; ++i) {
        tick();
        shown.push_back(p->cdTf()->text());
        EXPECT_FALSE(p->battleBtn()->enabled());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:05", "00:00:04", "00:00:03", "00:00:02",
                                               "00:00:01"}));
    // A refresh during the cool-down keeps the button off.
    p->setCampData(battleList()["top_list"], battleList());
    // The good record alone would enable the button; the running cool-down outweighs it.
    EXPECT_FALSE(p->battleBtn()->enabled());
    tick();
    EXPECT_TRUE(p->battleBtn()->enabled());
    EXPECT_EQ(p->cdTf()->text(), "");

    // A cool-down of 0 frees the button on the next tick.
    p->onBattleResult(Json{{"time", 0}});
    EXPECT_FALSE(p->battleBtn()->enabled());
    tick();
    EXPECT_TRUE(p->battleBtn()->enabled());
}

TEST_F(CampPanelsTest, ThePeriodCountdownKeepsItsEndWhileAwayAndReportsTheEndOnce) {
    auto* p = battlePan();  // 3600 s left at 5000
    int over = 0;
    p->onPeriodOver = platform::Function([&over] { ++over; });
    tick();
    // The end is kept as a server time, 5000 + 3600 = 8600. One tick later the clock is at 5001,
    // which leaves 3599 seconds.
    EXPECT_EQ(p->timeTf()->text(), "00:59:59");
    p->stopCDTime();
    game::Global::serverTime += 1200;  // twenty minutes away
    loop().advance(3000);
    EXPECT_EQ(p->timeTf()->text(), "00:59:59") << "no tick while away";
    p->goonCDTime();
    tick();
    // Worked out from the end and not from the last text: the clock is at 5001 + 1200 + 1 = 6202,
    // and 8600 - 6202 = 2398 seconds, or 39:58.
    EXPECT_EQ(p->timeTf()->text(), "00:39:58");
    EXPECT_EQ(p->saveTime(), 8600);
    // Away past the end: coming back shows zero and asks once.
    p->stopCDTime();
    game::Global::serverTime = 9000;
    p->goonCDTime();
    // goonCDTime() itself writes the time and reports the end, without waiting for a tick. 9000 is
    // past 8600, so the time is held at zero instead of going negative.
    EXPECT_EQ(p->timeTf()->text(), "00:00:00");
    EXPECT_EQ(over, 1);
    // Neither a further tick nor a second return reports the end again.
    tick();
    p->goonCDTime();
    EXPECT_EQ(over, 1);
    // A refresh without a positive end keeps the countdown.
    Json reply = battleList();
    reply["time_remain"] = Json{{"battle_finish", -5}};
    p->setCampData(reply["top_list"], reply);
    // The -5 is passed over, so the old end stays although the clock is already beyond it.
    EXPECT_EQ(p->saveTime(), 8600);
}

TEST_F(CampPanelsTest, BuffsAskFirstThenShowTheRepliedValuesAndFlyTheirText) {
    auto* p = battlePan();
    tap(p->defBtn()->btn());
    auto* dialogue = game::ui::windows::DialoguePopUp::current();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->msgTf()->text(), "Buy def?");
    // One value comes as a number and the other as text, and both must be shown. hpBuff is absent,
    // for the check further down.
    server.reply(ok(Json{{"tourney_info", {{"defBuff", 5}, {"atkBuff", "20"}}}}));
    // The dialogue's action is called directly in place of a tap, so it has to be set.
    ASSERT_TRUE(dialogue->leftFun);
    dialogue->leftFun();
    settle();
    // The type in the request shows that the action belongs to the button that was tapped.
    EXPECT_NE(lastBody().find("type=def"), std::string::npos);
    EXPECT_EQ(p->defBtn()->textTf()->text(), "5%");
    EXPECT_EQ(p->attBtn()->textTf()->text(), "20%");
    EXPECT_EQ(p->hpBtn()->textTf()->text(), "5%") << "a key the reply lacks stays";
    EXPECT_EQ(flying(), "防御鼓舞成功");
    // A reply without the record changes nothing.
    for (const Json& reply : {Json::object(), Json{{"tourney_info", 7}}}) {
        server.reply(ok(reply));
        // sendURL() goes straight to the request, without the question.
        p->sendURL("hp");
        settle();
        EXPECT_EQ(p->defBtn()->textTf()->text(), "5%");
        EXPECT_EQ(p->hpBtn()->textTf()->text(), "5%");
    }
}

TEST_F(CampPanelsTest, ADonationAddsToTheShownTotalUntilTheNextRefresh) {
    // The third argument is the total donated so far, so the panel starts at 4900 of 5000.
    auto* p = battlePan(battleList(1, 1, 4900));
    game::managers::UserInfo::gi().money = 777;
    tap(p->totalBtn());
    EXPECT_EQ(chooser.title, "Donate");
    EXPECT_EQ(chooser.unitPrice, 1) << "a silver a unit: the chooser shows the total to give";
    // The player's silver caps the choice, so no more can be chosen than is there.
    EXPECT_EQ(chooser.maxNum, 777);
    server.reply(ok(Json::object()));
    // The number is handed over as a double and must reach the request as 300.
    chooser.sure(platform::Value(300.0));
    settle();
    EXPECT_NE(lastBody().find("num=300"), std::string::npos);
    // 4900 + 300 = 5200: the sum is made on the client, as the reply is empty, and it may pass the
    // goal of 5000.
    EXPECT_EQ(p->totalNum()->text(), "5200/5000");
    EXPECT_EQ(flying(), "捐献成功");
    p->setCampData(battleList()["top_list"], battleList());
    // The refresh replaces the shown total with the one in the reply; the 300 added locally are
    // not put on top.
    EXPECT_EQ(p->totalNum()->text(), "1200/5000");
}

TEST_F(CampPanelsTest, RowsShowCupsForTheFirstThreeAndNumbersAfterAndThePoolOnlyGrows) {
    auto* p = battlePan();
    auto rows = p->shownRows();
    ASSERT_EQ(rows.size(), 10u);
    // Places 1 to 3 have a background and a cup of their own, and their number plate is hidden.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->bgName(), "camp_linebg" + std::to_string(i + 1));
        EXPECT_EQ(rows[i]->cupName(), "camp_cup" + std::to_string(i + 1));
        EXPECT_FALSE(rows[i]->numBg()->visible());
    }
    // Index 3 is place 4: there is no cup, and the plate shows the place, which is the index plus
    // one.
    EXPECT_EQ(rows[3]->bgName(), "camp_linebg4");
    EXPECT_EQ(rows[3]->cupImg(), nullptr);
    EXPECT_TRUE(rows[3]->numBg()->visible());
    EXPECT_EQ(rows[3]->numTf()->text(), "4");
    EXPECT_EQ(rows[0]->logoName(), "camp_renzhe");
    EXPECT_EQ(rows[1]->logoName(), "camp_haizai");

    Json reply = battleList();
    // Each of the three rows has something odd: a camp given as text, no name and no score, no
    // camp.
    reply["top_list"] = Json::array({Json{{"name", "A"}, {"score", 9}, {"camp", "2"}},
                                     Json{{"camp", 1}}, Json{{"name", "C"}, {"score", 1}}});
    p->setCampData(reply["top_list"], reply);
    // Read again, since rows still holds the ten rows of the first list.
    rows = p->shownRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(p->pooledRows(), 10u) << "rows are kept for later";
    EXPECT_EQ(rows[0]->logoName(), "camp_haizai") << "the camp as text";
    EXPECT_EQ(rows[1]->nameItem()->textTf()->text(), "") << "no name: an empty plate";
    EXPECT_EQ(rows[1]->scoItem()->textTf()->text(), "");
    reply["top_list"] = battleList()["top_list"];
    // Ten entries and two more make twelve, so the pool must grow by two beyond the ten rows it
    // kept.
    for (int i = 0; i < 2; ++i) reply["top_list"].push_back(Json{{"name", "X"}, {"score", 1}});
    p->setCampData(reply["top_list"], reply);
    EXPECT_EQ(p->shownRows().size(), 12u);
    EXPECT_EQ(p->pooledRows(), 12u);
    EXPECT_EQ(p->shownRows()[11]->numTf()->text(), "12");
}

TEST_F(CampPanelsTest, TheSignUpPanelGathersIdsOnceInOrderAndFollowsItsStates) {
    const Json data = rewards();
    auto panel = platform::make<CampSignPan>(data["rank_reward"], data["camp_reward"]);
    root()->addChild(panel.get());
    // 1009 appears in three groups and as text: one icon; rank groups first.
    EXPECT_EQ(panel->awardType(), (std::vector<int32_t>{1001, 1009, 1002, 1003, 1011, 1012}));
    const auto& icons = panel->icons();
    ASSERT_EQ(icons.size(), 6u);
    EXPECT_EQ(icons[0]->imgKey(), "props_1001");
    // Four icons stand in a row: index 3 is 360 to the right of the text's left edge, and index 4
    // starts a new row 150 lower.
    EXPECT_EQ(icons[3]->x(), panel->infoTf()->x() + 360);
    EXPECT_EQ(icons[4]->x(), panel->infoTf()->x()) << "five wrap";
    EXPECT_EQ(icons[4]->y(), icons[0]->y() + 150);
    // The icons are there from the start, but the button stays hidden until setButton() has told
    // the state.
    EXPECT_FALSE(panel->bottomBtn()->visible());

    panel->setButton(7);
    EXPECT_TRUE(panel->bottomBtn()->visible());
    EXPECT_EQ(panel->bottomBtn()->text(), "Collect") << "an unknown state keeps the label";
    tap(panel->bottomBtn());
    panel->setButton(1);
    EXPECT_EQ(panel->bottomBtn()->text(), "Signed");
    tap(panel->bottomBtn());
    settle();
    EXPECT_TRUE(server.requests().empty()) << "states 1 and 7 send nothing";

    panel->setButton(0);
    EXPECT_EQ(panel->bottomBtn()->text(), "Sign");
    // The panel moves to state 1 by itself once the good reply has come, with no further call of
    // setButton().
    server.reply(ok(Json::object()));
    tap(panel->bottomBtn());
    settle();
    EXPECT_EQ(requestsTo("/tourney/sign"), 1u);
    EXPECT_EQ(panel->type(), 1);
    ASSERT_NE(game::ui::windows::DialoguePopUp::current(), nullptr);
    EXPECT_EQ(game::ui::windows::DialoguePopUp::current()->msgTf()->text(), "Done");

    // Collecting: every entry is booked before the list opens.
    panel->setButton(2);
    server.reply(ok(Json{{"reward",
                          {{{"type", "item"}, {"id", 1009}, {"num", 2}},
                           {{"type", "item"}, {"id", 1009}, {"num", 1}}}}}));
    // Called directly, in place of a tap on the button.
    panel->onReceiveClick();
    settle();
    EXPECT_EQ(rewardList.shown, 2u);
    // 2 + 1 = 3 pieces are booked by the time the list is shown, while the list itself has two
    // entries, as the reply does.
    EXPECT_EQ(rewardList.bookedWhenShown, 3);
    EXPECT_EQ(panel->type(), 3);
    EXPECT_EQ(panel->bottomBtn()->text(), "Collected");
}

// The damage differs from case to case: no data at all, a number for a group with an object for
// the camp array, and entries whose id is text, a fraction or missing. None yields an id, and the
// panel must still take a state.
TEST_F(CampPanelsTest, TheSignUpPanelTakesMissingOrDamagedRewardsAsEmpty) {
    for (const auto& [rank, camp] : std::vector<std::pair<Json, Json>>{
             {Json(), Json()},
             {Json{{"1", 5}}, Json{{"id", 1001}}},
             {Json{{"1", {{{"id", "x"}}, {{"id", 1.5}}, {{"num", 1}}}}}, Json::array({7})}}) {
        auto panel = platform::make<CampSignPan>(rank, camp);
        EXPECT_TRUE(panel->awardType().empty()) << rank.dump() << camp.dump();
        panel->setButton(0);
        EXPECT_TRUE(panel->bottomBtn()->visible());
        // This panel was not added to the root, so the test disposes of it itself.
        panel->dispose();
    }
}

TEST_F(CampPanelsTest, TheAwardsWindowWritesItsLinesAndKeepsThemUntilClosed) {
    // A rank line is the group's key, a full stop and four spaces, then each reward as name×number
    // with four more spaces, so the line also ends in spaces. A camp line is a single reward
    // without them.
    EXPECT_EQ(CampAwardPan::rankLine("2-3", rewards()["rank_reward"]["2-3"]),
              "2-3.    I1002×1    I1009×2    ");
    EXPECT_EQ(CampAwardPan::campLine(Json{{"id", 1011}, {"num", 2}}), "I1011×2");

    Json data = rewards();
    // Nine rewards on top of the three from rewards() make twelve camp lines against three rank
    // lines, so the list has to grow when the tab changes.
    for (int i = 0; i < 9; ++i) data["camp_reward"].push_back(Json{{"id", 1004}, {"num", i}});
    // gi() returns the open window or makes one if there is none, while current() gives null in
    // that case.
    auto* window = CampAwardPan::gi();
    window->openAward(data["rank_reward"], data["camp_reward"]);
    window->addPopUp();
    EXPECT_EQ(window->shownLines(),
              (std::vector<std::string>{"1.    I1001×1    I1009×3    ",
                                        "2-3.    I1002×1    I1009×2    ", "4-10.    I1003×1    "}));
    const auto records = window->rowRecords();
    // Index 1 is the camp tab; the window opens on index 0, the ranks.
    tap(window->groupBtn()->btns()[1].get());
    const auto lines = window->shownLines();
    ASSERT_EQ(lines.size(), 12u) << "as many rows as lines";
    EXPECT_EQ(lines[0], "I1009×1");
    // Index 11 is 3 + 8, the last of the added rewards, whose num is 8.
    EXPECT_EQ(lines[11], "I1004×8");
    EXPECT_TRUE(window->rowRecords()[0] == records[0]) << "the records are reused";
    // Opened again without closing: the lines and the tab stay.
    CampAwardPan::gi()->openAward(Json(), Json());
    // The call with empty data reached this same window and must not have cleared it.
    EXPECT_EQ(CampAwardPan::gi(), window);
    EXPECT_EQ(window->shownLines().size(), 12u);
    // Closed: the next window starts again on the rank tab with the new data.
    tap(window->closeBtn());
    EXPECT_EQ(CampAwardPan::current(), nullptr);
    // Closing has ended the first window, so gi() makes another, and this time openAward() takes
    // the data it is given.
    auto* next = CampAwardPan::gi();
    next->openAward(Json(), Json{{{"id", 1001}, {"num", 1}}});
    EXPECT_TRUE(next->shownLines().empty()) << "no rank groups";
    // The tab is changed without its button, and the lines can be read although addPopUp() was not
    // called for this window.
    next->showTab(1);
    EXPECT_EQ(next->shownLines(), std::vector<std::string>{"I1001×1"});
}

}  // namespace
}  // namespace game_test
