/*
 * Checks the four-cell value block, the price plate and the labels for empty card places through
 * what their accessors report. Static helpers flatten a block's cell positions, plate texts and
 * number texts into vectors, so one comparison covers all four cells in order. Each block is
 * constructed once per test and then fed by repeated setBaseDate calls, so later expectations also
 * show what survives or is overwritten from earlier calls. The labels come from a shared instance
 * that tracks the latest one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/WidgetFixture.h"
#include "game/gameScene/cardInfo/CardBaseInfo.h"
#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/gameScene/cardInfo/CardTotalPrice.h"
#include "game/model/CardVo.h"

namespace game_test {
namespace {

using game::gameScene::cardInfo::CardBaseInfo;
using game::gameScene::cardInfo::CardExpandInfo;
using game::gameScene::cardInfo::CardTotalPrice;
using platform::make;
using Places = std::vector<std::pair<double, double>>;

class CardPanelsTest : public WidgetFixture {
protected:
    void TearDown() override { WidgetFixture::TearDown(); }
    static Places places(const CardBaseInfo& info) {
        Places result;
        for (int i = 0; i < 4; ++i) result.emplace_back(info.cell(i)->x(), info.cell(i)->y());
        return result;
    }
    // What a plate's text holds depends on the mode: a name such as "HP" in named mode, the value
    // itself in plain mode.
    static std::vector<std::string> plates(const CardBaseInfo& info) {
        std::vector<std::string> result;
        for (int i = 0; i < 4; ++i) result.push_back(info.plate(i)->textTf()->text());
        return result;
    }
    // Dereferences number(i) without a null check, so call it only after a setBaseDate in named
    // mode; until then a block has no number texts.
    static std::vector<std::string> numbers(const CardBaseInfo& info) {
        std::vector<std::string> result;
        for (int i = 0; i < 4; ++i) result.push_back(info.number(i)->text());
        return result;
    }
    // Current and base values differ in every field, so reading the wrong set cannot pass
    // unnoticed. The text in baseWis exercises the fallback to 0.
    static platform::Ref<game::model::CardVo> card() {
        return make<game::model::CardVo>(platform::Json{{"cid", 5},
                                                        {"cardId", 11},
                                                        {"hp", 900},
                                                        {"atk", 80},
                                                        {"def", 70},
                                                        {"wis", 60},
                                                        {"baseHp", 500},
                                                        {"baseAtk", 50},
                                                        {"baseDef", 40},
                                                        {"baseWis", "bad"}});
    }
    using Strings = std::vector<std::string>;
};

TEST_F(CardPanelsTest, TheFourLayoutsPlaceTheCells) {
    struct Row {
        int32_t layout;
        int32_t voffset;
        Places places;
    };
    // Only TWOROW follows voffset: its second row lands at y 80 or -48, exactly the value passed.
    // FOURROW keeps its step of 50 although 45 is given, and STWOROW keeps 50 although 80 is
    // given. The unknown layouts 0 and 5 fall back to the single row.
    const std::vector<Row> rows{
        {CardBaseInfo::ONEROW, 80, {{30, 0}, {180, 0}, {330, 0}, {480, 0}}},
        {CardBaseInfo::TWOROW, 80, {{30, 0}, {180, 0}, {30, 80}, {180, 80}}},
        {CardBaseInfo::TWOROW, -48, {{30, 0}, {180, 0}, {30, -48}, {180, -48}}},
        {CardBaseInfo::FOURROW, 45, {{30, 0}, {30, 50}, {30, 100}, {30, 150}}},
        {CardBaseInfo::STWOROW, 80, {{30, 0}, {150, 0}, {30, 50}, {150, 50}}},
        {0, 80, {{30, 0}, {180, 0}, {330, 0}, {480, 0}}},
        {5, 80, {{30, 0}, {180, 0}, {330, 0}, {480, 0}}},
    };
    // The constructor already places the cells before any data arrives. The same block then runs
    // through all the rows, so a coordinate left over from the previous layout would fail the next
    // row.
    auto info = make<CardBaseInfo>(CardBaseInfo::BASE_INFO, CardBaseInfo::FOURROW, 150);
    EXPECT_EQ(places(*info), (Places{{30, 0}, {30, 50}, {30, 100}, {30, 150}}));
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.layout) + " " + std::to_string(row.voffset));
        info->setBaseDate(platform::Value(card()), row.layout, false, 0xFFFFFF, row.voffset);
        EXPECT_EQ(places(*info), row.places);
    }
    // A second build call only places the cells again.
    info->setTopInfo(CardBaseInfo::ONEROW);
    EXPECT_EQ(info->topInfo()->numChildren(), 4);
    // One child per cell is the plate alone: the calls so far used plain mode, which creates no
    // number text.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(info->cell(i)->numChildren(), 1);
    // The combination kind builds nothing.
    EXPECT_EQ(make<CardBaseInfo>(CardBaseInfo::COMB_INFO)->numChildren(), 0);
}

TEST_F(CardPanelsTest, NamedModeMakesTheNumbersOnceAndReadsBaseOrCurrentValues) {
    auto info = make<CardBaseInfo>(CardBaseInfo::BASE_INFO, CardBaseInfo::ONEROW, 150);
    EXPECT_EQ(plates(*info), (Strings{"HP", "ATK", "DEF", "WIS"}));
    EXPECT_EQ(info->plate(0)->iconImg()->texture(), texture("u_pti").get());
    // The last argument selects the current values (hp 900) over the base ones (500). The colour
    // passed here goes to the names, while the numbers keep their own.
    info->setBaseDate(platform::Value(card()), CardBaseInfo::ONEROW, true, 0x00FF00, 80, false);
    EXPECT_EQ(numbers(*info), (Strings{"900", "80", "70", "60"}));
    // Kept to compare with number(0) after the second call, which must reuse the text and not
    // replace it.
    auto* first = info->number(0);
    EXPECT_EQ(first->color(), 0xF7D40Au);
    // The number starts after the drawn name; its box ends before the next cell's icon and
    // shrinks a long number to fit.
    auto* name = info->plate(0)->textTf();
    // The number and the plate share the cell as parent, so the name's drawn right edge is the sum
    // of the plate's x, the name's x and the right side of its text bounds.
    EXPECT_GE(first->x(), info->plate(0)->x() + name->x() + name->textBounds().right());
    // The next icon sits in another cell, so its position is first brought into cell 0's
    // coordinates: in one row the cells are 180 - 30 = 150 apart, then the plate's and the icon's
    // own offsets are added.
    EXPECT_LE(first->x() + first->width(), info->cell(1)->x() - info->cell(0)->x() +
                                               info->plate(1)->x() +
                                               info->plate(1)->iconImg()->x());
    EXPECT_TRUE(first->autoScale());
    EXPECT_EQ(info->plate(0)->textTf()->color(), 0x00FF00u);
    // Base values; a value that is no number reads 0. The texts are the same objects.
    info->setBaseDate(platform::Value(card()), CardBaseInfo::ONEROW, true, 0xFFFFFF, 80, true);
    EXPECT_EQ(numbers(*info), (Strings{"500", "50", "40", "0"}));
    EXPECT_EQ(info->number(0), first);
    // Plate and number make two children; a third would mean the second call had added another
    // number on top of the first.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(info->cell(i)->numChildren(), 2);
    EXPECT_EQ(plates(*info), (Strings{"HP", "ATK", "DEF", "WIS"}));
}

TEST_F(CardPanelsTest, PlainModeShowsTheNumbersOnThePlates) {
    auto info = make<CardBaseInfo>(CardBaseInfo::BASE_INFO, CardBaseInfo::TWOROW, 150, true);
    info->setBaseDate(platform::Value(card()), CardBaseInfo::TWOROW, false, 0xFFFFFF, 80, false);
    EXPECT_EQ(plates(*info), (Strings{"900", "80", "70", "60"}));
    info->setBaseDate(platform::Value(card()), CardBaseInfo::TWOROW, false, 0xFFFFFF, 80, true);
    EXPECT_EQ(plates(*info), (Strings{"500", "50", "40", "0"}));
    // Plain mode writes into the plates, so this block has never needed a separate number text.
    EXPECT_EQ(info->number(0), nullptr);
    // A plain record shows its base values whatever isBase says; a missing one shows 0.
    auto record = std::make_shared<platform::Json>(
        platform::Json{{"hp", 1}, {"atk", 2}, {"baseHp", 300}, {"baseAtk", "30"}, {"baseDef", 20}});
    info->setBaseDate(platform::Value(record), CardBaseInfo::TWOROW, false, 0xFFFFFF, 80, false);
    // hp 1 and atk 2 are ignored even though isBase is false. The string "30" is read as the
    // number 30, unlike "bad" above, and the absent baseWis gives 0.
    EXPECT_EQ(plates(*info), (Strings{"300", "30", "20", "0"}));
    // Nothing at all shows zeros.
    info->setBaseDate(platform::Value(), CardBaseInfo::TWOROW, true, 0xFFFFFF, 80, false);
    // The call above switched this block to named mode, which creates its number texts; only now
    // can they be read.
    EXPECT_EQ(numbers(*info), (Strings{"0", "0", "0", "0"}));
}

TEST_F(CardPanelsTest, PricePlateAndEmptyPlaceLabels) {
    auto price = make<CardTotalPrice>();
    ASSERT_EQ(price->numChildren(), 3);
    EXPECT_EQ(price->getChildAt(0)->width(), texture("pricebg")->width());
    EXPECT_EQ(price->getChildAt(1)->x(), 10);
    EXPECT_EQ(price->getChildAt(1)->y(), 5);
    EXPECT_EQ(price->totalPriceTf()->text(), "0");
    price->setTotalPrice(12345);
    EXPECT_EQ(price->totalPriceTf()->text(), "12345");
    // Going back to 0 after 12345 shows that zero is written like any other price and does not
    // leave the old text standing.
    price->setTotalPrice(0);
    EXPECT_EQ(price->totalPriceTf()->text(), "0");

    // Each empty face gets a label of its own; the instance remembers the last one.
    auto first = CardExpandInfo::gi()->getClickLineUpInfo();
    // Both labels are held at once, so the second cannot be given the first one's address and the
    // inequality below is meaningful.
    auto second = CardExpandInfo::gi()->getClickLineUpInfo();
    EXPECT_NE(first, second);
    EXPECT_EQ(CardExpandInfo::gi()->msgCard(), second.get());
    // Like msgCard(), this follows the latest label, so its parent is the second one and not the
    // first.
    auto* text = CardExpandInfo::gi()->ttTxt();
    EXPECT_EQ(text->parent(), second.get());
    EXPECT_EQ(text->y(), 80);
    EXPECT_EQ(text->width(), 365);
    EXPECT_EQ(second->width(), 365);
    EXPECT_EQ(second->height(), 380);
    // The first label's last child is not the second label's text, so making a new label did not
    // move or share the earlier text.
    EXPECT_NE(first->getChildAt(first->numChildren() - 1), text);
}

}  // namespace
}  // namespace game_test
