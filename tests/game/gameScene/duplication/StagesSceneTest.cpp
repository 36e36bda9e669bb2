/*
 * Drives the stages scene with prepared replies and checks what it shows, what it sends and what
 * it keeps. Most tests queue a reply, act on the area strip, a mission row or the mission info,
 * and settle before looking; the last two hand data straight to the reply handlers. Area indexes
 * start at 0 while area ids start at 1. List positions count the description as 0 and include an
 * open info row, so row(1) is the first mission, whereas missionRow() counts missions alone from
 * 0. The managers and the mission info are shared objects, so a test changes their values through
 * gi() and the scene sees them at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StagesFixture.h"
#include "game/HeldState.h"
#include "support/MutatedTexts.h"
#include "support/WrongTypedMembers.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::duplication::ClearCDPopUp;
using game::gameScene::duplication::ContinueBattlePan;
using game::gameScene::duplication::MissionInfo;
using game::managers::DuplicateManager;
using game::managers::UserInfo;
using platform::Json;

class StagesSceneTest : public StagesFixture {};

TEST_F(StagesSceneTest, TheFirstVisitLoadsAndShowsTheLastOpenAreaAndLaterVisitsAreReadyAtOnce) {
    open();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(scene->dataLoaded());
    auto* areas = scene->areaList();
    ASSERT_EQ(areas->buttonCount(), 8u);
    std::vector<bool> enabled;
    // Covers the three areas in the stage data and the first two beyond it.
    for (int32_t i = 0; i < 5; ++i) enabled.push_back(areas->button(i)->enabled());
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, false, false}));
    // Index 2 is area 3, the last one the stage data opens.
    EXPECT_EQ(scene->areaIdx(), 2);
    EXPECT_EQ(areas->currBtn(), areas->button(2));
    EXPECT_EQ(scene->depItem()->infoTf()->text(), "About area 3");
    // The description and the area's two missions: not all of the area, so no meal or next.
    EXPECT_EQ(scene->rolls().size(), 3u);
    EXPECT_TRUE(scene->cardList()->visible());
    EXPECT_TRUE(row(1)->usedUp()) << "a passed mission at its limit";

    areas->clickItem(3);
    EXPECT_EQ(scene->areaIdx(), 2) << "a closed area cannot be chosen";
    areas->clickItem(0);
    EXPECT_EQ(scene->areaIdx(), 0);
    ASSERT_EQ(scene->rolls().size(), 6u) << "description, three missions, meal, next";
    // The positions run: description 0, missions 1 to 3, meal 4, next-area button 5.
    EXPECT_EQ(game::gameScene::duplication::dupEntryContent(scene->rolls()[4]), scene->fanItem());
    EXPECT_EQ(game::gameScene::duplication::dupEntryContent(scene->rolls()[5]), scene->nextBtn());
    areas->clickItem(1);
    // One description, two missions and the next-area button make four.
    EXPECT_EQ(scene->rolls().size(), 4u) << "the meal of area 2 is taken: next at once";

    // No reply is queued and nothing is waited for: the second visit must report ready from the
    // data already held, inside this call.
    scene->initialize();
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(requestsTo("/duplicate/getData"), 1u);
    EXPECT_EQ(scene->areaIdx(), 1) << "the area shown when left";
}

TEST_F(StagesSceneTest, AFailedFirstLoadAsksAgainOnTheNextVisit) {
    // open() wraps its data as a success, so a refused first load is set up by hand here.
    server.reply(Json{{"errno", -1}, {"error", "down"}}.dump());
    scene = platform::make<DuplicationScene>();
    scene->addEventListener("SCENEREADY", platform::Function([this] { ++ready; }));
    root()->addChild(scene.get());
    scene->initialize();
    settle();
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(scene->dataLoaded());
    server.reply(ok(stageData()));
    // The same scene is visited again. Since no data was loaded, it sends a second request instead
    // of reporting ready.
    scene->initialize();
    settle();
    EXPECT_EQ(requestsTo("/duplicate/getData"), 2u);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(scene->areaList()->buttonCount(), 8u);
}

TEST_F(StagesSceneTest, TheStripScrollsTheChosenAreaToTheThirdPlace) {
    open();
    auto* areas = scene->areaList();
    // The stage data leaves indexes 3 and 4 closed; both are opened first so that index 4 can be
    // chosen.
    areas->updataAreaBtn(3);
    areas->updataAreaBtn(4);
    areas->defaultSelected(4);
    areas->cardList()->validate();
    loop().runFrames(2);  // a throw of no duration ends on the next frame
    // With index 4 in the third place, the two buttons before the one at index 2 have left the
    // strip on the left.
    EXPECT_DOUBLE_EQ(areas->cardList()->horizontalScrollPosition(), 344)
        << areas->cardList()->maxHorizontalScrollPosition();
    EXPECT_EQ(scene->areaIdx(), 4);
    areas->cardList()->scrollToPosition(0, 0);
    areas->defaultSelected(2);
    areas->cardList()->validate();
    loop().runFrames(2);
    // Index 2 is the third place already, so the strip rests at its start.
    EXPECT_DOUBLE_EQ(areas->cardList()->horizontalScrollPosition(), 0);
    // Eight buttons have the indexes 0 to 7, so 8 is one past the end and the selection stays.
    areas->defaultSelected(8);
    EXPECT_EQ(scene->areaIdx(), 2) << "no such button";
}

TEST_F(StagesSceneTest, WithEveryAreaPassedTheLastAreaIsShownAndNextDoesNothing) {
    Json all = Json::object();
    int id = 1;
    for (int a = 1; a <= areaCount; ++a) {
        Json list = Json::array();
        // The id runs on from area to area as in the configuration, giving 1 to 13 with three
        // stars each.
        for (int m = 0; m < counts[a - 1]; ++m) list.push_back(pass(id++, 3));
        all[std::to_string(a)] = Json{{"energy", 1}, {"missions", list}};
    }
    open(Json{{"duplicateList", all}});
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(scene->areaIdx(), areaCount - 1);
    // The last index, 7, has no area after it to move to.
    scene->onNextDup();
    EXPECT_EQ(scene->areaIdx(), areaCount - 1);
}

TEST_F(StagesSceneTest, TheListShowsOnceEveryHeadLoadedOrFailedAndAtOnceForAnEmptyArea) {
    // Mission 7 belongs to area 3, which is shown on opening, and its head is named after its id.
    // settle() still returns, because it waits for server requests and not for pictures.
    StageHeads::never.insert("cardHead_7");
    open();
    EXPECT_FALSE(scene->cardList()->visible()) << "a head still loading";
    StageHeads::never.clear();
    // Set before the click, since a loader reads the sets at the moment it is asked for a picture.
    StageHeads::failing.insert("cardHead_1");
    scene->areaList()->clickItem(0);
    // Two of the three heads arrive during the click; the fault of the third is only posted, so
    // the list stays hidden until the posted work runs.
    EXPECT_FALSE(scene->cardList()->visible());
    loop().runPosted();
    EXPECT_TRUE(scene->cardList()->visible()) << "a failed head counts";
    // Once: the passed area shows its description, three missions, the meal and the next-area
    // button, no row twice.
    ASSERT_EQ(scene->rolls().size(), 6u);
    EXPECT_EQ(game::gameScene::duplication::dupEntryContent(scene->rolls()[4]), scene->fanItem());
    EXPECT_EQ(game::gameScene::duplication::dupEntryContent(scene->rolls()[5]), scene->nextBtn());
    // The row that showed mission 6's face before shows none for the head that failed.
    auto* failed = scene->headOf(0)->head();
    ASSERT_NE(failed->icon, nullptr);
    EXPECT_FALSE(failed->icon->visible());
    EXPECT_TRUE(scene->headOf(1)->head()->icon->visible());

    // An area without rows.
    DuplicateManager::gi().getMissionDataByAid(2)->clear();
    // With no missions there is no head to wait for, so the list shows at once. Index 1 is the
    // area with id 2, whose missions were just removed, and the description is the one row left.
    scene->areaList()->clickItem(1);
    EXPECT_TRUE(scene->cardList()->visible());
    EXPECT_EQ(scene->rolls().size(), 1u);
}

TEST_F(StagesSceneTest, TheMissionInfoOpensBelowTheTappedMissionAndMoves) {
    open();
    scene->areaList()->clickItem(0);
    scene->showMission(1);
    // The info takes the position right below its mission: 1 + 1 = 2.
    EXPECT_EQ(scene->beforeIdx(), 2);
    // A second tap on the same mission closes the info, and -1 stands for none open.
    scene->showMission(1);
    EXPECT_EQ(scene->beforeIdx(), -1);
    scene->showMission(3);
    EXPECT_EQ(scene->beforeIdx(), 4);
    // The tapped mission lies above the open info, so its position holds when that row is taken
    // out, and the info lands at 2.
    scene->showMission(1);
    EXPECT_EQ(scene->beforeIdx(), 2);
    EXPECT_EQ(MissionInfo::gi()->dupVO()->id, 1);
    // With the info at 2, the missions stand at 1, 3 and 4. Taking the info out moves the third
    // mission from 4 up to 3, so the new info belongs at 4 and not at 5.
    scene->showMission(4);  // the third mission, below the open info
    EXPECT_EQ(scene->beforeIdx(), 4);
    EXPECT_EQ(MissionInfo::gi()->dupVO()->id, 3);
    // Three missions and the info make four; the description, the meal and the next-area button
    // are not counted.
    EXPECT_EQ(scene->itemLen(), 4) << "the info row counts";
    EXPECT_EQ(scene->missionRow(2)->dupVO()->id, 3);
    scene->showMission(0);
    EXPECT_EQ(scene->beforeIdx(), 4) << "the description opens nothing";
}

TEST_F(StagesSceneTest, ABattleTapIsGatedByEnergyThenByTheDailyLimitAndVip) {
    open();
    auto* limited = row(1);  // mission 6, at its limit
    ASSERT_TRUE(limited->usedUp());
    // Both barriers hold at once here, no energy and a spent limit, which shows which one is asked
    // first. A null message means that the reset question was not even built.
    UserInfo::gi().energy = 0;
    limited->onBattleClick();
    EXPECT_EQ(buyBacks, std::vector<int32_t>{1}) << "no energy: the buy-back window first";
    EXPECT_EQ(scene->msgTf(), nullptr);

    UserInfo::gi().energy = 30;
    struct Case {
        int32_t type;
        const char* cost;
    };
    // The price follows the mission's type: 1, 5 or 10 gold for types 1, 2 and 3. For type 2 the
    // text reads "Used up. Reset for 5 gold".
    for (const Case c : {Case{1, "1"}, Case{2, "5"}, Case{3, "10"}}) {
        limited->dupVO()->type = c.type;
        limited->onBattleClick();
        ASSERT_NE(scene->msgTf(), nullptr);
        EXPECT_EQ(scene->msgTf()->text(), std::string("Used up. Reset for ") + c.cost + " gold");
        // Closed in each round, so that the next tap asks its question anew.
        game::tools::AlertManager::gi()->closeDialogue();
    }
    UserInfo::gi().vipLevel = 2;
    // The message object remains from the earlier questions. Emptying it shows whether this tap
    // writes a new price into it.
    scene->msgTf()->setText("");
    limited->onBattleClick();
    EXPECT_EQ(scene->msgTf()->text(), "") << "VIP 2: no reset offered";
    game::tools::AlertManager::gi()->closeDialogue();
    // Up to here there were only questions and refusals, and neither may reach the server.
    EXPECT_EQ(requestsTo("/duplicate/start"), 0u);
    EXPECT_EQ(requestsTo("/duplicate/clearTimes"), 0u);

    // The paid reset refreshes the row.
    UserInfo::gi().vipLevel = 3;
    limited->onBattleClick();
    // Queued after the tap, because the tap just opens the question; the request leaves with
    // sureResetBattle(), the step taken on agreeing.
    server.reply(ok(Json{{"mission_info", {{"id", 6}, {"times", 0}}}}));
    scene->sureResetBattle();
    settle();
    // Asked through row(1) again, so that the row the list now holds is the one checked.
    EXPECT_FALSE(row(1)->usedUp());
    EXPECT_EQ(row(1)->dupVO()->times, 0);
}

TEST_F(StagesSceneTest, AFailedStartGivesTheRowItsButtonBackAndAsksTheStagesAgain) {
    open();
    auto* current = row(2);  // mission 7, current
    // Queued before the tap, which sends the start request itself.
    server.reply(Json{{"errno", -1}, {"error", "refused"}}.dump());
    current->onBattleClick();
    // While the request is under way the button is off and the list cannot scroll, so no second
    // battle can be started. Both must come back after a refusal, or the player would be stuck.
    EXPECT_FALSE(current->batBtn()->enabled());
    EXPECT_FALSE(scene->hasScroll());
    settle();
    EXPECT_TRUE(current->batBtn()->enabled());
    EXPECT_TRUE(scene->hasScroll());
    EXPECT_EQ(requestsTo("/duplicate/start"), 1u);
    const auto requests = server.requests();
    ASSERT_GE(requests.size(), 2u);
    // The last request is the reload of the stages that follows the refusal, so the start request
    // is the one before it.
    const std::string body = requests[requests.size() - 2].body;
    EXPECT_NE(body.find("id=7"), std::string::npos);
    EXPECT_NE(body.find("copyId=3"), std::string::npos);
    // A refusal may tell that the server has moved on (a new day's counts): the stages are
    // asked again.
    EXPECT_EQ(requestsTo("/duplicate/getData"), 2u);
}

// Three rewards, although the test's batch asks for ten battles: this keeps apart what the reply
// decides, the rows shown, and what the request decides, the times counted.
Json batchReply() {
    return Json{{"batch_reward",
                 Json::array({Json{{"user_exp", 12}, {"coin", 30}, {"award", Json::object()}},
                              Json{{"user_exp", 12}, {"coin", 30}, {"award", Json::object()}},
                              Json{{"user_exp", 12}, {"coin", 30}, {"award", Json::object()}}})},
                {"deck_info", Json::object()},
                {"cooldown", 300}};
}

TEST_F(StagesSceneTest, ABatchShowsItsRowsCoolsDownAndClosesIntoTheLevelUp) {
    open();
    scene->areaList()->clickItem(0);
    scene->showMission(1);
    server.reply(ok(batchReply()));
    MissionInfo::gi()->onBtnClick();
    EXPECT_FALSE(scene->hasScroll());
    settle();
    EXPECT_TRUE(scene->hasScroll());
    const std::string body = server.requests().back().body;
    // Mission 1 has fought 0 of 10 times, so the batch asks for all ten that are left.
    EXPECT_NE(body.find("times=10"), std::string::npos) << body;
    auto* pan = ContinueBattlePan::current();
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->rowCount(), 3u);
    // 0 + 10 from the request, not the three rows of the reply.
    EXPECT_EQ(row(1)->dupVO()->times, 10) << "the batch counts against the day";
    EXPECT_TRUE(MissionInfo::gi()->cdTf()->visible());
    EXPECT_FALSE(MissionInfo::gi()->continueBtn()->btnEnabel());

    // Set by hand, as no real level-up happens here. Closing the results reads the flag, prepares
    // the level-up panel before showing it, and clears the flag so that it is shown once.
    Global::hasLevelUp = true;
    pan->closeBtn()->callBackFunc()();
    EXPECT_EQ(levelUp.calls, (std::vector<std::string>{"setUpgradePan", "addPopUp"}));
    EXPECT_FALSE(Global::hasLevelUp);

    // The grey button offers the clear; its reply turns the button ready.
    MissionInfo::gi()->onBtnClick();
    auto* popup = ClearCDPopUp::current();
    ASSERT_NE(popup, nullptr);
    // The reply carries no fields: success alone ends the cool-down.
    server.reply(ok(Json::object()));
    // Runs the button's own callback, which sends the clear request.
    popup->rightBtn()->callBackFunc()();
    settle();
    EXPECT_EQ(requestsTo("/duplicate/clearBatchCooldown"), 1u);
    EXPECT_FALSE(MissionInfo::gi()->cdTf()->visible());
}

TEST_F(StagesSceneTest, AFailedBatchOpensTheListAgain) {
    open();
    scene->areaList()->clickItem(0);
    scene->showMission(1);
    server.reply(Json{{"errno", -1}, {"error", "cooling"}}.dump());
    MissionInfo::gi()->onBtnClick();
    settle();
    // The batch locked the list when it was sent. The refusal has to unlock it, and no results
    // panel may appear.
    EXPECT_TRUE(scene->hasScroll());
    EXPECT_EQ(ContinueBattlePan::current(), nullptr);
}

// Stage, reset and batch replies whose members come with other types keep the stages, the
// times and the cool-down held.
TEST_F(StagesSceneTest, WrongTypedMembersKeepTheStages) {
    open();
    scene->areaList()->clickItem(0);
    scene->showMission(1);
    // A snapshot of the held state together with the cool-down, so that one comparison covers
    // both.
    auto state = [] {
        Json held = game::testing::heldState();
        held["cooldown"] = DuplicateManager::CDTime;
        return held;
    };
    // Gives mission 1 a count other than zero before the snapshot. A wrong value read as 0 then
    // shows as a difference.
    scene->onResetResult(Json{{"mission_info", {{"id", 1}, {"times", 3}}}});
    const Json held = state();
    platform::TraceCapture quiet;
    // One value of each kind a reader may meet in place of the right one; in some calls the object
    // or the array is itself the right kind.
    const Json others[] = {nullptr, true, "x", Json::array(), Json::object()};
    for (const Json& other : others) {
        // An object is the proper type for this member, so an empty one would be taken as real
        // stage data.
        if (!other.is_object()) scene->onDupData(Json{{"duplicateList", other}});
        scene->onDupData(Json{{"batch_cooldown", other}});
        // The empty reward list is well-formed, so the wrong cool-down is the one thing tested; a
        // results panel that opens is closed before the next step.
        scene->onContinueData(Json{{"cooldown", other}, {"batch_reward", Json::array()}});
        if (auto* pan = ContinueBattlePan::current()) pan->closeBtn()->callBackFunc()();
        scene->onResetResult(Json{{"mission_info", other}});
        scene->onResetResult(Json{{"mission_info", {{"id", 1}, {"times", other}}}});
        EXPECT_EQ(state(), held) << other.dump();
        // Puts the count back to 3, so each value starts from the same state even if the one
        // before it changed something.
        scene->onResetResult(Json{{"mission_info", {{"id", 1}, {"times", 3}}}});
    }
}

TEST_F(StagesSceneTest, TheBatchAndResetReplyReadersTakeDamagedReplies) {
    open();
    scene->areaList()->clickItem(0);
    scene->showMission(1);
    const std::string batch = batchReply().dump();
    const std::string reset = Json{{"mission_info", {{"id", 1}, {"times", 3}}}}.dump();
    int parsed = 0;
    for (const std::string* valid : {&batch, &reset}) {
        for (const std::string& text : testing_support::mutatedTexts(*valid, 1500, 60)) {
            // With exceptions turned off, text that is not JSON comes back as a discarded value
            // and is skipped. What remains is readable but may lack members or hold other types.
            const Json data = Json::parse(text, nullptr, false);
            if (data.is_discarded()) continue;
            ++parsed;
            if (valid == &batch) {
                scene->onContinueData(data);
                if (auto* pan = ContinueBattlePan::current()) {
                    const Json* list = data.is_object() && data.contains("batch_reward")
                                           ? &data["batch_reward"]
                                           : nullptr;
                    // The panel shows one row per entry when the reward list is an array, and none
                    // when it is absent or of another type.
                    EXPECT_EQ(pan->rowCount(), list && list->is_array() ? list->size() : 0u);
                    // Closed each time, so that the next reply's panel is not confused with this
                    // one.
                    pan->closeBtn()->callBackFunc()();
                }
                // Whatever the damaged number was, the cool-down must not fall below zero; the
                // same holds for the day's count in the other branch.
                EXPECT_GE(DuplicateManager::CDTime, 0);
            } else {
                scene->onResetResult(data);
                EXPECT_GE(row(1)->dupVO()->times, 0);
            }
        }
    }
    // Guards the test itself: if hardly any changed text could still be parsed, the loop would
    // pass without having checked much.
    EXPECT_GT(parsed, 200);
    // Huge and deeply nested.
    Json deep = Json::array();
    // Each round wraps the value in one more array, which gives 61 levels with the empty one
    // inside.
    for (int i = 0; i < 60; ++i) deep = Json::array({deep});
    // 1e300 is far beyond the range of a 64-bit integer, so the cool-down cannot simply be
    // converted. The call has to return without failing; no particular result is asked for.
    scene->onContinueData(Json{{"batch_reward", deep}, {"deck_info", deep}, {"cooldown", 1e300}});
    if (auto* pan = ContinueBattlePan::current()) pan->closeBtn()->callBackFunc()();
    Json many = Json::array();
    // The entries hold just the experience, without coins or awards, and each must still get its
    // row.
    for (int i = 0; i < 300; ++i) many.push_back(Json{{"user_exp", i}});
    scene->onContinueData(Json{{"batch_reward", many}, {"cooldown", -5}});
    ASSERT_NE(ContinueBattlePan::current(), nullptr);
    EXPECT_EQ(ContinueBattlePan::current()->rowCount(), 300u);
    // The cool-down of -5 is held as 0.
    EXPECT_EQ(DuplicateManager::CDTime, 0);
}

}  // namespace
}  // namespace game_test
