/*
 * Checks the arithmetic of a layout that places items side by side: positions, content size,
 * visible indices and scroll targets. The fixture collects quads in items, a test sets the
 * layout's properties, runs it on that list and then reads the positions back from the quads.
 * Tests of real, measured rows turn virtual layout off first; the others rely on typical sizes
 * standing in for items that are not there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/layout/HorizontalLayout.h"
#include "toolkit/layout/LayoutFixture.h"

using platform::make;
using platform::geom::Point;
using toolkit::layout::HorizontalLayout;
using toolkit::layout::LayoutBoundsResult;
using toolkit::layout::ViewPortBounds;

namespace {

using Indices = std::vector<int32_t>;

class HorizontalLayoutTest : public toolkit_test::LayoutFixture {
protected:
    // The layout is a member with an initializer, so it already exists when SetUp() runs.
    void SetUp() override { watch(*layout); }
    platform::Ref<HorizontalLayout> layout = make<HorizontalLayout>();
};

TEST_F(HorizontalLayoutTest, PlacesItemsInARowWithGapsAndPaddings) {
    layout->setUseVirtualLayout(false);
    layout->setGap(10);
    layout->setPaddingLeft(10);
    layout->setPaddingTop(2);
    add(20, 30);
    add(40, 50);
    const LayoutBoundsResult result = layout->layout(items);
    // The first item starts at the left padding, 10, and the second at 10 + 20 + 10 = 40. The
    // content ends at 40 + 40 = 80, with no gap after the last item. Its height is the top padding
    // plus the tallest item, 2 + 50 = 52.
    EXPECT_EQ(items[0]->x(), 10);
    EXPECT_EQ(items[1]->x(), 40);
    EXPECT_EQ(items[0]->y(), 2);
    EXPECT_EQ(result.contentWidth, 80);
    EXPECT_EQ(result.contentHeight, 52);
}

struct AlignCase {
    std::string horizontalAlign;
    std::string verticalAlign;
    // The second item is expected 50 further right, so this one number fixes the whole row.
    double firstX;
    double y;  // of the item 40 high
    double height;
};

class HorizontalLayoutAlign : public HorizontalLayoutTest,
                              public testing::WithParamInterface<AlignCase> {};

TEST_P(HorizontalLayoutAlign, PlacesTheRowInsideTheViewPort) {
    const AlignCase& c = GetParam();
    layout->setUseVirtualLayout(false);
    layout->setPaddingTop(10);
    layout->setPaddingBottom(20);
    layout->setHorizontalAlign(c.horizontalAlign);
    layout->setVerticalAlign(c.verticalAlign);
    add(50, 40);
    add(50, 40);
    ViewPortBounds bounds;
    bounds.explicitWidth = 200;
    bounds.explicitHeight = 100;
    const LayoutBoundsResult result = layout->layout(items, &bounds);
    // The row is 100 wide in a view port of 200, so centring shifts it by 50 and right alignment
    // by 100. Vertically the paddings leave the range 10 to 80: the middle is 10 + (70 - 40) / 2 =
    // 25, the bottom 80 - 40 = 40, and justify stretches the item to 70.
    EXPECT_EQ(items[0]->x(), c.firstX);
    EXPECT_EQ(items[1]->x(), c.firstX + 50);
    EXPECT_EQ(items[0]->y(), c.y);
    EXPECT_DOUBLE_EQ(items[0]->height(), c.height);
    EXPECT_EQ(result.contentWidth, 100);
    EXPECT_EQ(result.contentHeight, c.verticalAlign == "justify" ? 100 : 70);
}

// The last two rows use names that don't belong to the axis or don't exist. "middle" and "unknown"
// then act as left, and "center" as top.
INSTANTIATE_TEST_SUITE_P(Alignments, HorizontalLayoutAlign,
                         testing::Values(AlignCase{"left", "top", 0, 10, 40},
                                         AlignCase{"center", "middle", 50, 25, 40},
                                         AlignCase{"right", "bottom", 100, 40, 40},
                                         AlignCase{"middle", "justify", 0, 10, 70},
                                         AlignCase{"unknown", "center", 0, 10, 40}));

TEST_F(HorizontalLayoutTest, ReportsTheVisibleIndicesAlongTheRow) {
    layout->setTypicalItemWidth(50);
    // Scroll y 999 and height 7 have no influence on a row. A width of 200 holds four items of 50,
    // and a fifth is reported for the one partly scrolled in.
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(0, 999, 200, 7, 100),
              (Indices{0, 1, 2, 3, 4}));
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(120, 0, 200, 0, 100),
              (Indices{2, 3, 4, 5, 6}));
    // 4900 / 50 gives a start at 98, but just two items remain there, so the range moves back to
    // keep five indices.
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(4900, 0, 200, 0, 100),
              (Indices{95, 96, 97, 98, 99}));
    layout->setHorizontalAlign(HorizontalLayout::HORIZONTAL_ALIGN_RIGHT);
    // Three items fill 150 of 200, so right alignment moves the row, yet the indices still start
    // at 0 and stop at the item count.
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(0, 0, 200, 0, 3), (Indices{0, 1, 2}));

    layout->setHasVariableItemDimensions(true);
    layout->setTypicalItemWidth(40);
    add(30, 5);
    add(60, 5);
    // Stores the measured widths 30 and 60; the uncached items count as 40.
    layout->resetVariableVirtualCacheAtIndex(0, items[0]);
    layout->resetVariableVirtualCacheAtIndex(1, items[1]);
    // The items span 0-30, 30-90, 90-130 and 130-170, so the view from 50 to 150 touches 1, 2 and
    // 3.
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(50, 0, 100, 0, 10), (Indices{1, 2, 3}));
}

TEST_F(HorizontalLayoutTest, ScrollsToShowAnItem) {
    layout->setUseVirtualLayout(false);
    addMany(12, 50, 20);
    const auto xFor = [&](const char* align) {
        layout->setScrollPositionHorizontalAlign(align);
        const Point p = layout->getScrollPositionForIndex(10, items, 0, 0, 200, 300);
        EXPECT_EQ(p.y, 0);
        return p.x;
    };
    EXPECT_EQ(xFor("left"), 500);
    // Item 10 starts at 500. Centring takes off half the spare width, (200 - 50) / 2 = 75, and
    // right alignment all 150. "middle" is no horizontal name and acts as left.
    EXPECT_EQ(xFor("center"), 425);
    EXPECT_EQ(xFor("right"), 350);
    EXPECT_EQ(xFor("middle"), 500);
}

TEST_F(HorizontalLayoutTest, AFixedVirtualRowSizesItemsFromTheTypicalItem) {
    layout->setTypicalItemWidth(30);
    layout->setTypicalItemHeight(25);
    layout->setBeforeVirtualizedItemCount(1);
    layout->setAfterVirtualizedItemCount(2);
    add(10, 10);
    const LayoutBoundsResult result = layout->layout(items);
    // One trimmed item of the typical width 30 lies in front. With two more behind, four items
    // make 120, the same as measureViewPort(4) gives without any item.
    EXPECT_EQ(items[0]->x(), 30);
    EXPECT_EQ(items[0]->width(), 30);
    EXPECT_EQ(result.contentWidth, 120);
    EXPECT_EQ(result.contentHeight, 25);
    EXPECT_EQ(layout->measureViewPort(4), Point(120, 25));
}

TEST_F(HorizontalLayoutTest, AnEmptyRowIsItsPaddings) {
    layout->setUseVirtualLayout(false);
    layout->setPaddingLeft(3);
    layout->setPaddingRight(4);
    layout->setGap(10);
    // One gap is taken off at the end although no item added one: 3 + 4 - 10 = -3.
    EXPECT_EQ(layout->layout(items).contentWidth, -3);
}

}  // namespace
