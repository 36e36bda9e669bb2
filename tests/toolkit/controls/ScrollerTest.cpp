/*
 * Checks a scroller against a view port whose content size the tests choose: scroll ranges, bars,
 * clipping, paging, rounding, self-measurement and the touch area. Setters store their input at
 * once, but the view port and the bars are inspected after show() or frame(), once validation has
 * carried the change through. The scroller, the view port and the count of scroll events come from
 * the fixture, so a test that needs another setup changes it before calling show().
 */
#include "toolkit/controls/Scroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Error.h"
#include "toolkit/controls/ScrollerFixture.h"
#include "toolkit/controls/SimpleScrollBar.h"
#include "toolkit/core/PropertyProxy.h"

using toolkit::controls::Scroller;
using toolkit::controls::SimpleScrollBar;
using toolkit::core::PropertyProxy;

namespace {

class ScrollerTest : public toolkit_test::ScrollerFixture {};

TEST_F(ScrollerTest, RangesBarsAndClipFollowTheViewPort) {
    show();
    // Content 300 high in a view 100 high leaves 300 - 100 = 200 to scroll, while the width fits
    // and leaves 0.
    EXPECT_EQ(scroller->maxVerticalScrollPosition(), 200);
    EXPECT_EQ(scroller->maxHorizontalScrollPosition(), 0);
    EXPECT_EQ(scrollEvents, 1);
    auto* vertical = scroller->verticalScrollBarForTesting();
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->maximum(), 200);
    // The page is the visible share of the content scaled to the range, here about 66.7, and not
    // the view's height of 100.
    EXPECT_DOUBLE_EQ(vertical->page(), 200.0 * 100 / 300);
    EXPECT_EQ(vertical->asDisplayObject()->alpha(), 0);  // floating bars start hidden

    scroller->setVerticalScrollPosition(50);
    frame();
    EXPECT_EQ(viewPort->y(), -50);
    EXPECT_EQ(vertical->value(), 50);
    // The clip is in the view port's own coordinates, so it moves against the view port: with y at
    // -50, a clip from 50 to 150 still covers 0 to 100 of the scroller.
    ASSERT_NE(viewPort->clipRect(), nullptr);
    EXPECT_EQ(viewPort->clipRect()->y, 50);
    EXPECT_EQ(viewPort->clipRect()->height, 100);
    EXPECT_EQ(scrollEvents, 2);

    // Writing the same position again changes nothing.
    scroller->setVerticalScrollPosition(50);
    frame();
    EXPECT_EQ(scrollEvents, 2);
}

TEST_F(ScrollerTest, ShrinkingContentClampsThePositionInTheSameValidation) {
    show();
    scroller->setVerticalScrollPosition(180);
    frame();
    // The range drops from 200 to 150 - 100 = 50, which leaves the stored 180 out of range without
    // a new position being written.
    viewPort->setContentSize(100, 150);
    frame();
    frame();
    EXPECT_EQ(scroller->maxVerticalScrollPosition(), 50);
    EXPECT_EQ(scroller->verticalScrollPosition(), 50);
    EXPECT_EQ(viewPort->y(), -50);
}

TEST_F(ScrollerTest, PagesCountAndIndexWhenSnapping) {
    scroller->setSnapToPages(true);
    // One pixel more than the view of 100 already makes a second page, and an empty width still
    // counts as one page.
    viewPort->setContentSize(0, 101);
    show();
    EXPECT_EQ(scroller->verticalPageCount(), 2);
    EXPECT_EQ(scroller->horizontalPageCount(), 1);
    scroller->setVerticalScrollPosition(1);
    frame();
    // Position 1 is the end of the range, so it belongs to the last page, although 1 / 100 rounded
    // down would give page 0.
    EXPECT_EQ(scroller->verticalPageIndex(), 1);
    scroller->setSnapToPages(false);
    frame();
    EXPECT_EQ(scroller->verticalPageIndex(), 0);
    EXPECT_EQ(scroller->verticalPageCount(), 1);
}

