/*
 * Checks the footer bar: which scene each entry opens, whether that scene remembers the one it was
 * opened from, and how the bar is blocked and unblocked. Entries are driven by index through
 * clickFooterFun, and the outcome is read from the scene layer and the flying text. The footer is
 * reached through gi(), so child counts are compared with a count taken at the start of the test.
 */
#include <gtest/gtest.h>

#include "game/ui/baseUI/FrameFixture.h"

namespace game_test {
namespace {

using game::ui::baseUI::MainFooter;

class MainFooterTest : public FrameFixture {};

TEST_F(MainFooterTest, EntriesOpenTheirScenes) {
    struct Row {
        int index;
        std::string slot;  // empty: no switch
        bool remembers;
    };
    auto* footer = MainFooter::gi();
    EXPECT_EQ(MainFooter::gi(), footer);
    for (const Row& row : std::vector<Row>{{0, "equipOffice", false},
                                           {1, "skillOffice", false},
                                           {2, "", false},
                                           {3, "store", true},
                                           {4, "activity", true}}) {
        SCOPED_TRACE(row.index);
        // Each row starts from home with no text showing, so a result left by the row before
        // cannot pass for this one.
        Controller::gi()->backHome();
        landFlyingText();
        footer->clickFooterFun(row.index);
        if (row.slot.empty()) {
            EXPECT_EQ(flying(), "Not open");
            EXPECT_EQ(shown(), "home");
            continue;
        }
        EXPECT_EQ(flying(), "");
        EXPECT_EQ(shown(), row.slot);
        EXPECT_EQ(current()->lastScene(), row.remembers ? home.get() : nullptr);
        EXPECT_EQ(home->calls.back(), "switchOut");  // left, not asked to release
    }
    // The loop ended on the activity scene, and the first call it recorded was iconIndex.
    EXPECT_EQ(current()->calls.front(), "iconIndex");
    // An index without an entry leaves the current scene in place.
    footer->clickFooterFun(7);
    EXPECT_EQ(shown(), "activity");
}

TEST_F(MainFooterTest, StoreAndBackReturnsWhereItWasOpenedFrom) {
    auto* footer = MainFooter::gi();
    footer->clickFooterFun(0);
    // The store is opened from equipOffice and remembers it, so going back leads there and not
    // home.
    footer->clickFooterFun(3);
    Controller::gi()->backLastScene(true);
    EXPECT_EQ(shown(), "equipOffice");
    // The home button goes home.
    footer->_listSpr->getChildByName("home")->dispatchEventWith("triggered");
    EXPECT_EQ(shown(), "home");
    // Only the home button was triggered as a button; the direct clickFooterFun calls make no
    // sound.
    EXPECT_EQ(sounds, std::vector<int32_t>{2}) << "the game's button clicks";
}

TEST_F(MainFooterTest, DisableTwiceLaysOneVeil) {
    auto* footer = MainFooter::gi();
    const int children = footer->numChildren();
    // Enabling a footer that has no veil must not remove any other child.
    footer->enable();
    EXPECT_EQ(footer->numChildren(), children);
    footer->disable();
    footer->disable();
    EXPECT_EQ(footer->numChildren(), children + 1);
    // The old child count is the index of the veil, so it lies on top of everything else.
    EXPECT_EQ(footer->getChildAt(children), footer->mask.get());
    footer->enable();
    EXPECT_EQ(footer->numChildren(), children);
    EXPECT_EQ(footer->list->width(), 525);
    EXPECT_EQ(footer->_listSpr->y(), 15);
}

}  // namespace
}  // namespace game_test
