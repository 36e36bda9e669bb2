/*
 * Checks the hub's chapter pages and the list of rivals that a missing fragment opens: which slots
 * show, when a page redraws, and what failed snatches, merges and refusals leave behind. Tests set
 * up by withChapters, which stores the chapters, logs in again and opens the hub, so pages are
 * built from server data. Taps then cause requests, settle() lets them finish, and asked() counts
 * them by route. The pages also read static data of ActivityManager, which some tests change
 * directly to make client and server differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/TextField.h"
#include "game/ScreenShot.h"
#include "game/ServerStateCheck.h"
#include "game/ShownParts.h"
#include "game/gameScene/activity/ActIconList.h"
#include "game/gameScene/activity/ChapterForgeFixture.h"
#include "game/gameScene/activity/r_chapter/RCBattleItem.h"
#include "game/gameScene/activity/r_chapter/RChapterActivityPan.h"
#include "game/gameScene/activity/r_chapter/RChapterBattlePan.h"
#include "game/gameScene/duplication/CostRecoverPan.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/OtherItem.h"
#include "game/items/TextBgItem.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Lang.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"

namespace game_test {
namespace {

using game::gameScene::activity::r_chapter::RChapterActivityPan;
using game::gameScene::activity::r_chapter::RChapterBattlePan;
using game::tools::Lang;
using game::ui::windows::DialoguePopUp;

class ChapterPageTest : public ChapterForgeFixture {
protected:
    // The player (on the main page) given these chapters, on the hub's first chapter page.
    void withChapters(const std::vector<std::pair<int32_t, std::vector<int>>>& chapters) {
        // Checked before the store is edited, so that an id missing from the table does not become
        // a broken chapter. The assertion leaves only this helper, not the test that called it.
        for (const auto& chapter : chapters) ASSERT_GT(chapter.first, 0) << "a skill of the table";
        editStored([&](Json& state) { giveChapters(state, chapters); });
        relogin();
        game::gameScene::SceneController::gi()->gotoActivityScene(8);
        settle();
    }
    // Chapters count from 0 behind the hub's fixed panels, so chapter 2 is panel defaultIconNum +
    // 2. The result is null when the panel there is not a chapter page.
    RChapterActivityPan* page(int32_t k) {
        return dynamic_cast<RChapterActivityPan*>(
            hub()->panelAt(size_t(ActivityManager::defaultIconNum + k)));
    }
    // Selects the page as a click on its icon would, and looks it up only after the switch has
    // settled.
    RChapterActivityPan* showPage(int32_t k) {
        hub()->clickIconFun(ActivityManager::defaultIconNum + k);
        settle();
        return page(k);
    }
    // The shown slots: (slot, picture key, count, ordinal).
    struct Shown {
        size_t slot;
        std::string key;
        int32_t count;
        // Place among the shown slots, counted from 0, while "slot" is the fixed position on the
        // page. With slots 1, 2, 4 and 5 in use, slot 4 has ordinal 2 and stands for fragment 3.
        int32_t ordinal;
        // Lets a test compare whole lists at once, order included.
        bool operator==(const Shown&) const = default;
    };
    // Hidden slots are left out, so an equal list also proves that no further slot is visible.
    static std::vector<Shown> shown(RChapterActivityPan* pan) {
        std::vector<Shown> list;
        for (size_t i = 0; i < RChapterActivityPan::SLOTS; ++i) {
            auto* slot = pan->slot(i);
            if (slot->visible()) list.push_back({i, slot->imgKey(), slot->num(), slot->index});
        }
        return list;
    }
    static RChapterBattlePan* snatchList() { return RChapterBattlePan::gi(); }
};

TEST_F(ChapterPageTest, SlotsAndPicturesFollowTheChaptersFragmentCountAndKind) {
    playOnTheMainPage("SlotsAndPicturesFollowTh");
    const int32_t a = skillOf("A", 1), b = skillOf("B", 3), c = skillOf("C", 2),
                  d = skillOf("D", 1);
    // The length of each list is the chapter's number of fragments: six for a, four for b, three
    // for c and d. Each entry is how many pieces of that fragment are held.
    withChapters({{a, {1, 0, 2, 0, 0, 1}}, {b, {0, 3, 0, 1}}, {c, {1, 0, 1}}, {d, {0, 0, 4}}});
    ASSERT_EQ(hub()->pageCount(), size_t(ActivityManager::defaultIconNum + 4));
    struct Case {
        int32_t chapter;
        std::vector<Shown> slots;
    };
    // The picture's number follows the slot, not the fragment. Chapter 1 holds {0, 3, 0, 1}: its
    // second fragment has ordinal 1, stands on slot 2, shows "fragb3" and counts 3. The rarity D
    // chapter uses the same "fraga" pictures as the rarity A one.
    const Case cases[] = {
        {0,
         {{0, "fraga1", 1, 0},
          {1, "fraga2", 0, 1},
          {2, "fraga3", 2, 2},
          {3, "fraga4", 0, 3},
          {4, "fraga5", 0, 4},
          {5, "fraga6", 1, 5}}},
        // Four fragments on slots 1, 2, 4, 5: the slot at (490, 200) holds fragment 1.
        {1, {{1, "fragb2", 0, 0}, {2, "fragb3", 3, 1}, {4, "fragb5", 0, 2}, {5, "fragb6", 1, 3}}},
        {2, {{0, "fragc1", 1, 0}, {2, "fragc3", 0, 1}, {4, "fragc5", 1, 2}}},
        // A rarity D chapter has three fragments: three slots, not six.
        {3, {{0, "fraga1", 0, 0}, {2, "fraga3", 0, 1}, {4, "fraga5", 4, 2}}},
    };
    for (const auto& test : cases) {
        auto* pan = showPage(test.chapter);
        ASSERT_NE(pan, nullptr) << "the wiring builds chapter pages";
        EXPECT_EQ(shown(pan), test.slots) << "chapter " << test.chapter;
        // Building the page draws it once; selecting it afterwards must not draw it again.
        EXPECT_EQ(pan->draws(), 1) << test.chapter;
        expectLayoutOk(game::Global::gameLayer.get(), "a chapter page");
    }
    auto* first = page(0);
    EXPECT_EQ(first->slot(1)->x(), 490);
    EXPECT_EQ(first->slot(1)->y(), 200);
    EXPECT_FALSE(first->nameItem()->textTf()->text().empty());
}

TEST_F(ChapterPageTest, APageRedrawsOnlyWhenForcedOrWhenItsCountsChanged) {
    playOnTheMainPage("APageRedrawsOnlyWhenForc");
    const int32_t c = skillOf("C", 1);
    withChapters({{c, {1, 0, 0}}});
    auto* pan = page(0);
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->draws(), 1);
    // chapNums lists the chapters whose counts have changed. 99999 belongs to no page here, so
    // this page must neither redraw for it nor remove it.
    ActivityManager::chapNums = Json::array({99999});
    pan->setChapeterIdx(0);
    EXPECT_EQ(pan->draws(), 1) << "nothing changed";
    EXPECT_EQ(ActivityManager::chapNums, Json::array({99999})) << "other chapters' marks stay";
    // A won fragment marks the chapter (booked as the battle scene books it).
    ActivityManager::addChapNum(c, 2, 1);
    pan->setChapeterIdx(0);
    // The booking raised fragment 2 from 0 to 1 and marked the chapter. Showing the page uses up
    // that mark with one redraw, and only the foreign 99999 remains.
    EXPECT_EQ(pan->draws(), 2);
    EXPECT_EQ(pan->slot(2)->num(), 1);
    EXPECT_EQ(ActivityManager::chapNums, Json::array({99999}));
    // Texts in the chapter list read as their numbers.
    ActivityManager::skillChapData = Json::array({std::to_string(c)});
    // The mark is a number while the chapter list now holds the id as text. The page has to match
    // the two, or it would miss the third draw.
    ActivityManager::chapNums.push_back(c);
    pan->setChapeterIdx(0);
    EXPECT_EQ(pan->draws(), 3);
}

TEST_F(ChapterPageTest, OnlyAMissingFragmentOpensItsHoldersAndBackReturnsToThePage) {
    playOnTheMainPage("OnlyAMissingFragmentOpen");
    const int32_t b = skillOf("B", 1);
    // A four-fragment chapter starts on slot 1, so slot 1 is fragment 1 with two pieces and slot 2
    // is fragment 2 with none.
    withChapters({{b, {2, 0, 1, 0}}});
    auto* pan = page(0);
    ASSERT_NE(pan, nullptr);
    tapOn(pan->slot(1));  // fragment 1, held
    settle();
    EXPECT_EQ(asked("/skill/getOtherHasBlock"), 0u) << "a held fragment does not open the list";
    tapOn(pan->slot(2));  // fragment 2, missing
    settle();
    ASSERT_EQ(asked("/skill/getOtherHasBlock"), 1u);
    auto* list = snatchList();
    EXPECT_EQ(list->parent(), game::Global::windowLayer.get());
    EXPECT_EQ(list->skillId(), b);
    // The fragment is kept by its number from 1, not by its slot or its ordinal from 0.
    EXPECT_EQ(list->chapId(), 2);
    EXPECT_EQ(list->shownRows(), 4u) << "three rivals and the refresh row";
    EXPECT_EQ(list->titleTf()->text(),
              pan->nameItem()->textTf()->text() + Lang::gi().getBtn("chapter") + pan->getZhNum(2));
    // The page and the row of activity icons are hidden while the list is open; going back must
    // show both again.
    EXPECT_FALSE(pan->visible());
    EXPECT_FALSE(ActivityScene::activityHead->visible());
    for (size_t i = 0; i < 3; ++i) {
        auto* row = list->row(i);
        EXPECT_GE(row->userId(), 900001);
        EXPECT_FALSE(row->nameTf()->text().empty());
        EXPECT_TRUE(row->head(0)->visible());
    }
    list->cardList()->validate();
    expectLayoutOk(game::Global::windowLayer.get(), "the snatching list");

    // Other rivals keep the title and the fragment.
    const std::string title = list->titleTf()->text();
    tapOn(list->refreshBtn());
    settle();
    EXPECT_EQ(asked("/skill/getOtherHasBlock"), 2u);
    EXPECT_EQ(list->titleTf()->text(), title);
    EXPECT_EQ(list->chapId(), 2);
    // The stored record may hold the fragment as number or text, hence the loose comparison. The
    // refresh must have asked for fragment 2 again.
    EXPECT_TRUE(game::tools::Record::looseEquals(stored()["chapter_holders"]["blockType"], 2));

    tapOn(list->backBtn());
    settle();
    EXPECT_EQ(list->parent(), nullptr);
    EXPECT_TRUE(pan->visible());
    EXPECT_TRUE(ActivityScene::activityHead->visible());
}

TEST_F(ChapterPageTest, AFailedSnatchShowsItsDialogueOnReturnAndAgainAttacksTheLastRival) {
    playOnTheMainPage("AFailedSnatchShowsItsDia");
    const int32_t c = skillOf("C", 1);
    withChapters({{c, {1, 0, 0}}});
    auto* pan = page(0);
    ASSERT_NE(pan, nullptr);
    tapOn(pan->slot(2));
    settle();
    auto* list = snatchList();
    // The second row is taken on purpose: an "again" that merely attacked the first row would be
    // noticed at the end.
    const int32_t rival = list->row(1)->userId();
    // The server has no power left: the attacks below are refused and no battle follows.
    editStored([](Json& state) {
        state["user_info"]["power"] = 0;
        state["power_since"] = 0;
    });
    // The id is passed as text, as the last check of the test also reads it. Level-up notices are
    // switched off as soon as the attack is sent, so the flag is looked at before the reply
    // settles.
    list->clickCallBack(platform::Value(std::to_string(rival)));
    EXPECT_FALSE(game::Global::showLevelUp);
    settle();
    // A battle won without the fragment, then one lost.
    for (bool won : {true, false}) {
        // The first argument says that no fragment was gained, the second whether the battle was
        // won; the second only chooses the text. The list stays hidden and the flag set until the
        // hub is entered.
        pan->refreshItemNum(false, won);
        EXPECT_FALSE(list->visible());
        EXPECT_TRUE(RChapterActivityPan::showDialog);
        // Entering the hub consumes the flag: the dialogue opens, the list returns and showDialog
        // is false again, so one failure is told once.
        hub()->switchIn();
        ASSERT_NE(DialoguePopUp::current(), nullptr);
        EXPECT_EQ(DialoguePopUp::current()->msgTf()->text(),
                  won ? Lang::gi().getActivity("chapfailinfo1")
                      : Lang::gi().getActivity("chapfailinfo2"));
        EXPECT_TRUE(list->visible());
        EXPECT_FALSE(RChapterActivityPan::showDialog);
        expectLayoutOk(DialoguePopUp::current(), "the snatch failure dialogue");
        settle();
        // Answered before the next round, so that current() there is the new dialogue and not this
        // one.
        tapOn(DialoguePopUp::current()->rightBtn());
        settle();
    }
    // "Again" attacks the rival attacked last.
    const size_t attacks = asked("/block/attack");
    // Stands for the dialogue's "again". The count was taken just before, so only this call is
    // measured.
    pan->clickCallBack();
    settle();
    EXPECT_EQ(asked("/block/attack"), attacks + 1);
    EXPECT_EQ(list->suserId(), std::to_string(rival));
}

TEST_F(ChapterPageTest, WithoutPowerOnlyTheBuyBackWindowOpensAndARefusedAttackRestoresLevelUps) {
    playOnTheMainPage("WithoutPowerOnlyTheBuyBa");
    const int32_t c = skillOf("C", 1);
    // Fragment 1 is the missing one this time, so slot 0 opens the list.
    withChapters({{c, {0, 0, 1}}});
    auto* pan = page(0);
    tapOn(pan->slot(0));
    settle();
    auto* list = snatchList();
    list->cardList()->validate();
    // Someone who was not offered: the server refuses and no battle follows.
    list->clickCallBack(platform::Value("900000"));
    settle();
    // The client still has power, so the request goes out and it is the server that refuses it.
    EXPECT_EQ(asked("/block/attack"), 1u);
    EXPECT_TRUE(game::Global::showLevelUp) << "put back after the refusal";

    // Only the client's own figure is set to 0. The attack must stop there: the route's count
    // stays at 1 and the window for buying power opens instead.
    game::managers::UserInfo::gi().power = 0;
    tapOn(list->row(0)->btn());
    settle();
    EXPECT_EQ(asked("/block/attack"), 1u) << "nothing sent without power";
    ASSERT_NE(game::gameScene::duplication::CostRecoverPan::current(), nullptr);
    EXPECT_NE(game::gameScene::duplication::CostRecoverPan::current()->parent(), nullptr);
    EXPECT_TRUE(game::Global::showLevelUp);
}

TEST_F(ChapterPageTest, AMergeShowsTheSkillThenRedrawsOrDropsThePageAndARefusalShowsTheCounts) {
    playOnTheMainPage("AMergeShowsTheSkillThenR");
    const int32_t c = skillOf("C", 1), d = skillOf("D", 2), b = skillOf("B", 1);
    // The three chapters cover the three outcomes. A merge takes one of each fragment: {2, 1, 1}
    // leaves {1, 0, 0} and goes on, {1, 1, 1} leaves nothing and ends, and {1, 0, 0, 0} lacks
    // fragments and is refused.
    withChapters({{c, {2, 1, 1}}, {d, {1, 1, 1}}, {b, {1, 0, 0, 0}}});
    ASSERT_EQ(hub()->pageCount(), size_t(ActivityManager::defaultIconNum + 3));
    auto* pan = page(0);
    // Two quick taps merge once.
    doubleTapOn(pan->pieceBtn());
    settle();
    EXPECT_EQ(asked("/block/mergeSkill"), 1u);
    // Held: the window disposes itself as it closes.
    const platform::Ref<game::ui::windows::skillInfo::SkillInfoWindow> window(
        game::ui::windows::skillInfo::SkillInfoWindow::current());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->parent(), nullptr);
    expectLayoutOk(game::Global::windowLayer.get(), "the merged skill");
    tapOn(window->rightBtn());
    settle();
    EXPECT_EQ(window->parent(), nullptr) << "its cancel closes the window";
    // The chapter keeps a fragment: redrawn with the reply's counts.
    EXPECT_EQ(shown(pan)[0].count, 1);
    // Fragment 2 had a single piece, which the merge used up.
    EXPECT_EQ(shown(pan)[1].count, 0);
    EXPECT_EQ(hub()->pageCount(), size_t(ActivityManager::defaultIconNum + 3));

    // A merge that ends its chapter takes exactly that page away.
    auto* second = showPage(1);
    // Taken before the merge, so that the same object can be recognised once it has moved up by
    // one place.
    auto* third = page(2);
    tapOn(second->pieceBtn());
    settle();
    EXPECT_EQ(hub()->pageCount(), size_t(ActivityManager::defaultIconNum + 2));
    const platform::Ref<game::ui::windows::skillInfo::SkillInfoWindow> last(
        game::ui::windows::skillInfo::SkillInfoWindow::current());
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->parent(), nullptr);
    // The page is gone; the window's cancel still closes it.
    tapOn(last->rightBtn());
    settle();
    EXPECT_EQ(last->parent(), nullptr);
    // The page behind the removed one is kept, not rebuilt: it moves from chapter place 2 to 1,
    // and its stored index has to follow or its icon would select the wrong panel.
    EXPECT_EQ(page(1), third);
    EXPECT_EQ(third->index, ActivityManager::defaultIconNum + 1);

    // Refused: the server's counts replace the page's.
    showPage(1);
    // Counts that exist on the client alone. After the refusal the page must show 1 and 0 as the
    // server has them, not 5 and 5.
    ActivityManager::chapterData[std::to_string(b)] = Json{{"1", 5}, {"2", 5}};
    const int32_t draws = third->draws();
    third->onPieceClick();
    settle();
    // One request for each of the three chapters; the double tap at the start added none.
    EXPECT_EQ(asked("/block/mergeSkill"), 3u);
    EXPECT_EQ(third->draws(), draws + 1);
    EXPECT_EQ(shown(third)[0].count, 1);
    EXPECT_EQ(shown(third)[1].count, 0);
    // Only counts replace counts.
    third->onFailResult(platform::Value("a text"));
    EXPECT_EQ(shown(third)[0].count, 1);
}

// The holders' tab holds its caption, the title stands after the tab, and the lines above and
// below the background run across the stage as lines, not as a panel at its left.
TEST_F(ChapterPageTest, TheHoldersTabHoldsItsCaptionAndItsLinesRunAcrossTheStage) {
    playOnTheMainPage("TheHoldersTabHoldsItsCap");
    const int32_t b = skillOf("B", 1);
    withChapters({{b, {2, 0, 1, 0}}});
    tapOn(page(0)->slot(2));
    settle();
    auto* list = snatchList();
    ASSERT_EQ(list->parent(), game::Global::windowLayer.get());
    list->cardList()->validate();
    saveShot(engineObject.get(), "chapter-holders");
    auto* stage = engineObject->stage();
    ASSERT_NE(list->tabImg(), nullptr);
    // Bounds are taken in stage coordinates throughout, so that parts with different parents can
    // be compared.
    const auto tab = list->tabImg()->getBounds(stage);
    const auto caption = glyphBounds(list->tabLabel(), stage);
    EXPECT_EQ(list->tabLabel()->text(),
              Lang::gi().getBtn("commskill") + Lang::gi().getBtn("chapter"));
    // An empty caption could pass the edge checks below, so it must first have some width.
    EXPECT_GT(caption.width, 0);
    EXPECT_GE(caption.x, tab.x);
    EXPECT_LE(caption.x + caption.width, tab.x + tab.width) << "the caption ends on its tab";
    EXPECT_GE(glyphBounds(list->titleTf(), stage).x, tab.x + tab.width) << "the title after it";
    // Both lines have to start at 0 and span 640 while staying at most 10 high; a stretched panel
    // would fail on its height, an unstretched one on its width.
    for (auto* line : {list->upperLine(), list->lowerLine()}) {
        ASSERT_NE(line, nullptr);
        const auto drawn = line->getBounds(stage);
        EXPECT_DOUBLE_EQ(drawn.x, 0);
        EXPECT_DOUBLE_EQ(drawn.width, 640) << "across the stage";
        EXPECT_LE(drawn.height, 10) << "a line";
    }
    // The line's lower edge is measured from the top of the card list, so the check follows the
    // list if the whole window moves.
    const auto lower = list->lowerLine()->getBounds(stage);
    EXPECT_LE(lower.y + lower.height, list->cardList()->getBounds(stage).y + 650)
        << "at the foot of the background, above the footer";
    expectLayoutOk(game::Global::windowLayer.get(), "the holders");
    tapOn(list->backBtn());
    settle();
    EXPECT_EQ(list->parent(), nullptr);
    expectClientMatchesServer("the end");
}

// The merge that ends a chapter takes its page away while the merged skill's window is up:
// the window's "ponderskill" still leads to the skill's strengthening.
TEST_F(ChapterPageTest, AMergeThatEndsItsChapterStillLeadsToTheSkillsStrengthening) {
    playOnTheMainPage("AMergeThatEndsItsChapter");
    const int32_t d = skillOf("D", 2);
    // One piece of each fragment: the merge uses them all, the chapter ends, and the hub goes from
    // defaultIconNum + 1 panels back to defaultIconNum.
    withChapters({{d, {1, 1, 1}}});
    ASSERT_EQ(hub()->pageCount(), size_t(ActivityManager::defaultIconNum + 1));
    tapOn(page(0)->pieceBtn());
    settle();
    EXPECT_EQ(hub()->pageCount(), size_t(ActivityManager::defaultIconNum)) << "the chapter ended";
    // The reference keeps the window alive past its closing, so that its parent can still be
    // checked after the tap.
    const platform::Ref<game::ui::windows::skillInfo::SkillInfoWindow> window(
        game::ui::windows::skillInfo::SkillInfoWindow::current());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->parent(), nullptr);
    expectLayoutOk(game::Global::windowLayer.get(), "the merged skill");
    ASSERT_NE(window->leftBtn(), nullptr);
    EXPECT_EQ(window->leftBtn()->text(), Lang::gi().getBtn("ponderskill"));
    tapOn(window->leftBtn());
    settle();
    loop().advance(1000);
    EXPECT_EQ(window->parent(), nullptr);
    auto* controller = game::gameScene::SceneController::gi();
    ASSERT_NE(controller->currentSnece, nullptr);
    // The scene must be the registered "skillUpgrade" one. The page that started the merge is gone
    // by now, so the button may not depend on it.
    EXPECT_EQ(controller->currentSnece, controller->scene("skillUpgrade"))
        << "the merged skill's strengthening";
    expectLayoutOk(game::Global::gameLayer.get(), "the merged skill's strengthening");
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
