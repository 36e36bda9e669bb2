/*
 * Exercises the equipment office in its two modes, browsing all pieces and selling the free ones.
 * The right button drives both: from browsing it starts selling, with marked rows it sends the
 * sale, and with none marked it returns to browsing. The tests read the result from the shared
 * card list, the scene's own marks and the requests sent. Row indexes depend on the order of the
 * current mode, so they are looked up after the switch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/gameScene/equipmentScene/EquipmentFixture.h"

namespace game_test {
namespace {

using game::Global;

class EquipOfficeSceneTest : public EquipmentFixture {
protected:
    // The row's record object: a rebuilt list holds new records.
    static platform::Object* firstRecord() { return CardList::gi()->rowAt(0)->vo(); }
    // Used where a test fixes which pieces are listed but leaves their order open.
    static Ids sortedIds(Ids ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The first three rows, sorted.
    static Ids wornFirst() {
        const Ids shown = pieces();
        // The cap at the list's length keeps the end iterator valid when fewer than three rows are
        // shown.
        return sortedIds(Ids(shown.begin(), shown.begin() + std::min<size_t>(3, shown.size())));
    }
};

TEST_F(EquipOfficeSceneTest, TheListIsRebuiltOnlyForAnotherKindModeOrAChangedStore) {
    auto* scene = equipOffice();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(currentSlot(), "equipOffice");
    EXPECT_EQ(sortedIds(pieces()), (Ids{12, 40, 41, 42, 57, 301, 302, 303}));
    // Worn pieces first while browsing.
    EXPECT_EQ(wornFirst(), (Ids{301, 302, 303}));
    struct Case {
        const char* what;
        std::function<void()> act;
        bool rebuilt;
    };
    // The cases run in this order on one scene, each starting from the state the one before left.
    // The last repeats kind 1 in selling mode, which the two cases before it have just set up, and
    // so expects no rebuild.
    const std::vector<Case> cases{
        {"the same tab again", [&] { scene->btnGroup()->defaultSelectBtn(0); }, false},
        {"a changed store",
         [&] {
             Global::refreshEquips = true;
             scene->btnGroup()->defaultSelectBtn(0);
         },
         true},
        {"the weapons", [&] { scene->btnGroup()->defaultSelectBtn(1); }, true},
        {"selling", [&] { scene->onRightClick(); }, true},
        {"the same kind and mode", [&] { scene->addListData(1, true); }, false},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, because a rebuild in the case before has replaced the record.
        auto* before = firstRecord();
        c.act();
        EXPECT_EQ(firstRecord() != before, c.rebuilt) << c.what;
        // The flag must be down after each case, else the next one would rebuild for the changed
        // store and not for its own reason.
        EXPECT_FALSE(Global::refreshEquips) << c.what;
    }
    // The list is still on weapons and selling, so the worn 301 is left out and the "D" piece
    // comes before the "C" one.
    EXPECT_EQ(pieces(), (Ids{12, 57}));
}

TEST_F(EquipOfficeSceneTest, SellingListsFreePiecesDFirstAndBrowsingComesBackWithNothingMarked) {
    auto* scene = equipOffice();
    scene->onRightClick();
    EXPECT_EQ(scene->type(), EquipOffice::SELLING);
    // Rarity runs from "D" up to "A": 12 and 42 are "D", 57 is "C", 41 is "B" and 40 is "A". The
    // worn 301, 302 and 303 are missing.
    EXPECT_EQ(pieces(), (Ids{12, 42, 57, 41, 40}));
    EXPECT_TRUE(scene->keyBtn()->visible());
    EXPECT_TRUE(scene->laber()->visible());
    EXPECT_FALSE(scene->btnGroup()->visible());
    EXPECT_EQ(scene->rightBtn()->text(), "Sure");
    EXPECT_EQ(scene->infoTf()->text(), "Mark");
    // A confirm with nothing marked goes back to browsing and sends nothing.
    scene->onRightClick();
    EXPECT_EQ(scene->type(), EquipOffice::BROWSING);
    EXPECT_EQ(scene->rightBtn()->text(), "Sell");
    EXPECT_EQ(wornFirst(), (Ids{301, 302, 303}));
    settle();
    EXPECT_TRUE(sent().empty());
    // Browsing taps mark nothing.
    scene->onListItemClick(0);
    EXPECT_TRUE(marked().empty());
}

TEST_F(EquipOfficeSceneTest, OneKeyMarksExactlyCAndDThenUnmarksAll) {
    auto* scene = equipOffice();
    scene->onRightClick();
    // An "A" piece marked by hand is unmarked by the first press.
    scene->onListItemClick(indexOf(40));
    scene->onSelectClick();
    EXPECT_EQ(marked(), (Ids{12, 42, 57}));
    // These are list indexes, not equipment ids: 12, 42 and 57 fill the first three rows of the
    // selling order.
    EXPECT_EQ(scene->selectArr(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(scene->keySel());
    scene->onSelectClick();
    EXPECT_TRUE(marked().empty());
    EXPECT_TRUE(scene->selectArr().empty());
    EXPECT_FALSE(scene->keySel());

    // Only "A" and "B": nothing to mark, the text says so, the toggle still flips.
    scene->onRightClick();  // a confirm with nothing marked: browsing
    // Tab 3 holds the adornments. Of its two pieces 303 is worn, so selling leaves only 41, a "B".
    scene->btnGroup()->defaultSelectBtn(3);
    scene->onRightClick();
    ASSERT_EQ(pieces(), (Ids{41}));
    scene->onSelectClick();
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(flown(), "No C or D");
    EXPECT_TRUE(scene->keySel());
    scene->onSelectClick();
    EXPECT_FALSE(scene->keySel());
}

TEST_F(EquipOfficeSceneTest, TheConfirmSellsMarkedRowsInMarkingOrderAndTheReplyRemovesThem) {
    auto* scene = equipOffice();
    scene->onRightClick();
    scene->onListItemClick(indexOf(57));
    scene->onListItemClick(indexOf(42));
    scene->onListItemClick(indexOf(12));
    scene->onListItemClick(indexOf(42));  // unmarked again
    server.reply(replyWith(R"({"salePrice": 150, "user_info": {"money": 20150}})"));
    scene->onRightClick();
    // Checked before settle(). The ids stand in the order of the taps, 57 before 12, although 12
    // is the higher row; 42 dropped out with its second tap.
    EXPECT_EQ(scene->sellEquips(), (std::vector<int32_t>{57, 12}));
    settle();
    // %2C is the URL-encoded comma between the two ids.
    EXPECT_EQ(sent(), (std::vector<std::string>{"equipment/sale id=57%2C12"}));
    EXPECT_FALSE(owned(57));
    EXPECT_FALSE(owned(12));
    EXPECT_TRUE(owned(42));
    EXPECT_EQ(scene->type(), EquipOffice::SELLING);
    // The scene stays in selling mode, so the remaining free pieces keep the order from "D" to
    // "A".
    EXPECT_EQ(pieces(), (Ids{42, 41, 40}));
    EXPECT_TRUE(marked().empty());
    EXPECT_TRUE(scene->selectArr().empty());
    EXPECT_EQ(flown(), "Sold for 150");
}

TEST_F(EquipOfficeSceneTest, AReplyAfterLeavingStillRemovesItsPiecesAndAMissingPriceShowsZero) {
    auto* scene = equipOffice();
    scene->onRightClick();
    scene->onSelectClick();
    // Holding starts before the confirm, so the sale is still unanswered when the scene is left;
    // release() then lets the reply through.
    server.hold();
    server.reply(replyWith(R"({})"));
    scene->onRightClick();
    // The player leaves before the answer: the switch empties the scene's own list of ids.
    open(0);
    EXPECT_TRUE(scene->sellEquips().empty());
    server.release();
    settle();
    // These are the "C" and "D" pieces the one-key press marked. They must go even though the
    // scene's own list of ids is already empty.
    for (int id : {12, 42, 57}) EXPECT_FALSE(owned(id)) << id;
    EXPECT_EQ(currentSlot(), "cardInfo");
    EXPECT_EQ(flown(), "Sold for 0");
    // The next visit opens browsing on the tab chosen last, rebuilt without the sold pieces.
    scene = equipOffice();
    EXPECT_EQ(scene->type(), EquipOffice::BROWSING);
    // Eight pieces less the three sold, with the worn ones back in view because the mode is
    // browsing.
    EXPECT_EQ(sortedIds(pieces()), (Ids{40, 41, 301, 302, 303}));
}

TEST_F(EquipOfficeSceneTest, AVisitOpensBrowsingOnTheLastTabAndARowButtonStrengthens) {
    auto* scene = equipOffice();
    scene->btnGroup()->defaultSelectBtn(2);
    // Leaving while selling shows that the mode is reset on the next visit and the tab is kept.
    scene->onRightClick();
    open(0);
    scene = equipOffice();
    EXPECT_EQ(scene->type(), EquipOffice::BROWSING);
    EXPECT_EQ(scene->btnGroup()->index(), 2);
    EXPECT_EQ(sortedIds(pieces()), (Ids{40, 42, 302}));
    // The armour tab lists the worn piece first, so row 0 is 302, the id expected in the
    // strengthening scene below.
    auto* row = CardList::gi()->rowAt(0);
    const platform::Value record(row->vo());
    row->clickFun(record, 0);
    loop().runFrames(1);
    EXPECT_EQ(currentSlot(), "equipStrength");
    auto* shown = dynamic_cast<Strength*>(controller()->scene("equipStrength"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->equipVO()->id, 302);
}

}  // namespace
}  // namespace game_test
