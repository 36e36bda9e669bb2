/*
 * Checks the progress bar, which shows a value's share of a total by clipping its fill. setData
 * stores both numbers, writes the "value/total" text and sets the clip rectangle; addExp goes the
 * same way with a raised value, while setTotalValue alone changes nothing on screen. The layout
 * decides which side of the rectangle shrinks and whether there is a text at all.
 */
#include "game/ui/gameUI/ExSlot.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "game/WidgetFixture.h"

namespace {

using game::ui::gameUI::ExSlot;
using platform::make;
using platform::Ref;

class ExSlotTest : public game_test::WidgetFixture {
protected:
    // A background 202 x 22 and a fill made 200 x 20 inside it.
    Ref<ExSlot> bar(int32_t layout = ExSlot::HOR, int32_t size = ExSlot::SMALL) {
        // The bar's fill is stretched from 50 x 10 to the background's size less 1 on each side:
        // 202 - 2 by 22 - 2.
        sizes["pan"] = {202, 22};
        sizes["fill"] = {50, 10};
        return make<ExSlot>("", "", size, texture("pan").get(), texture("fill").get(), layout);
    }
};

TEST_F(ExSlotTest, AHorizontalBarShowsTheShareAndTheText) {
    auto slot = bar();
    EXPECT_EQ(slot->slotWidth, 200);
    EXPECT_EQ(slot->slot()->x(), 1);
    EXPECT_EQ(slot->slot()->y(), 1);
    EXPECT_EQ(slot->slot()->height(), 20);
    EXPECT_EQ(slot->rect().width, 200);  // whole until the first value
    EXPECT_EQ(slot->numTf()->width(), 200);
    EXPECT_EQ(slot->numTf()->height(), 30);
    EXPECT_EQ(slot->numTf()->y(), -4);
    EXPECT_EQ(slot->numTf()->hAlign(), "center");
    // A higher child index is drawn later, so the text stays readable on top of the fill.
    EXPECT_GT(slot->getChildIndex(slot->numTf()), slot->getChildIndex(slot->mask()));

    struct Case {
        int32_t value, total;
        const char* text;
        double fill;
    };
    // 30 of 100 fills 60 of 200. Shares above the whole stop at 200 and negative ones at 0, though
    // the text keeps the raw numbers. A total of 0 gives a full bar for a positive value and an
    // empty one for 0.
    for (const Case& c :
         {Case{30, 100, "30/100", 60}, Case{150, 100, "150/100", 200}, Case{-5, 100, "-5/100", 0},
          Case{3, 0, "3/0", 200}, Case{0, 0, "0/0", 0}}) {
        slot->setData(c.value, c.total);
        EXPECT_EQ(slot->numTf()->text(), c.text);
        EXPECT_DOUBLE_EQ(slot->rect().width, c.fill) << c.text;
        // The mask must carry the same width, since it is what cuts the drawn fill.
        EXPECT_DOUBLE_EQ(slot->mask()->clipRect()->width, c.fill) << c.text;
    }
    slot->setData(30, 100);
    slot->setTotalValue(50);  // waits for the next value
    EXPECT_EQ(slot->numTf()->text(), "30/100");
    EXPECT_DOUBLE_EQ(slot->rect().width, 60);
    slot->setTotalValue(100);
    // 35 of 100 is 70 of 200, worked out with the total just put back to 100.
    slot->addExp(5);
    EXPECT_EQ(slot->numTf()->text(), "35/100");
    EXPECT_DOUBLE_EQ(slot->rect().width, 70);
    slot->addExp(INT32_MAX);  // clamped at the top, never wrapped
    EXPECT_EQ(slot->numTf()->text(), "2147483647/100");
    slot->addExp(1);
    EXPECT_EQ(slot->numTf()->text(), "2147483647/100");
    slot->setData(35, 100);
    slot->showText(false);
    EXPECT_FALSE(slot->numTf()->visible());
    slot->fontSize(14);
    EXPECT_EQ(slot->numTf()->fontSize(), 14);
}

TEST_F(ExSlotTest, AVerticalBarFillsFromTheBottomWithoutText) {
    auto slot = bar(ExSlot::VER);
    EXPECT_EQ(slot->numTf(), nullptr);
    EXPECT_EQ(slot->slotWidth, 20);
    // The mask is flipped and moved down by its height, so a clip that grows from its top appears
    // to grow from the bottom.
    EXPECT_EQ(slot->mask()->scaleY(), -1);
    EXPECT_EQ(slot->mask()->y(), 20);
    slot->setData(25, 100);
    // A quarter of the 20-high fill; the width stays whole.
    EXPECT_DOUBLE_EQ(slot->rect().height, 5);
    EXPECT_DOUBLE_EQ(slot->rect().width, 200);
    // There is no text field in this layout, so both calls have to cope with its absence.
    slot->showText(true);
    slot->fontSize(10);
    slot->dispose();
    EXPECT_EQ(slot->numChildren(), 0);
    EXPECT_EQ(slot->rect().width, 0);
}

TEST_F(ExSlotTest, TheSizeDoesNotChangeTheLook) {
    auto small = bar(ExSlot::HOR, ExSlot::SMALL);
    auto middle = bar(ExSlot::HOR, ExSlot::MIDDLE);
    EXPECT_EQ(small->width(), middle->width());
    EXPECT_EQ(small->height(), middle->height());
    EXPECT_EQ(middle->size, ExSlot::MIDDLE);
}

TEST_F(ExSlotTest, NamedTexturesComeFromTheMainPageAtlas) {
    pugi::xml_document xml;
    xml.load_string(R"(<TextureAtlas>
        <SubTexture name="u_bannerbg" x="0" y="0" width="122" height="22"/>
        <SubTexture name="u_bannerEXP" x="0" y="22" width="100" height="10"/></TextureAtlas>)");
    sizes["main"] = {128, 64};
    game::ui::MainPage::UItextureAtlas =
        make<engine::textures::TextureAtlas>(texture("main").get(), xml);
    auto slot = make<ExSlot>(ExSlot::EXP_BG, ExSlot::USER_EXP);
    EXPECT_EQ(slot->pan()->width(), 122);
    // The length follows the background, 122 - 2 = 120, and not the fill region's own 100.
    EXPECT_EQ(slot->slotWidth, 120);
    slot->setData(30, 100);
    // 30 of 100 is 36 of 120.
    EXPECT_DOUBLE_EQ(slot->rect().width, 36);
}

}  // namespace
