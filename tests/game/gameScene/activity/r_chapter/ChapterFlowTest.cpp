/*
 * Plays the chapter pages end to end: a snatch that passes through the battle scene, repeated
 * openings of the holders' list, and handlers fed with damaged replies. The first two tests put
 * chapters into the stored state, log in again so that the client reads them, then move by taps
 * and end by comparing client and server. The third hands mutated JSON straight to the handlers,
 * so it sets the static chapter data of ActivityManager itself and compares nothing with the
 * server. The holders' list is one shared instance and the chapter data is static, which is why
 * the order of resets matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/TextField.h"
#include "game/ListRows.h"
#include "game/ServerStateCheck.h"
#include "game/gameScene/activity/ActIconList.h"
#include "game/gameScene/activity/ChapterForgeFixture.h"
#include "game/gameScene/activity/forge/ForgeActivityPan.h"
#include "game/gameScene/activity/r_chapter/RCBattleItem.h"
#include "game/gameScene/activity/r_chapter/RChapterActivityPan.h"
#include "game/gameScene/activity/r_chapter/RChapterBattlePan.h"
#include "game/gameScene/battle/BattleScene.h"
#include "game/gameScene/battle/IBattleResultScreen.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "game/gameScene/battle/result/BattleResultScreen.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/items/OtherItem.h"
#include "game/items/TextBgItem.h"
#include "game/managers/DuplicateManager.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/button/CloseButton.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
#include "platform/Trace.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::SceneController;
using game::gameScene::activity::r_chapter::RChapterActivityPan;
using game::gameScene::activity::r_chapter::RChapterBattlePan;

class ChapterFlowTest : public ChapterForgeFixture {
protected:
    void TearDown() override { ChapterForgeFixture::TearDown(); }
};

// From the footer to a chapter page, its holders, a snatch replayed by the battle scene and
// back to the hub, where the page shows what the snatch brought.
TEST_F(ChapterFlowTest, FromTheFooterASnatchIsReplayedAndTheHubShowsItsOutcome) {
    playOnTheMainPage("chapter-flow");
    const int32_t skill = skillOf("C", 1);
    ASSERT_GT(skill, 0);
    // The counts stand for fragments 1, 2 and 3 in order: one of the first, none of the others.
    // Slot 2 shows fragment 2 of a three-fragment chapter, so it is a missing one and opens the
    // holders.
    editStored([&](Json& state) { giveChapters(state, {{skill, {1, 0, 0}}}); });
    relogin();
    auto* controller = SceneController::gi();
    openPage(ActivityManager::defaultIconNum);
    // Chapter pages start at index defaultIconNum, so this is the first chapter's page. The cast
    // gives null when another kind of panel stands there.
    auto* page =
        dynamic_cast<RChapterActivityPan*>(hub()->panelAt(size_t(ActivityManager::defaultIconNum)));
    ASSERT_NE(page, nullptr);
    expectLayoutOk(Global::gameLayer.get(), "the chapter page from the footer", kStrictLayout);

    tapOn(page->slot(2));
    settle();
    auto* list = RChapterBattlePan::gi();
    ASSERT_NE(list->parent(), nullptr);
    // The list is brought up to date before its layout is measured and its first row is tapped.
    list->cardList()->validate();
    expectLayoutOk(Global::windowLayer.get(), "the holders", kStrictLayout);
    tapOn(list->row(0)->btn());
    settle();
    ASSERT_EQ(asked("/block/attack"), 1u);

    // The replay; the page hears the outcome once the battle scene is set up.
    EXPECT_EQ(watchBattle("the snatch's battle").back(), "on the result screen");
    // A fatal assertion inside a helper only leaves that helper. Without this check the test would
    // go on after a battle that was never set up.
    ASSERT_FALSE(HasFatalFailure());
    // The outcome is read from the battle data instead of being assumed, so both a won and a lost
    // snatch have their own expectations below. The first half of the pair says whether the
    // fragment was gained.
    const bool got =
        RChapterBattlePan::attackOutcome(game::managers::DuplicateManager::battleData).first;
    EXPECT_EQ(list->parent() == nullptr, got) << "a won fragment closes the list";
    // The flag is a message to the hub: a snatch without a fragment leaves it set until the hub is
    // shown again and opens the failure dialogue.
    EXPECT_EQ(RChapterActivityPan::showDialog, !got);
    closeBattle("the snatch's battle");
    settle();
    EXPECT_EQ(controller->currentSnece, hub());
    if (got) {
        // Fragment 2 started at 0, so a single won fragment must read 1 here without another
        // login.
        EXPECT_EQ(page->slot(2)->num(), 1);
        EXPECT_TRUE(page->visible());
        expectLayoutOk(Global::gameLayer.get(), "the chapter page after a won snatch",
                       kStrictLayout);
    } else {
        ASSERT_NE(game::ui::windows::DialoguePopUp::current(), nullptr);
        EXPECT_TRUE(list->visible());
        expectLayoutOk(game::ui::windows::DialoguePopUp::current(), "the snatch failure",
                       kStrictLayout);
        // The dialogue is answered first, then the list is left by its back button, which brings
        // the page back.
        tapOn(game::ui::windows::DialoguePopUp::current()->rightBtn());
        settle();
        expectLayoutOk(Global::windowLayer.get(), "the holders after the failure", kStrictLayout);
        tapOn(list->backBtn());
        settle();
        EXPECT_TRUE(page->visible());
        expectLayoutOk(Global::gameLayer.get(), "the chapter page after a lost snatch",
                       kStrictLayout);
    }
    expectClientMatchesServer("the end");
}

// The holders' list draws its holders on every opening, and after "换对手": every holder row
// and the refresh button, in order, none missing or left over from the opening before.
TEST_F(ChapterFlowTest, TheHoldersListDrawsEveryHolderAtEachOpening) {
    playOnTheMainPage("chapter-holders");
    const int32_t skill = skillOf("C", 1);
    ASSERT_GT(skill, 0);
    editStored([&](Json& state) { giveChapters(state, {{skill, {1, 0, 0}}}); });
    relogin();
    openPage(ActivityManager::defaultIconNum);
    auto* page =
        dynamic_cast<RChapterActivityPan*>(hub()->panelAt(size_t(ActivityManager::defaultIconNum)));
    ASSERT_NE(page, nullptr);
    auto* list = RChapterBattlePan::gi();
    // Scrolls to the top before reading the drawn rows, since an earlier position would show
    // another part of the list. The refresh button is the last row: with 4 rows shown, drawn[0] to
    // drawn[2] must be the holders and drawn[3] the button.
    auto expectHolders = [&](const std::string& where) {
        list->cardList()->setVerticalScrollPosition(0);
        const auto drawn = expectRowsFollowData(list->cardList(), "content", where);
        // Guards the indexing and the call of back() below. It leaves only the lambda, which is
        // why the lambda returns nothing.
        ASSERT_EQ(drawn.size(), list->shownRows()) << where << ": the holders and the button";
        for (size_t i = 0; i + 1 < list->shownRows(); ++i)
            EXPECT_EQ(drawn[i], list->row(i)) << where << ": holder " << i;
        EXPECT_EQ(drawn.back(), list->refreshBtn()) << where;
    };
    // The same list instance serves all three rounds, so rows kept from one opening would turn up
    // in the next.
    for (int opening = 1; opening <= 3; ++opening) {
        tapOn(page->slot(2));
        settle();
        ASSERT_NE(list->parent(), nullptr);
        ASSERT_EQ(list->shownRows(), 4u) << "three holders and the button";
        expectHolders("opening " + std::to_string(opening));
        expectLayoutOk(Global::windowLayer.get(), "the holders");
        tapOn(list->backBtn());
        settle();
        EXPECT_EQ(list->parent(), nullptr);
    }
    tapOn(page->slot(2));
    settle();
    tapOn(list->refreshBtn());
    settle();
    // Three openings in the loop, the fourth after it and one refresh make five requests; going
    // back asks nothing.
    EXPECT_EQ(asked("/skill/getOtherHasBlock"), 5u);
    expectHolders("after a refresh");
    tapOn(list->backBtn());
    settle();
    expectClientMatchesServer("the end");
}

// Damaged replies of the holders, the attack and the merge change nothing they should not.
TEST_F(ChapterFlowTest, DamagedChapterRepliesAreReadSafely) {
    playOnTheMainPage("chapter-mutations");
    const int32_t skill = skillOf("C", 1);
    // One chapter without any fragments, written straight into the client's static data; the
    // server is not told.
    ActivityManager::skillChapData = Json::array({skill});
    ActivityManager::saveChapterData(Json::array());
    int merges = 0;
    // The callback stands in for the hub's and only counts how often the page hands itself over
    // after a merge.
    auto page = platform::make<RChapterActivityPan>(platform::Function([&] { ++merges; }));
    page->setChapeterIdx(0);
    auto* list = RChapterBattlePan::gi();

    // The sample mixes an id as number and as text, and holders with three cards, one card and
    // none, so that the mutations start from each of these shapes.
    const std::string holders = R"({"user_list": [{"userid": 900001, "name": "甲", "level": 5,
        "cardsType": [2010, 2020, 2030]}, {"userid": "900002", "name": "乙", "level": 7,
        "cardsType": [2040]}, {"userid": 900003, "name": "丙", "level": 9, "cardsType": []}]})";
    for (const auto& text : testing_support::mutatedTexts(holders, 1500, 681)) {
        // With exceptions turned off, a text that is no longer JSON gives a discarded value. It is
        // skipped, because the handlers take parsed replies only.
        const Json reply = Json::parse(text, nullptr, false);
        if (reply.is_discarded()) continue;
        list->onListResult(platform::Value::fromJson(reply));
        // The refresh row stays even when no holder can be read, and no more than three holders
        // are shown beside it: 1 to 4 rows.
        ASSERT_GE(list->shownRows(), 1u);
        ASSERT_LE(list->shownRows(), 4u);
        // A brace in a name would mean that a JSON object had been written out as text.
        for (size_t i = 0; i + 1 < list->shownRows(); ++i)
            ASSERT_EQ(list->row(i)->nameTf()->text().find('{'), std::string::npos);
    }

    const std::string attack = R"({"result": 1, "battle": {"result": true, "star": 3},
        "block": {"type": 1, "item_id": 4004, "num": 1, "blockType": 2}})";
    int got = 0;
    for (const auto& text : testing_support::mutatedTexts(attack, 2000, 682)) {
        const Json reply = Json::parse(text, nullptr, false);
        if (reply.is_discarded()) continue;
        got += RChapterBattlePan::attackOutcome(reply).first;
    }
    // At least one mutated reply must still bring a fragment, otherwise the loop would have
    // exercised nothing but rejections.
    EXPECT_GT(got, 0);
    EXPECT_EQ(RChapterBattlePan::attackOutcome(Json::parse(R"({"result": 0, "battle": 1})")),
              std::make_pair(false, false));

    // The skill's id goes into the merged skill, the chapter list and the fragment record alike,
    // so that the undamaged reply describes a chapter that goes on with one piece of fragment 1.
    const std::string merge = R"({"mergeskilldata": {"id": 77, "skillId": )" +
                              std::to_string(skill) + R"(, "level": 1}, "skill_list": [)" +
                              std::to_string(skill) + R"(], "user_items": [{"skillId": )" +
                              std::to_string(skill) + R"(, "blockType": 1, "num": 1}]})";
    // A merge whose chapter stays redraws the page; one whose list no longer names the chapter
    // hands the page to the hub, once.
    ActivityManager::skillChapData = Json::array({skill});
    ActivityManager::saveChapterData(Json::array());
    page->onMergeResult(platform::Value::fromJson(Json::parse(merge)));
    RChapterActivityPan::closeSkillWindow();
    EXPECT_EQ(merges, 0);
    // The same reply with an empty chapter list: the chapter is over, and the counter goes from 0
    // to 1.
    Json ended = Json::parse(merge);
    ended["skill_list"] = Json::array();
    page->onMergeResult(platform::Value::fromJson(ended));
    RChapterActivityPan::closeSkillWindow();
    EXPECT_EQ(merges, 1);
    ActivityManager::isRemoveChap = false;  // as the hub does once it took the page away
    for (const auto& text : testing_support::mutatedTexts(merge, 1500, 683)) {
        const Json reply = Json::parse(text, nullptr, false);
        if (reply.is_discarded()) continue;
        // Each round starts again from one empty chapter, so a reply accepted earlier cannot hide
        // what the next one does.
        ActivityManager::skillChapData = Json::array({skill});
        ActivityManager::saveChapterData(Json::array());
        page->onMergeResult(platform::Value::fromJson(reply));
        page->onFailResult(platform::Value::fromJson(reply));
        game::ui::windows::skillInfo::SkillInfoWindow::gi()->closePopUp();
        // After both the success and the failure handler have read the damaged reply, no slot may
        // show a negative count.
        for (size_t i = 0; i < RChapterActivityPan::SLOTS; ++i) ASSERT_GE(page->slot(i)->num(), 0);
    }

    // Chapter lists, fragment records and counts of another type keep the chapters held.
    const Json records =
        Json::parse(R"([{"skillId": )" + std::to_string(skill) + R"(, "blockType": 1, "num": 2}])");
    // Builds a fresh JSON array from the three statics, so the value kept in "held" does not
    // follow later changes to them.
    auto chapters = [] {
        return Json::array({ActivityManager::skillChapData, ActivityManager::chapterData,
                            ActivityManager::chapItems});
    };
    platform::TraceCapture quiet;
    for (const Json& other :
         {Json(nullptr), Json(true), Json("x"), Json::array(), Json::object()}) {
        ActivityManager::skillChapData = Json::array({skill});
        ActivityManager::saveChapterData(records);
        const Json held = chapters();
        // An array is a proper chapter list, and an empty one would end the chapter, so arrays are
        // left out here. The second call likewise leaves out arrays and objects; for those the
        // comparison simply confirms that nothing moved.
        if (!other.is_array())
            page->onMergeResult(
                platform::Value::fromJson(Json{{"skill_list", other}, {"user_items", records}}));
        EXPECT_EQ(chapters(), held) << other.dump();
        if (!other.is_array() && !other.is_object())
            page->onMergeResult(platform::Value::fromJson(
                Json{{"skill_list", Json::array({skill})}, {"user_items", other}}));
        EXPECT_EQ(chapters(), held) << other.dump();
        // A failure reply maps fragment numbers to counts. Whatever stands in place of the count,
        // the 2 held for fragment 1 must survive.
        page->onFailResult(platform::Value::fromJson(Json{{"1", other}}));
        EXPECT_EQ(ActivityManager::chapterData[std::to_string(skill)]["1"], 2) << other.dump();
    }

    using game::gameScene::activity::forge::ForgeActivityPan;
    auto forge = platform::make<ForgeActivityPan>();
    const std::string forged = R"({"equipInfo": {"id": 31, "eqTypeId": 1001, "level": 1,
        "rarity": "D", "type": 1, "belonging": 0}})";
    for (const auto& text : testing_support::mutatedTexts(forged, 1500, 684)) {
        const Json reply = Json::parse(text, nullptr, false);
        if (reply.is_discarded()) continue;
        // Set again for every reply, because a booked result turns it into -1. It equals the
        // eqTypeId of the undamaged reply.
        ForgeActivityPan::equipId = 1001;
        forge->onResult(platform::Value::fromJson(reply));
        const bool booked = ForgeActivityPan::equipId == -1;
        // Booking and showing go together: a piece is visible exactly when the pending id was
        // cleared.
        ASSERT_EQ(booked, forge->equip()->visible()) << text;
        ASSERT_EQ(forge->numTf1()->textTf()->text().find('-'), std::string::npos);
        // Hidden again so that the next round's visibility comes from its own reply.
        forge->equip()->setVisible(false);
    }
    // The pictures asked for arrive before the pages go.
    play(2000);
    settle();
    // Both pages were made by this test and not by the hub, so the test disposes them itself.
    page->dispose();
    forge->dispose();
    // Fed made-up replies, the client holds what no server gave: nothing to compare.
}

}  // namespace
}  // namespace game_test
