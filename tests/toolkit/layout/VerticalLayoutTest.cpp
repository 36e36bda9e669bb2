/*
 * Checks a layout that stacks items in a column, in its three ways of working: measuring real
 * items, assuming a fixed typical size, and virtual with a cache of the heights learned so far.
 * Tests fill the fixture's item list, in which a null entry is an item that isn't created, then
 * run the layout or ask it for indices, scroll positions and sizes. The fixture's counter of
 * "change" events shows which calls announce themselves, and SizedControl shows which items were
 * validated. The last tests cover upkeep and ownership of the cache.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/layout/LayoutFixture.h"
#include "toolkit/layout/VerticalLayout.h"

using platform::make;
using platform::geom::Point;
using toolkit::layout::LayoutBoundsResult;
using toolkit::layout::VerticalLayout;
using toolkit::layout::ViewPortBounds;
using toolkit_test::SizedControl;

namespace {

using Indices = std::vector<int32_t>;

class VerticalLayoutTest : public toolkit_test::LayoutFixture {
protected:
    // Counting starts here, so a test that checks changes first sets it to 0 after its own setup.
    void SetUp() override { watch(*layout); }
    platform::Ref<VerticalLayout> layout = make<VerticalLayout>();
};

TEST_F(VerticalLayoutTest, StacksItemsWithGapsAndPaddings) {
    layout->setUseVirtualLayout(false);
    layout->setGap(5);
    layout->setPadding(3);
    add(10, 20);
    add(50, 30);
    add(30, 40);
    const LayoutBoundsResult result = layout->layout(items);
    // Each item starts a height and a gap below the previous one: 3, then 3 + 20 + 5 = 28, then 28
    // + 30 + 5 = 63. The last ends at 103, and the bottom padding makes 106.
    EXPECT_EQ(items[0]->y(), 3);
    EXPECT_EQ(items[1]->y(), 28);
    EXPECT_EQ(items[2]->y(), 63);
    for (auto* item : items) EXPECT_EQ(item->x(), 3);
    EXPECT_EQ(result.contentWidth, 56);
    EXPECT_EQ(result.contentHeight, 106);
    // Without bounds the view port takes the size of the content.
    EXPECT_EQ(result.viewPortWidth, 56);
    EXPECT_EQ(result.viewPortHeight, 106);
}

struct VerticalAlignCase {
    std::string verticalAlign;
    std::string horizontalAlign;
    double firstY;
    double x;  // of the item 40 wide
    double width;
};

class VerticalLayoutAlign : public VerticalLayoutTest,
                            public testing::WithParamInterface<VerticalAlignCase> {};

TEST_P(VerticalLayoutAlign, PlacesTheColumnInsideTheViewPort) {
    const VerticalAlignCase& c = GetParam();
    layout->setUseVirtualLayout(false);
    layout->setPaddingLeft(10);
    layout->setPaddingRight(20);
    layout->setVerticalAlign(c.verticalAlign);
    layout->setHorizontalAlign(c.horizontalAlign);
    add(40, 50);
    add(40, 50);
    ViewPortBounds bounds;
    bounds.explicitWidth = 100;
    bounds.explicitHeight = 200;
    const LayoutBoundsResult result = layout->layout(items, &bounds);
    // The column fills 100 of 200, so the middle shifts it by 50 and the bottom by 100. Across,
    // the paddings leave 10 to 80: the centre is 10 + (70 - 40) / 2 = 25, the right 80 - 40 = 40,
    // and justify widens the item to 70.
    EXPECT_EQ(items[0]->y(), c.firstY);
    EXPECT_EQ(items[1]->y(), c.firstY + 50);
    EXPECT_EQ(items[0]->x(), c.x);
    EXPECT_DOUBLE_EQ(items[0]->width(), c.width);
    EXPECT_EQ(result.contentHeight, 100);  // alignment moves items, not the content
    EXPECT_EQ(result.contentWidth, c.horizontalAlign == "justify" ? 100 : 70);
}

// "center" is no vertical name here and "middle" no horizontal one. Like "unknown", they act as
// top and left.
INSTANTIATE_TEST_SUITE_P(Alignments, VerticalLayoutAlign,
                         testing::Values(VerticalAlignCase{"top", "left", 0, 10, 40},
                                         VerticalAlignCase{"middle", "center", 50, 25, 40},
                                         VerticalAlignCase{"bottom", "right", 100, 40, 40},
                                         VerticalAlignCase{"center", "justify", 0, 10, 70},
                                         VerticalAlignCase{"unknown", "middle", 0, 10, 40}));

TEST_F(VerticalLayoutTest, LeavesExcludedItemsAloneAndValidatesControls) {
    layout->setUseVirtualLayout(false);
    auto excluded = make<SizedControl>(30, 30);
    excluded->setIncludeInLayout(false);
    // A position the layout would not assign, so any move would show.
    excluded->setY(-7);
    auto control = make<SizedControl>(30, 30);
    add(10, 10);
    items.push_back(excluded.get());
    items.push_back(control.get());
    const LayoutBoundsResult result = layout->layout(items);
    EXPECT_EQ(excluded->y(), -7);
    EXPECT_EQ(excluded->validations, 0);
    // The control follows the first item directly, as the excluded one between them takes no
    // space: 10 + 30 gives the content height of 40.
    EXPECT_EQ(control->y(), 10);
    EXPECT_EQ(control->validations, 1);
    EXPECT_EQ(result.contentHeight, 40);
}

TEST_F(VerticalLayoutTest, AFixedVirtualColumnCountsTrimmedAndMissingItemsAsTypical) {
    layout->setTypicalItemWidth(80);
    layout->setTypicalItemHeight(50);
    layout->setGap(2);
    layout->setBeforeVirtualizedItemCount(2);
    layout->setAfterVirtualizedItemCount(3);
    add(40, 10);
    addMissing();
    add(90, 10);
    const LayoutBoundsResult result = layout->layout(items);
    // Every place takes 50 + 2 = 52. Two trimmed items put the first at 104, and the null entry
    // keeps its place, so the third is at 208. In all there are 2 + 3 + 3 = 8 places, less the
    // final gap.
    EXPECT_EQ(items[0]->y(), 104);
    EXPECT_EQ(items[0]->height(), 50);  // forced to the typical height
    EXPECT_EQ(items[2]->y(), 208);
    EXPECT_EQ(result.contentHeight, 8 * 52 - 2);
    // The typical width of 80 is only a minimum; the real item of 90 is wider.
    EXPECT_EQ(result.contentWidth, 90);

    // A negative typical height leaves the items' heights alone.
    layout->setTypicalItemHeight(-1);
    items = {items[0]};
    // The first pass forced the height to 50, so it has to be put back to tell whether the second
    // leaves it alone.
    items[0]->setHeight(10);
    layout->setBeforeVirtualizedItemCount(0);
    layout->setAfterVirtualizedItemCount(0);
    layout->layout(items);
    EXPECT_EQ(items[0]->height(), 10);
}

TEST_F(VerticalLayoutTest, AFixedVirtualJustifiedColumnOfKnownWidthValidatesNothing) {
    layout->setTypicalItemHeight(20);
    layout->setHorizontalAlign(VerticalLayout::HORIZONTAL_ALIGN_JUSTIFY);
    auto control = make<SizedControl>(30, 30);
    items.push_back(control.get());
    ViewPortBounds bounds;
    bounds.explicitWidth = 100;
    layout->layout(items, &bounds);
    // The explicit width and the typical height settle both dimensions, so nothing needs measuring
    // and the costly validation is skipped.
    EXPECT_EQ(control->validations, 0);
    EXPECT_EQ(control->width(), 100);
    EXPECT_EQ(control->height(), 20);
    // NaN stands for no explicit width. The column's width must now come from the items, so the
    // control is validated.
    bounds.explicitWidth = std::nan("");
    layout->layout(items, &bounds);
    EXPECT_EQ(control->validations, 1);
}

TEST_F(VerticalLayoutTest, AVariableColumnLearnsItemHeights) {
    layout->setHasVariableItemDimensions(true);
    layout->setTypicalItemHeight(40);
    // The two settings above announce changes themselves, and these must not be counted.
    changes = 0;
    add(10, 30);
    addMissing();
    add(10, 60);
    LayoutBoundsResult result = layout->layout(items);
    // One change for each real item, since 30 and 60 both differ from the typical 40. The missing
    // item teaches nothing and counts as 40, so the third starts at 30 + 40 = 70.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(items[2]->y(), 70);
    EXPECT_EQ(result.contentHeight, 130);

    // Now the missing item's height is known from an earlier pass.
    items = {nullptr, items[0], items[2]};
    // owned has no entry for the missing item, so owned[1] is the quad 60 high. Inserting it
    // shifts the learned heights back by one: 60, 30, then the unmeasured one, which this pass
    // measures as 60. The tops are 0, 60 and 90, and the total is 150.
    layout->addToVariableVirtualCacheAtIndex(0, owned[1].get());
    result = layout->layout(items);
    EXPECT_EQ(items[1]->y(), 60);
    EXPECT_EQ(items[2]->y(), 90);
    EXPECT_EQ(result.contentHeight, 150);
}

TEST_F(VerticalLayoutTest, ReportsTheVisibleIndicesOfAFixedColumn) {
    layout->setTypicalItemHeight(50);
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(0, 0, 300, 200, 100),
              (Indices{0, 1, 2, 3, 4}));
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(0, 120, 300, 200, 100),
              (Indices{2, 3, 4, 5, 6}));
    // The start would be 4900 / 50 = 98, but the range is moved back so that five indices remain
    // up to the last item.
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(0, 4900, 300, 200, 100),
              (Indices{95, 96, 97, 98, 99}));
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(0, 0, 300, 200, 0), Indices{});
    layout->setVerticalAlign(VerticalLayout::VERTICAL_ALIGN_BOTTOM);
    // The column is shorter than the view port and moves down by 50, which must not shift the
    // indices.
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(0, 0, 300, 200, 3), (Indices{0, 1, 2}));

    std::vector<int32_t> reused{42};
    // This form fills the caller's vector and drops what it held, so 42 must be gone.
    layout->getVisibleIndicesAtScrollPosition(999, 0, 0, 100, 10, reused);
    EXPECT_EQ(reused, (Indices{0, 1, 2}));
}

TEST_F(VerticalLayoutTest, ReportsTheVisibleIndicesOfAVariableColumn) {
    layout->setHasVariableItemDimensions(true);
    layout->setTypicalItemHeight(40);
    add(10, 30);
    add(10, 60);
    layout->resetVariableVirtualCacheAtIndex(0, items[0]);
    layout->resetVariableVirtualCacheAtIndex(1, items[1]);
    // The items span 0-30, 30-90, 90-130 and 130-170, so the view from 50 to 150 touches 1, 2 and
    // 3.
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(0, 50, 0, 100, 10), (Indices{1, 2, 3}));
    // Too few found in view: filled up before and after to the typical count.
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(0, 300, 0, 100, 8), (Indices{5, 6, 7}));
    // Filling up stops at the item count: two items give two indices, however much room is left.
    EXPECT_EQ(layout->getVisibleIndicesAtScrollPosition(0, 0, 0, 200, 2), (Indices{0, 1}));
}

TEST_F(VerticalLayoutTest, ScrollsToShowAnItem) {
    layout->setUseVirtualLayout(false);
    addMany(12, 20, 50);
    const auto yFor = [&](const char* align, int32_t index) {
        layout->setScrollPositionVerticalAlign(align);
        const Point p = layout->getScrollPositionForIndex(index, items, 0, 0, 300, 200);
        EXPECT_EQ(p.x, 0);
        return p.y;
    };
    EXPECT_EQ(yFor("top", 10), 500);
    // The spare height is 200 - 50 = 150. Middle takes half of it off the item's top at 500,
    // bottom takes all of it.
    EXPECT_EQ(yFor("middle", 10), 425);
    EXPECT_EQ(yFor("bottom", 10), 350);
    // The result is not limited to the start of the content: 0 - 75 = -75.
    EXPECT_EQ(yFor("middle", 0), -75);
    // An unknown name scrolls as "top" does, yet the property keeps the name it was given.
    EXPECT_EQ(yFor("center", 10), 500);
    EXPECT_EQ(layout->scrollPositionVerticalAlign(), "center");
}

TEST_F(VerticalLayoutTest, ScrollsPastTheGivenItemsOfAFixedVirtualColumn) {
    layout->setTypicalItemHeight(50);
    layout->setBeforeVirtualizedItemCount(4);
    layout->setScrollPositionVerticalAlign("top");
    add(20, 50);
    add(20, 50);
    // Indices count from the start of the data, so the two given items are 4 and 5. Index 9 lies
    // beyond them and is placed by the typical height, 9 * 50 = 450.
    EXPECT_EQ(layout->getScrollPositionForIndex(5, items, 0, 0, 0, 200).y, 250);
    EXPECT_EQ(layout->getScrollPositionForIndex(9, items, 0, 0, 0, 200).y, 450);
}

TEST_F(VerticalLayoutTest, ManagedVisibilityKeepsItemsTouchingTheTopEdge) {
    layout->setUseVirtualLayout(false);
    layout->manageVisibility = true;
    addMany(6, 20, 50);
    ViewPortBounds bounds;
    bounds.scrollY = 50;
    bounds.explicitHeight = 100;
    layout->layout(items, &bounds);
    // The view spans 50 to 150. Item 0 ends exactly at 50 and stays visible, while item 3 starts
    // exactly at 150 and is hidden: the top edge is inclusive and the bottom one is not.
    const std::vector<bool> expected{true, true, true, false, false, false};
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->visible(), expected[i]) << i;
}

TEST_F(VerticalLayoutTest, MeasuresTheViewPort) {
    layout->setTypicalItemWidth(80);
    layout->setTypicalItemHeight(50);
    layout->setGap(10);
    layout->setPadding(5);
    // Three items of 50, two gaps of 10 and paddings of 5 on both sides make 180.
    EXPECT_EQ(layout->measureViewPort(3), Point(90, 180));
    ViewPortBounds bounds;
    bounds.maxHeight = 100;
    bounds.minWidth = 120;
    // The maximum cuts the height from 180 to 100 and the minimum raises the width from 90 to 120.
    EXPECT_EQ(layout->measureViewPort(3, &bounds), Point(120, 100));
    bounds.explicitWidth = 500;
    bounds.explicitHeight = 1;
    // An explicit size is returned as it is, whatever the items measure.
    EXPECT_EQ(layout->measureViewPort(3, &bounds), Point(500, 1));

    layout->setHasVariableItemDimensions(true);
    add(10, 20);
    // Only index 1 has a known height, 20; its neighbours count as 50.
    layout->resetVariableVirtualCacheAtIndex(1, items[0]);
    Point result;
    layout->measureViewPort(3, nullptr, &result);
    EXPECT_EQ(result, Point(90, (50 + 10) + (20 + 10) + (50 + 10) - 10 + 10));
}

TEST_F(VerticalLayoutTest, AnEmptyColumnIsItsPaddings) {
    layout->setTypicalItemWidth(80);
    layout->setPaddingTop(3);
    layout->setPaddingBottom(4);
    layout->setPaddingLeft(1);
    layout->setGap(10);
    const LayoutBoundsResult result = layout->layout(items);
    // One gap is taken off even without items: 3 + 4 - 10 = -3. The typical width still counts, so
    // the width is 1 + 80.
    EXPECT_EQ(result.contentHeight, -3);
    EXPECT_EQ(result.contentWidth, 81);
}

TEST_F(VerticalLayoutTest, OnlyLayoutSettingsAnnounceChanges) {
    changes = 0;
    // Gap 0 and "top" are the values already held, so setting them is silent. The typical sizes,
    // the scroll alignment and manageVisibility stay silent even with new values.
    layout->setGap(0);
    layout->setVerticalAlign("top");
    layout->setTypicalItemWidth(10);
    layout->setTypicalItemHeight(10);
    layout->setScrollPositionVerticalAlign("bottom");
    layout->manageVisibility = true;
    EXPECT_EQ(changes, 0);
    layout->setPadding(5);
    // setPadding() goes through the four sides, and each announces its own change.
    EXPECT_EQ(changes, 4);
    layout->setHasVariableItemDimensions(true);
    layout->setUseVirtualLayout(false);
    layout->setBeforeVirtualizedItemCount(1);
    layout->setAfterVirtualizedItemCount(1);
    layout->setHorizontalAlign("center");
    EXPECT_EQ(changes, 9);
}

TEST_F(VerticalLayoutTest, KeepsTheSizeCacheInStepWithTheData) {
    layout->setHasVariableItemDimensions(true);
    layout->setTypicalItemHeight(1);
    for (int i = 0; i < 5; ++i) layout->resetVariableVirtualCacheAtIndex(i, add(10, 10 * (i + 1)));
    changes = 0;
    // Starting from 10, 20, 30, 40, 50, this inserts an unmeasured entry at 2 and moves the rest
    // back. Next, entry 0 is forgotten, and then index 4, by now the 40, is removed. The order
    // matters, because each index refers to the list as the previous call left it.
    layout->addToVariableVirtualCacheAtIndex(2, nullptr);
    layout->resetVariableVirtualCacheAtIndex(0, nullptr);
    layout->removeFromVariableVirtualCacheAtIndex(4);
    // Edits to the cache are silent.
    EXPECT_EQ(changes, 0);
    // Sizes: unmeasured (typical 1), 20, unmeasured, 30, 50.
    EXPECT_EQ(layout->measureViewPort(5).y, 1 + 20 + 1 + 30 + 50);
    layout->resetVariableVirtualCache();
    EXPECT_EQ(layout->measureViewPort(5).y, 5);
}

TEST_F(VerticalLayoutTest, AVariableSizeCacheServesOneListAtATime) {
    auto first = make<platform::Object>();
    auto second = make<platform::Object>();
    EXPECT_TRUE(layout->claimVariableVirtualCache(first));
    // The holder may claim again; a second list is refused until the holder releases.
    EXPECT_TRUE(layout->claimVariableVirtualCache(first));
    EXPECT_FALSE(layout->claimVariableVirtualCache(second));
    // A release by anyone but the holder has no effect, so the next claim still fails.
    layout->releaseVariableVirtualCache(second);
    EXPECT_FALSE(layout->claimVariableVirtualCache(second));
    layout->releaseVariableVirtualCache(first);
    EXPECT_TRUE(layout->claimVariableVirtualCache(second));
    // This drops the last reference to the holder. The layout doesn't keep it alive, so the claim
    // lapses without a release.
    second = nullptr;  // a user that is gone holds nothing
    EXPECT_TRUE(layout->claimVariableVirtualCache(first));
}

}  // namespace
