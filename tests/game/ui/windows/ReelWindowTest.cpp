/*
 * Checks the window with a sheet on the left and a panel on the right, both inside one content
 * sprite. The constructor flag decides whether that sprite is placed in the popup at once or left
 * for a subclass to place. Closing is tested through closeWindow and through the cross, and both
 * must dispose the content.
 */
#include <gtest/gtest.h>

#include "game/ui/windows/PopUpFixture.h"
#include "game/ui/windows/ReelWindow.h"

namespace game_test {
namespace {

using game::ui::windows::BasePopUp;
using game::ui::windows::ReelWindow;

class ReelWindowTest : public PopUpFixture {};

// The big picture is 100 wide; the sheet region is 20 x 50.
TEST_F(ReelWindowTest, SheetAndPanelStandInThePopupOrWaitForTheSubclass) {
    for (bool hasAdd : {true, false}) {
        auto w = BasePopUp::create<ReelWindow>("Card", hasAdd);
        EXPECT_EQ(w->type(), BasePopUp::BIG);
        EXPECT_EQ(w->titleTf()->text(), "Card");
        auto* content = w->contentSprite();
        // Without the flag the sprite is built in full but has no parent, and sheet and panel then
        // start at y = 0 instead of 110.
        EXPECT_EQ(content->parent(), hasAdd ? w->popUp() : nullptr) << hasAdd;
        ASSERT_EQ(content->numChildren(), 2);
        EXPECT_EQ(content->getChildAt(0), w->leftBg());
        EXPECT_EQ(w->leftBg()->height(), 420);
        // Only the height is stretched, from 50 to 420; the width stays that of the region.
        EXPECT_EQ(w->leftBg()->width(), 20);
        EXPECT_EQ(w->leftBg()->x(), 30);
        EXPECT_EQ(w->leftBg()->y(), hasAdd ? 110 : 0);
        EXPECT_EQ(w->rightBg()->width(), 200);
        EXPECT_EQ(w->rightBg()->height(), 420);
        // Here this gives -130: the panel is placed from the right edge, and the test picture is
        // narrower than the panel.
        EXPECT_EQ(w->rightBg()->x(), 100 - 230);
        EXPECT_EQ(w->rightBg()->y(), hasAdd ? 110 : 0);
    }
}

TEST_F(ReelWindowTest, ClosingAlwaysDisposes) {
    auto w = BasePopUp::create<ReelWindow>();
    w->addPopUp();
    w->contentSprite()->addChild(platform::make<engine::display::Sprite>().get());
    w->closeWindow();
    EXPECT_EQ(w->parent(), nullptr);
    // The sprite added above must go too, so disposal has to reach into the content and not stop
    // at the popup's direct children.
    EXPECT_EQ(w->contentSprite()->numChildren(), 0);
    EXPECT_EQ(w->popUp()->numChildren(), 0);

    auto crossed = BasePopUp::create<ReelWindow>();
    crossed->addPopUp();
    loop().runFrames(1);
    tap(crossed->closeBtn());
    EXPECT_EQ(crossed->parent(), nullptr);
    EXPECT_EQ(crossed->popUp()->numChildren(), 0) << "disposed although the cross passes false";
}

}  // namespace
}  // namespace game_test
