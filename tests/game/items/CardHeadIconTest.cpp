/*
 * Checks CardHeadIcon, a framed card head with an empty look, and CardHeadItem, which adds a
 * count, a name and a quality banner. Setting a card on the icon changes its frame by rarity and
 * prepares the head, but the picture is not requested until loadIcon. The icon keeps its head
 * while it shows the empty look and brings the same one back later. Taps are sent as
 * CLICK_ON_CARD_HEAD events, which the fixture gathers in events.
 */
#include <gtest/gtest.h>

#include "game/items/CardHeadIcon.h"
#include "game/items/CardHeadItem.h"
#include "game/items/ItemsFixture.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"

namespace game_test {
namespace {

using game::items::CardHeadIcon;
using game::items::CardHeadItem;
using game::model::CardVo;
using platform::make;
using platform::Ref;

// The amount matters to CardHeadItem alone; the icon tests leave it at 0.
Ref<CardVo> headCard(int32_t cardId, int32_t amount = 0) {
    auto vo = make<CardVo>(platform::Json::object());
    vo->cardId = cardId;
    vo->amount = amount;
    return vo;
}

class CardHeadIconTest : public ItemsFixture {};

TEST_F(CardHeadIconTest, FrameByRarityAndTheMarkerUntilTheHeadLoads) {
    auto icon = make<CardHeadIcon>();
    EXPECT_EQ(icon->iconWidth(), 104);
    // Without a card the icon wears the D frame, the same one an unknown rarity gets.
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeD").get());
    ASSERT_NE(icon->btn(), nullptr);
    EXPECT_TRUE(icon->btn()->visible());
    EXPECT_FALSE(icon->selBox()->visible());
    EXPECT_EQ(icon->selBox()->width(), 104);

    int over = 0;
    icon->loadOverFun = counter(over);
    icon->setVo(headCard(11));
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeB").get());
    EXPECT_TRUE(icon->btn()->visible()) << "the marker stays until loadIcon";
    ASSERT_NE(icon->head(), nullptr);
    EXPECT_EQ(icon->spr()->getChildIndex(icon->head()), 3) << "above frame, marker and box";
    // A head 90 wide in a frame 104 wide leaves (104 - 90) / 2 = 7 on either side.
    EXPECT_EQ(icon->head()->x(), 7);

    // The marker gives way when loading is asked for, before the picture has arrived.
    icon->loadIcon(true);
    EXPECT_FALSE(icon->btn()->visible());
    ASSERT_NE(lastLoader(), nullptr);
    EXPECT_EQ(lastLoader()->loads, std::vector<std::string>{"cardHead_11:1:6"});
    lastLoader()->complete();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(icon->head()->icon->width(), 90);
    EXPECT_EQ(icon->head()->icon->height(), 90);

    // Back to the empty look and in again: the same head returns.
    auto* head = icon->head();
    // The head is taken out of the icon but not released, so the pointer above stays good and
    // loadIcon can put it back without a new setVo.
    icon->setIconNull();
    EXPECT_EQ(head->parent(), nullptr);
    EXPECT_TRUE(icon->btn()->visible());
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeD").get());
    icon->loadIcon(true);
    EXPECT_EQ(icon->head(), head);
    EXPECT_EQ(head->parent(), icon->spr());

    // An unknown rarity takes the D frame; no card at all the empty look.
    icon->setVo(headCard(13));
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeD").get());
    // Card 12 comes in between because card 13 already wears the D frame; without it the check
    // after the null card would pass even if nothing had been reset.
    icon->setVo(headCard(12));
    icon->setVo(nullptr);
    EXPECT_EQ(icon->vo(), nullptr);
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeD").get());
    EXPECT_TRUE(icon->btn()->visible());
}

// Built with true, the icon has neither marker nor selection box, so calls that would touch them
// must cope with null.
TEST_F(CardHeadIconTest, OnlyHeadAndMarks) {
    auto icon = make<CardHeadIcon>(true);
    EXPECT_EQ(icon->btn(), nullptr);
    EXPECT_EQ(icon->selBox(), nullptr);
    icon->setSelectBox(true);  // no box: nothing
    // A bare id is enough to load the head's picture, but brings no record to choose a frame by.
    icon->setCardId(12);
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeD").get())
        << "a bare id keeps the frame";
    icon->loadIcon(true);
    EXPECT_EQ(lastLoader()->loads, std::vector<std::string>{"cardHead_12:1:6"});

    auto full = make<CardHeadIcon>();
    full->setSelectBox(true);
    EXPECT_TRUE(full->selBox()->visible());
    // Called twice to show that the mark is not stacked: the icon ends with two children, the mark
    // being the upper one.
    full->onLineUp();
    full->onLineUp();
    auto* mark = full->allpImg();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->x(), -20);
    EXPECT_EQ(full->getChildIndex(mark), full->numChildren() - 1);
    EXPECT_EQ(full->numChildren(), 2) << "one mark";
    full->setVo(headCard(11));
    EXPECT_EQ(mark->parent(), nullptr) << "a new card takes the mark off";
}

TEST_F(CardHeadIconTest, TapsWithAndWithoutDetails) {
    auto plain = make<CardHeadIcon>();
    show(plain);
    record(plain.get(), CardHeadIcon::CLICK_ON_CARD_HEAD);
    tapOn(plain->pan());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].isNull()) << "an empty icon sends no card";
    auto vo = headCard(11);
    plain->setVo(vo);
    {
        // The capture covers this one tap, so what it finds can come only from the icon without
        // details.
        platform::TraceCapture traces;
        tapOn(plain->pan());
        EXPECT_FALSE(traces.contains("info window")) << traces.text();
    }
    ASSERT_EQ(events.size(), 2u);
    // The event carries the record that was set, as the same object.
    EXPECT_EQ(events[1].asObject(), vo.get());

    // With details but no card, no window (the windows' own tests open them).
    auto detailed = make<CardHeadIcon>(false, true, true);
    show(detailed, 300, 100);
    tapOn(detailed->pan());
    EXPECT_EQ(game::ui::windows::cardInfo::CardInfoWindow::current(), nullptr);

    // Built without taps, the icon hears none.
    auto deaf = make<CardHeadIcon>(false, false);
    show(deaf, 100, 400);
    record(deaf.get(), CardHeadIcon::CLICK_ON_CARD_HEAD);
    tapOn(deaf->pan());
    // The count is still the two events of the plain icon: the detailed icon was not recorded, and
    // the deaf one sent nothing.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(CardHeadIconTest, AShadowItemCountsDownToGrey) {
    auto item = make<CardHeadItem>(CardHeadItem::SHADOW);
    // A SHADOW item starts its count at the record's amount, here 3, and keeps that total for
    // resetNum.
    item->setVo(headCard(11, 3));
    EXPECT_EQ(item->headKind(), CardHeadItem::SHADOW);
    EXPECT_EQ(item->numTf()->text(), "3");
    EXPECT_TRUE(item->numBg()->visible());
    EXPECT_EQ(item->nameTf()->text(), "Lin");
    EXPECT_EQ(item->qualityIcon()->texture(), texture("u_scbannerB").get());
    EXPECT_EQ(item->filter(), nullptr);

    item->setCardNum(0);
    EXPECT_FALSE(item->numBg()->visible());
    EXPECT_FALSE(item->numTf()->visible());
    EXPECT_EQ(item->filter(), item->grayscaleFilter());
    // cutNum is what has been taken from the total: 3 - 0 = 3.
    EXPECT_EQ(item->cutNum(), 3);
    item->resetNum();
    EXPECT_EQ(item->cardNum(), 3);
    // The reset has to undo all that reaching 0 did, the grey filter included.
    EXPECT_EQ(item->numTf()->text(), "3");
    EXPECT_EQ(item->filter(), nullptr);
    item->setCardNum(-2);
    EXPECT_EQ(item->numTf()->text(), "0") << "counts below 0 read 0";

    // A second card re-textures the banner; a CARD always starts at one.
    item->setVo(headCard(12, 3));
    EXPECT_EQ(item->qualityIcon()->texture(), texture("u_scbannerA").get());
    EXPECT_EQ(item->nameTf()->text(), "Hua");
    auto one = make<CardHeadItem>(CardHeadItem::CARD);
    one->setVo(headCard(12, 5));
    // The record's amount of 5 is ignored for this kind, in the count as well as in the total.
    EXPECT_EQ(one->cardNum(), 1);
    EXPECT_EQ(one->totalNum, 1);
    one->dispose();
    item->dispose();
}

}  // namespace
}  // namespace game_test