TEST_F(ScrollerTest, PositionsRefuseNaNAndSnapToPixels) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    try {
        scroller->setHorizontalScrollPosition(NaN);
        FAIL() << "no error";
    } catch (const platform::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "horizontalScrollPosition cannot be NaN.");
    }
    EXPECT_THROW(scroller->setVerticalScrollStep(NaN), platform::ArgumentError);
    scroller->setVerticalScrollPosition(10.4);
    // Turning the option on also rounds the position already stored, so 10.4 reads back as 10
    // without another write.
    scroller->setSnapScrollPositionsToPixels(true);
    EXPECT_EQ(scroller->verticalScrollPosition(), 10);
    scroller->setVerticalScrollPosition(10.5);
    EXPECT_EQ(scroller->verticalScrollPosition(), 11);
    // Halves round upwards, towards positive infinity: 10.5 gives 11 and -10.5 gives -10.
    // std::round would give -11 here.
    scroller->setVerticalScrollPosition(-10.5);
    EXPECT_EQ(scroller->verticalScrollPosition(), -10);
}

TEST_F(ScrollerTest, ScrollerPropertiesApplyOnAssignmentAndOnEachLaterWrite) {
    scroller->setScrollerProperties(platform::Value(
        PropertyProxy::fromObject({{"horizontalScrollPolicy", platform::Value(std::string("off"))},
                                   {"noSuchName", platform::Value(1.0)}})));
    EXPECT_EQ(scroller->horizontalScrollPolicy(), "off");
    // The bag stays connected after assignment: this write reaches the scroller without assigning
    // the bag again and without a frame.
    scroller->scrollerProperties()->setProperty("snapToPages", platform::Value(true));
    EXPECT_TRUE(scroller->snapToPages());
    show();
    EXPECT_EQ(scroller->horizontalScrollBarForTesting(), nullptr);
    EXPECT_NE(scroller->verticalScrollBarForTesting(), nullptr);
}

TEST_F(ScrollerTest, EmptyViewPortGivesTheBarAPageOfZero) {
    viewPort->setContentSize(0, 0);
    show();
    auto* vertical = scroller->verticalScrollBarForTesting();
    // The usual formula would be 0 * 100 / 0, which is NaN. As NaN differs even from itself, a
    // check for changed values could not recognise it as the same page.
    EXPECT_EQ(vertical->page(), 0);
    // Nothing left to draw on the bar once it settled.
    frame();
    EXPECT_FALSE(dynamic_cast<SimpleScrollBar*>(vertical)->isInvalid());
}

TEST_F(ScrollerTest, MeasuresTheViewPortWithPaddingsAndFixedBars) {
    // NaN means that no explicit size is set, so the scroller has to measure itself from its
    // content.
    scroller->setSize(std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::quiet_NaN());
    scroller->setMaxHeight(120);
    scroller->setPadding(5);
    viewPort->setContentSize(50, 300);
    scroller->setScrollBarDisplayMode(Scroller::SCROLL_BAR_DISPLAY_MODE_FIXED);
    scroller->setVerticalScrollBarFactory([] {
        auto bar = platform::make<SimpleScrollBar>();
        bar->setDirection(SimpleScrollBar::DIRECTION_VERTICAL);
        bar->setWidth(8);
        return toolkit::core::InterfaceRef<toolkit::controls::IScrollBar>(bar);
    });
    scroller->setHorizontalScrollPolicy(Scroller::SCROLL_POLICY_OFF);
    show();
    // 50 + 5 + 5 + the fixed bar's 8; the height stops at the maximum.
    EXPECT_EQ(scroller->width(), 68);
    EXPECT_EQ(scroller->height(), 120);
    // The bar sits inside the right padding: 68 - 5 - 8 = 55.
    auto* bar = scroller->verticalScrollBarForTesting()->asDisplayObject();
    EXPECT_TRUE(bar->visible());
    EXPECT_EQ(bar->x(), 55);
    // The paddings scroll along with the content: 300 + 5 + 5 - 120 = 190.
    EXPECT_EQ(scroller->maxVerticalScrollPosition(), 190);
}

TEST_F(ScrollerTest, HitTestFindsTheScrollerOnItsEmptyParts) {
    show();
    EXPECT_EQ(scroller->hitTest(platform::geom::Point(99, 50), true), scroller.get());
    // The right edge is exclusive: with a width of 100, x 99 is the last whole pixel inside.
    EXPECT_EQ(scroller->hitTest(platform::geom::Point(100, 50), true), nullptr);
    scroller->setTouchable(false);
    EXPECT_EQ(scroller->hitTest(platform::geom::Point(50, 50), true), nullptr);
}

}  // namespace
