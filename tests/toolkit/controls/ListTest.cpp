/*
 * Checks a virtual list from end to end: which rows get renderers, how taps and drags turn into
 * selection or scrolling, how selection and scroll requests follow changes of the collection, and
 * what is let go on disposal. A test sets its options, calls show, then edits the data or sends
 * touches and lets frames pass. Row layout waits for a frame or a validation, while the selection
 * is already adjusted when a call on the collection returns. Rows are 20 high in a view of 60
 * unless a test says otherwise, so four renderers cover the view at any scroll position.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/events/TouchPhase.h"
#include "engine/events/TouchProcessor.h"
#include "platform/DynamicObject.h"
#include "platform/Error.h"
#include "platform/Vector.h"
#include "toolkit/controls/ListFixture.h"
#include "toolkit/controls/disposeList.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/layout/HorizontalLayout.h"

namespace {

using platform::DynamicObject;
using platform::Value;
using toolkit::controls::List;

class ListTest : public toolkit_test::ListFixture {
protected:
    // The base runs first because the listener needs the list it creates. The count goes on
    // through the whole test, so a test that cares about one step sets it back to zero just before
    // that step.
    void SetUp() override {
        ListFixture::SetUp();
        list->addEventListener(engine::events::Event::CHANGE,
                               platform::Function([this] { ++changes; }));
    }
    // Drags on the row's skin from one stage point to another in steps of 16 ms and lets go.
    void drag(int32_t index, double fromX, double fromY, double toX, double toY) {
        // The assertion returns from this helper alone: a missing row is reported as a failure,
        // and the calling test carries on with its next line.
        Renderer* renderer = rendererAt(index);
        ASSERT_NE(renderer, nullptr);
        // The skin is looked up once. The pressed state may swap the current skin during the drag,
        // yet the whole touch keeps to the object it began on.
        engine::display::DisplayObject* skin = renderer->currentSkinForTesting();
        touch(skin, "began", fromX, fromY);
        for (int i = 1; i <= 4; ++i) {
            step(16);
            // The path is cut into quarters: from y 50 to 10 the finger passes 40, 30, 20 and 10,
            // so the release follows a steady movement.
            touch(skin, "moved", fromX + (toX - fromX) * i / 4, fromY + (toY - fromY) * i / 4);
        }
        step(16);
        touch(skin, "ended", toX, toY);
    }
    // Taken by value and moved into the new vector, so the caller's numbers and the list's
    // argument share no storage.
    static platform::Ref<List::SelectedIndices> indices(std::vector<int32_t> values) {
        return platform::make<List::SelectedIndices>(std::move(values));
    }
    // Returns a copy, so a result a test has kept does not change with the list afterwards.
    std::vector<int32_t> selection() const { return list->selectedIndices()->elements; }

    // Change events heard since SetUp, or since a test last set this to zero.
    int changes = 0;
};

TEST_F(ListTest, ATwoHundredRowListKeepsOnlyTheRowsInViewPlusOneAndRecyclesThem) {
    show(200);
    EXPECT_EQ(shownLabels(), (std::vector<std::string>{"row 0", "row 1", "row 2", "row 3"}));
    EXPECT_EQ(viewPort().numChildren(), 4);
    // The height covers all 200 rows of 20, although four of them have renderers. The scroll range
    // is taken from this, so it must not shrink to the rows that are drawn.
    EXPECT_EQ(viewPort().height(), 4000);
    const int madeAtStart = made;  // the four rows and one measured for the typical size

    // One row further: the renderer of the row that left shows the row that came.
    list->setVerticalScrollPosition(20);
    frame();
    EXPECT_EQ(shownLabels(), (std::vector<std::string>{"row 1", "row 2", "row 3", "row 4"}));
    EXPECT_EQ(removed, 1);
    // Four additions at the start and one for row 4. A higher count would mean that rows which
    // stayed in view were taken out and put back.
    EXPECT_EQ(added, 4 + 1);

    // Steps of 37 do not fit rows of 20, so the top of the view falls at changing points within a
    // row. The last position is 50 + 105 * 37 = 3935, just short of the limit 4000 - 60 = 3940,
    // and leaves rows 196 to 199 in view for the checks after the loop.
    for (double position = 50; position <= 3940; position += 37) {
        list->setVerticalScrollPosition(position);
        frame();
        ASSERT_EQ(viewPort().numChildren(), 4) << position;
    }
    // More than a hundred positions later no further renderer has been made: each row that came in
    // took one that another row had given up.
    EXPECT_EQ(made, madeAtStart);
    EXPECT_EQ(rendererAt(199)->label(), "row 199");
    EXPECT_EQ(rendererAt(199)->y(), 3980);
}

TEST_F(ListTest, ATapCallsTheItemClickCallbackWithItsIndexAndADragCallsNothing) {
    show(200);
    tap(1, 30, 30);
    EXPECT_EQ(clicks, std::vector<int32_t>{1});
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_TRUE(rendererAt(1)->isSelected());

    // The finger goes up by 40, two rows, which is far enough to count as a drag and not as a tap
    // on row 2.
    drag(2, 30, 50, 30, 10);
    EXPECT_EQ(rendererAt(2)->currentState(), "up");  // the press gave way to the drag
    // Long enough for the glide after the release to run out, so a late click or selection would
    // show in the checks below.
    step(2000);
    EXPECT_GT(list->verticalScrollPosition(), 0);
    EXPECT_EQ(clicks, std::vector<int32_t>{1});
    EXPECT_EQ(list->selectedIndex(), 1);
    // Row 2 may have scrolled out of view by now and have no renderer, so the pointer is tested
    // before it is used.
    EXPECT_FALSE(rendererAt(2) && rendererAt(2)->isSelected());
}

TEST_F(ListTest, SingleSelectionTapOnTheSelectedRowCallsNothing) {
    show(10);
    tap(1, 30, 30);
    // With single selection a tap on the selected row does not clear it: neither the click
    // callback nor a change event follows, so both counts stay at one.
    tap(1, 30, 30);
    EXPECT_EQ(clicks, std::vector<int32_t>{1});
    EXPECT_EQ(changes, 1);
    // Selecting row 2 replaces row 1 in the selection, and the renderer of row 1 has to drop its
    // selected state too.
    tap(2, 30, 50);
    EXPECT_EQ(clicks, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(selection(), std::vector<int32_t>{2});
    EXPECT_FALSE(rendererAt(1)->isSelected());
}

TEST_F(ListTest, MultipleSelectionTogglesOnEveryTap) {
    list->setAllowMultipleSelection(true);
    show(10);
    tap(1, 30, 30);
    tap(2, 30, 50);
    EXPECT_EQ(selection(), (std::vector<int32_t>{1, 2}));
    tap(1, 30, 30);
    // The tap that takes row 1 out of the selection calls back as well, so here clicks lists taps
    // and not selected rows.
    EXPECT_EQ(clicks, (std::vector<int32_t>{1, 2, 1}));
    EXPECT_EQ(selection(), std::vector<int32_t>{2});
    EXPECT_FALSE(rendererAt(1)->isSelected());
}

TEST_F(ListTest, AFingerOnAControlAccessoryStopsTheListScrollingUnderIt) {
    std::vector<Value> items;
    // The accessories are kept here as well as in the records, so the test can send touches to one
    // of them by its index.
    std::vector<platform::Ref<toolkit::core::ToolkitControl>> accessories;
    for (int i = 0; i < 10; ++i) {
        auto accessory = platform::make<toolkit::core::ToolkitControl>();
        accessory->setSize(20, 20);
        accessories.push_back(accessory);
        items.emplace_back(
            platform::make<DynamicObject>(std::initializer_list<std::pair<std::string, Value>>{
                {"label", "r"}, {"accessory", accessory}}));
    }
    // The collection starts empty and is then filled with the test's own records, since show
    // brings plain rows. Ten rows of 20 in a view of 60 leave 140 to scroll, so a position of 0 at
    // the end is not for want of content.
    show(0);
    data->setData(platform::arrayValue(std::move(items)));
    frame();
    toolkit::core::ToolkitControl* accessory = accessories[2].get();
    // The touch below must start on an accessory that its row has really taken in; otherwise the
    // test would pass without testing anything.
    ASSERT_EQ(accessory->parent(), rendererAt(2));

    touch(accessory, "began", 50, 50);
    for (int i = 1; i <= 4; ++i) {
        step(16);
        // The same 40 units upwards that scroll the list when the drag begins on a row's skin.
        touch(accessory, "moved", 50, 50 - 10 * i);
    }
    step(16);
    touch(accessory, "ended", 50, 10);
    step(1000);
    EXPECT_EQ(list->verticalScrollPosition(), 0);
    EXPECT_TRUE(clicks.empty());
    // The renderer remembers the finger that rests on its accessory. The value has to be back at
    // -1 after the release, or the row would still take that finger as busy.
    EXPECT_EQ(rendererAt(2)->accessoryTouchPointID(), -1);
}

TEST_F(ListTest, AnUnselectableListNeverCallsBackAndShowsNoPress) {
    list->setIsSelectable(false);
    show(10);
    tap(1, 30, 30);
    // Waits past the delay of the pressed look, which TheDownSkinAppearsOnlyAfterTheDelay places
    // between 240 and 256 ms, so a late change of state would be caught.
    step(300);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(rendererAt(1)->currentState(), "up");
    EXPECT_FALSE(list->isFocusEnabled());
}

TEST_F(ListTest, APagedHorizontalListReportsItsPageWhenItComesToRest) {
    // Rows as wide as the view make one row one page, so five rows give five pages. The size has
    // to be set before show creates and measures the rows.
    rowSize = 60;
    list->setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(
        platform::make<toolkit::layout::HorizontalLayout>()));
    toolkit::core::PropertyProxy* properties = list->scrollerProperties();
    properties->setProperty("horizontalScrollPolicy", "on");
    properties->setProperty("verticalScrollPolicy", "off");
    // Snapping takes the release to a whole page, and without elastic edges the position cannot
    // run past either end on its way.
    properties->setProperty("snapToPages", true);
    properties->setProperty("hasElasticEdges", false);
    std::vector<int32_t> pages;
    // The page is read inside the listener, so the test also shows that the index is already right
    // when the event goes out.
    list->addEventListener(
        toolkit::events::ToolkitEventType::SCROLL_COMPLETE,
        platform::Function([&] { pages.push_back(list->horizontalPageIndex()); }));
    show(5);
    EXPECT_EQ(list->horizontalPageCount(), 5);

    // The finger moves 40 to the left, more than half of the 60 wide page, and the list settles on
    // page 1 at position 60.
    drag(0, 50, 30, 10, 30);
    // Sixty frames of 16 ms are 960 ms. Small steps let the snap run frame by frame; exactly one
    // entry in pages means that completion was reported once.
    for (int i = 0; i < 60; ++i) step(16);
    EXPECT_EQ(pages, std::vector<int32_t>{1});
    EXPECT_EQ(list->horizontalScrollPosition(), 60);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ListTest, TheDownSkinAppearsOnlyAfterTheDelay) {
    // The renderer stands on the stage by itself, without a list, so its states are seen apart
    // from any scrolling or recycling.
    auto renderer = platform::make<Renderer>();
    auto up = platform::make<engine::display::Quad>(60, 20);
    auto down = platform::make<engine::display::Quad>(60, 20);
    renderer->setDefaultSkin(up.get());
    renderer->setDownSkin(down.get());
    root()->addChild(renderer);
    frame();

    touch(up.get(), "began", 30, 10);
    // 240 ms still shows the up skin and 16 ms more show the down skin, so the delay ends between
    // 240 and 256 ms.
    step(240);
    EXPECT_EQ(renderer->currentSkinForTesting(), up.get());
    step(16);
    EXPECT_EQ(renderer->currentSkinForTesting(), down.get());
    // The end is sent to the down skin because that is the one on display now; the up skin has
    // been replaced.
    touch(down.get(), "ended", 30, 10);
    frame();
    EXPECT_EQ(renderer->currentSkinForTesting(), up.get());

    // A tap shorter than the delay never shows the pressed look, and still selects.
    renderer->setIsSelected(false);
    touch(up.get(), "began", 30, 10);
    step(100);
    touch(up.get(), "ended", 30, 10);
    // Twenty frames are 320 ms, which takes the time since the press to 420 ms. A delay left
    // running after the release would bring up the down skin within this loop.
    for (int i = 0; i < 20; ++i) {
        step(16);
        ASSERT_EQ(renderer->currentSkinForTesting(), up.get()) << i;
    }
    EXPECT_TRUE(renderer->isSelected());
}

TEST_F(ListTest, AnItemScrollWaitsUntilItsItemArrives) {
    show(0);
    // There are no items yet, so the request cannot be turned into a position. It stays pending
    // through the frames until index 50 exists.
    list->scrollToDisplayIndex(50);
    frame();
    list->scrollToDisplayIndex(50);  // the same request again, still without the item
    frame();
    EXPECT_EQ(list->verticalScrollPosition(), 0);
    EXPECT_EQ(list->pendingItemIndexForTesting(), 50);

    data->setData(rows(200));
    frame();
    // Item 50 in the middle of the view.
    EXPECT_EQ(list->verticalScrollPosition(), 50 * 20 - 20);
    // -1 means that no item is waited for; the request must be used up, or later changes of the
    // data would scroll the list again.
    EXPECT_EQ(list->pendingItemIndexForTesting(), -1);
    EXPECT_EQ(rendererAt(50)->label(), "row 50");

    // Index 250 is beyond the 200 rows, so this animated request waits as well and keeps its
    // duration of half a second until the 260 rows arrive.
    list->scrollToDisplayIndex(250, 0.5);
    frame();
    data->setData(rows(260));
    frame();
    // 600 ms cover the half second. The target 4980 lies below the limit 260 * 20 - 60 = 5140, so
    // it is reached without being cut.
    step(600);
    EXPECT_EQ(list->verticalScrollPosition(), 250 * 20 - 20);

    // A position asked for afterwards drops the item scroll.
    list->scrollToDisplayIndex(5);
    list->scrollToPosition(0, 100);
    frame();
    frame();  // the scroll is a tween of no length, run by the next advance
    EXPECT_EQ(list->verticalScrollPosition(), 100);
}

TEST_F(ListTest, SelectionKeepsOneStoreAndTheCallersVectorIsLeftAlone) {
    show(10);
    list->setSelectedIndex(3);
    // Setting the index that is already selected must raise no second event; the same holds for
    // clearing twice below, which makes two changes from four calls.
    list->setSelectedIndex(3);
    EXPECT_EQ(selection(), std::vector<int32_t>{3});
    EXPECT_EQ(changes, 1);
    list->setSelectedIndex(-1);
    list->setSelectedIndex(-1);
    EXPECT_EQ(changes, 2);

    // A list with single selection takes the first of the two indices. It cuts its own copy: the
    // caller's vector still holds both, and the list hands out a different object.
    auto given = indices({4, 7});
    list->setSelectedIndices(given);
    EXPECT_EQ(selection(), std::vector<int32_t>{4});
    EXPECT_EQ(given->elements, (std::vector<int32_t>{4, 7}));
    EXPECT_NE(list->selectedIndices(), given.get());

    list->setAllowMultipleSelection(true);
    changes = 0;
    // The same vector now goes in whole, and one call raises one event however many indices it
    // brings. selectedIndex answers with the first of them.
    list->setSelectedIndices(given);
    EXPECT_EQ(selection(), (std::vector<int32_t>{4, 7}));
    EXPECT_EQ(list->selectedIndex(), 4);
    EXPECT_EQ(changes, 1);

    // The record in the middle is not in the collection. It is passed over, and the others keep
    // the order given, 6 before 2, not the order of the rows.
    const std::vector<Value> items{data->getItemAt(6), Value(platform::make<DynamicObject>()),
                                   data->getItemAt(2)};
    list->setSelectedItems(&items);
    EXPECT_EQ(selection(), (std::vector<int32_t>{6, 2}));
    EXPECT_EQ(list->selectedItem(), data->getItemAt(6));

    // Turning selection off empties what was selected, so no index is left behind that the user
    // could not clear.
    list->setIsSelectable(false);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(list->selectedIndex(), -1);
}

TEST_F(ListTest, TheSelectionFollowsTheCollectionsChanges) {
    list->setAllowMultipleSelection(true);
    show(10);
    list->setSelectedIndices(indices({1, 3, 5}));
    frame();
    // Removing item 3 drops that index and moves 5 down to 4, while 1 stays. The check comes
    // before any frame, so the shift happens within the call.
    data->removeItemAt(3);
    EXPECT_EQ(selection(), (std::vector<int32_t>{1, 4}));
    // An item put in at 1 pushes both selected items along by one: 1 becomes 2 and 4 becomes 5.
    data->addItemAt(Value(platform::make<DynamicObject>()), 1);
    EXPECT_EQ(selection(), (std::vector<int32_t>{2, 5}));
    // Another item in the same place is not the one that was selected, so index 5 leaves the
    // selection and 2 remains.
    data->setItemAt(Value(platform::make<DynamicObject>()), 5);
    EXPECT_EQ(selection(), std::vector<int32_t>{2});
    frame();
    // After the frame the renderers agree with the shifted indices, although they were last drawn
    // with other ones selected.
    EXPECT_TRUE(rendererAt(2)->isSelected());

    // Scrolled away from the start first, so that the return to 0 after the new data can be seen.
    list->setVerticalScrollPosition(40);
    frame();
    changes = 0;
    // New data as a whole clears the selection with one event and puts the scroll position back to
    // 0 at once; the rows themselves follow in the next frame.
    data->setData(rows(3));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->verticalScrollPosition(), 0);
    frame();
    EXPECT_EQ(shownLabels(), (std::vector<std::string>{"row 0", "row 1", "row 2"}));
}

TEST_F(ListTest, AnUpdatedItemIsShownAgainAndANewFactoryReplacesEveryRenderer) {
    show(10);
    auto* record = data->getItemAt(1).as<DynamicObject>();
    record->set("label", "changed");
    // The record is changed in place and remains the same object at index 1, so the collection has
    // to be told that its row needs drawing again.
    data->updateItemAt(1);
    frame();
    EXPECT_EQ(rendererAt(1)->label(), "changed");

    const int before = made;
    // Kept for comparing addresses only. The renderer may be gone after the factory changes, so
    // nothing may be called through this pointer.
    Renderer* old = rendererAt(0);
    list->setItemRendererFactory([this] {
        ++made;
        return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
            platform::make<Renderer>());
    });
    frame();
    EXPECT_EQ(removed, 4);
    EXPECT_EQ(viewPort().numChildren(), 4);
    // One new renderer for each of the four rows in view: those of the old factory are not used
    // again, and the new ones are not made twice.
    EXPECT_EQ(made, before + 4);
    EXPECT_NE(rendererAt(0), old);
}

TEST_F(ListTest, TheRendererPropertyBagReachesEveryRenderer) {
    list->itemRendererProperties()->setProperty("paddingLeft", 7);
    // A name the renderer does not know must not stop the rows from being built or the other
    // properties from arriving.
    list->itemRendererProperties()->setProperty("noSuchProperty", 1);
    show(20);
    EXPECT_EQ(rendererAt(0)->paddingLeft(), 7);
    // The bag changes after renderers have been made. Position 200 brings rows 10 to 13 into view,
    // and both ends of that range must show 9, whether their renderer is recycled or not.
    list->itemRendererProperties()->setProperty("paddingLeft", 9);
    list->setVerticalScrollPosition(200);
    frame();
    EXPECT_EQ(rendererAt(10)->paddingLeft(), 9);
    EXPECT_EQ(rendererAt(13)->paddingLeft(), 9);
}

TEST_F(ListTest, TheContentRefusesNaNVisibleLimits) {
    auto port = platform::make<toolkit::controls::supportClasses::ListDataViewPort>();
    // Each case pairs a setter, held as a pointer to member, with the exact message it must throw,
    // so a message naming the wrong property fails as well.
    const struct {
        void (toolkit::controls::supportClasses::ListDataViewPort::*set)(double);
        const char* message;
    } cases[] = {
        {&toolkit::controls::supportClasses::ListDataViewPort::setMinVisibleWidth,
         "minVisibleWidth cannot be NaN"},
        {&toolkit::controls::supportClasses::ListDataViewPort::setMaxVisibleWidth,
         "maxVisibleWidth cannot be NaN"},
        {&toolkit::controls::supportClasses::ListDataViewPort::setMinVisibleHeight,
         "minVisibleHeight cannot be NaN"},
        {&toolkit::controls::supportClasses::ListDataViewPort::setMaxVisibleHeight,
         "maxVisibleHeight cannot be NaN"},
    };
    for (const auto& c : cases) {
        try {
            ((*port).*c.set)(std::numeric_limits<double>::quiet_NaN());
            // Reached when the setter did not throw. The failure does not end the test, so the
            // remaining setters are still tried.
            ADD_FAILURE() << c.message;
        } catch (const platform::ArgumentError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // A refused NaN leaves no trace: the limits still have the values of a new view port, zero
    // below and infinity above.
    EXPECT_EQ(port->minVisibleWidth(), 0);
    EXPECT_EQ(port->maxVisibleHeight(), std::numeric_limits<double>::infinity());
}

TEST_F(ListTest, DisposingTheListLetsGoOfItsCollection) {
    show(10);
    list->removeFromParent();
    list->dispose();
    // The collection belongs to the fixture as well and outlives the list, so the list has to let
    // go of it without disposing it.
    EXPECT_EQ(list->dataProvider(), nullptr);
    data->removeItemAt(0);  // nothing listens any more
    EXPECT_EQ(data->length(), 9);
}

TEST_F(ListTest, TakingAListApartDisposesTheWidgetsItsRecordsHold) {
    auto widget = [] { return platform::make<engine::display::Quad>(10, 10); };
    auto icon = widget(), content = widget(), other = widget(), field = widget();
    auto record = [](std::initializer_list<std::pair<std::string, Value>> entries) {
        return Value(platform::make<DynamicObject>(entries));
    };
    // One record for each kind of entry: icon together with content, content alone, iconField, and
    // a label that holds no widget. other sits under the second key of the first record.
    show(0);
    data->setData(platform::arrayValue(
        {record({{"icon", icon}, {"content", other}}), record({{"content", content}}),
         record({{"iconField", field}}), record({{"label", "plain"}})}));
    list->setItemRendererFactory([] {
        return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
            platform::make<Renderer>());
    });
    // The row has to be drawn once so that the icon becomes a child of its renderer. Taking the
    // list apart then has to detach it as well as dispose it.
    frame();
    EXPECT_NE(icon->parent(), nullptr);  // shown by its row
    int calls = 0;
    for (auto* object : {icon.get(), content.get(), field.get(), other.get()}) {
        // The listener serves as a probe for disposal: disposing a display object removes its
        // listeners, so the event dispatched later is heard only from objects that were not
        // disposed.
        object->addEventListener("probe", platform::Function([&] { ++calls; }));
    }

    toolkit::controls::disposeList(data.get(), list.get());
    EXPECT_EQ(icon->parent(), nullptr);
    EXPECT_EQ(data->length(), 0);
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_EQ(list->dataProvider(), nullptr);
    // Disposed objects have lost their listeners; the second key of a record is left alone.
    for (auto* object : {icon.get(), content.get(), field.get(), other.get()}) {
        object->dispatchEventWith("probe");
    }
    // The one call comes from other. Icon, content and field have lost their listeners.
    EXPECT_EQ(calls, 1);

    // Both arguments may be null; the call must simply return.
    toolkit::controls::disposeList(nullptr, nullptr);
}

}  // namespace

namespace {

// Drives the list through the engine's touch processor, as the window's mouse does.
class ListMotionTest : public ListTest {
protected:
    // Queues the touch and then lets one frame pass, in which the processor finds the target under
    // the point. The calls in ListTest name their target themselves.
    void press(const char* phase, double x, double y) {
        engineObject->touchProcessor()->enqueue(1, phase, x, y);
        step(16);
    }
    // A finger pressed at (30, 50) and moved up by `by` units in four frames.
    void dragUp(double by) {
        press(engine::events::TouchPhase::BEGAN, 30, 50);
        // With by = 40 the finger passes y 40, 30, 20 and 10. There is no ENDED here, so the
        // caller decides whether the finger stays down or lets go.
        for (int i = 1; i <= 4; ++i) press(engine::events::TouchPhase::MOVED, 30, 50 - by * i / 4);
    }
    // The list is let go of; true when nothing kept it alive.
    bool dropped() {
        // The weak reference is taken while the list still exists. The stage and the fixture then
        // give up theirs, and one more frame runs before the question is asked. list and data are
        // null afterwards, so a test calls this last.
        platform::WeakRef<List> weak(list.get());
        list->removeFromParent();
        list = nullptr;
        data = nullptr;
        step(16);
        return !weak.alive();
    }
};

}  // namespace

TEST_F(ListMotionTest, DisposedDuringADragTheListStopsAndIsFreed) {
    show(200);
    dragUp(40);
    // Makes sure that the finger really holds the list at this moment; otherwise the disposal
    // below would not interrupt anything.
    ASSERT_TRUE(list->isScrolling());
    ASSERT_GT(list->verticalScrollPosition(), 0);

    list->dispose();  // letting go of its data, it goes back to the start
    EXPECT_FALSE(list->isScrolling());
    // Read after dispose, because disposal itself moves the list. From here on both values have to
    // stand still.
    const double position = list->verticalScrollPosition();
    const double shown = viewPort().verticalScrollPosition();
    // The finger that began the drag goes on and lets go after the disposal. A touch listener left
    // behind would scroll the list or start a glide here.
    press(engine::events::TouchPhase::MOVED, 30, -20);
    press(engine::events::TouchPhase::ENDED, 30, -20);
    step(2000);
    EXPECT_EQ(list->verticalScrollPosition(), position) << "nothing moves after";
    EXPECT_EQ(viewPort().verticalScrollPosition(), shown) << "nothing is laid out again";
    EXPECT_TRUE(dropped());
}

TEST_F(ListMotionTest, DisposedDuringAThrowTheListStopsAndIsFreed) {
    show(200);
    dragUp(40);
    press(engine::events::TouchPhase::ENDED, 30, 10);
    // Letting go straight after the movement starts the glide. The tween is checked so that the
    // disposal below meets one that is running.
    ASSERT_NE(list->verticalAutoScrollTweenForTesting(), nullptr) << "gliding";
    step(100);
    ASSERT_GT(list->verticalScrollPosition(), 0);

    list->dispose();
    EXPECT_FALSE(list->isScrolling());
    EXPECT_EQ(list->verticalAutoScrollTweenForTesting(), nullptr);
    const double position = list->verticalScrollPosition();
    // A tween still known to the engine would go on moving the list during these three seconds,
    // and would also keep it alive.
    step(3000);
    EXPECT_EQ(list->verticalScrollPosition(), position);
    EXPECT_TRUE(dropped());
}

TEST_F(ListTest, EqualItemsEachGetTheirOwnRow) {
    auto record = platform::make<DynamicObject>(
        std::initializer_list<std::pair<std::string, Value>>{{"label", "same record"}});
    // The labels stand beside the items because plain numbers are shown as text and a record by
    // its label, so items and labels cannot be compared directly.
    struct Case {
        const char* name;
        std::vector<Value> items;
        std::vector<std::string> labels;
    };
    for (const Case& c : std::vector<Case>{{"texts", {"a", "a", "b"}, {"a", "a", "b"}},
                                           {"numbers", {5, 5, 5}, {"5", "5", "5"}},
                                           {"one object twice",
                                            {record, Value(1), record},
                                            {"same record", "1", "same record"}}}) {
        // Each round starts from an empty collection, so no row of the round before can be matched
        // with an equal item of this one.
        show(0);
        data->setData(platform::arrayValue(c.items));
        frame();
        EXPECT_EQ(shownLabels(), c.labels) << c.name;
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_NE(rendererAt(i), nullptr) << c.name << i;
            EXPECT_EQ(rendererAt(i)->y(), 20 * i) << c.name << i;
        }
        // Another equal item in front: every row keeps one renderer of its own.
        data->addItemAt(c.items[0], 0);
        frame();
        std::vector<std::string> more = c.labels;
        more.insert(more.begin(), more[0]);
        EXPECT_EQ(shownLabels().size(), 4u) << c.name;
        for (int32_t i = 0; i < 4; ++i) {
            ASSERT_NE(rendererAt(i), nullptr) << c.name << i;
            EXPECT_EQ(rendererAt(i)->label(), more[static_cast<size_t>(i)]) << c.name << i;
        }
        // In the first two rounds item 2 equals item 0. The tap must still report and select index
        // 2, which a search for the first equal item would turn into 0.
        tap(2, 30, 50);
        EXPECT_EQ(clicks.back(), 2) << c.name;
        EXPECT_TRUE(rendererAt(2)->isSelected());
        EXPECT_FALSE(rendererAt(0)->isSelected());
        // The selection and the place on the stage are given up so that the next round begins as
        // this one did.
        list->setSelectedIndex(-1);
        list->removeFromParent();
    }
}

namespace {

// Rows whose records hold a widget of their own under "icon", reused as a screen keeps a pool
// of rows: the same records come back after the list was empty or shorter.
class PooledIconListTest : public toolkit_test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        // The icons are held here as well as in the records, so a test can ask where each one is
        // after its row has gone.
        for (int i = 0; i < 4; ++i) {
            icons.push_back(platform::make<engine::display::Quad>(50, 10));
            records.emplace_back(platform::make<DynamicObject>(
                std::initializer_list<std::pair<std::string, Value>>{{"icon", icons.back()}}));
        }
        show(0);
    }
    // The first records as the list's rows, drawn by the next frame or by validating the list
    // alone, as a screen does that lays its list out at once.
    void showPooled(size_t count, bool byFrame) {
        // A new array on each call, but with the same record objects in it. count may be at most
        // 4, the number of records made in SetUp.
        data->setData(platform::arrayValue(
            std::vector<Value>(records.begin(), records.begin() + static_cast<long>(count))));
        if (byFrame)
            frame();
        else
            list->validate();
    }
    // True when the object and every container up to the stage are visible.
    static bool onStageAndVisible(engine::display::DisplayObject* object) {
        // Climbs from the object to the top of its tree. One invisible container on the way is
        // enough for false, and so is a top without a stage, which means a detached tree. A null
        // object skips the loop.
        for (; object; object = object->parent()) {
            if (!object->visible()) return false;
            if (!object->parent()) return object->stage() != nullptr;
        }
        return false;
    }

    std::vector<platform::Ref<engine::display::Quad>> icons;
    std::vector<Value> records;
};

}  // namespace

TEST_F(PooledIconListTest, ARowShownBeforeTheListWasEmptiedIsShownAgainWhenItComesBack) {
    // Each number is a row count for one filling. {2, 0, 3} shows two rows, empties the list, then
    // shows three, the first two of which come back with their records.
    const std::vector<std::vector<size_t>> sequences = {
        {2, 0, 2}, {2, 0, 3}, {3, 0, 1}, {2, 1, 0, 2}, {1, 0, 0, 3}, {3, 0, 2, 0, 4},
    };
    // A failed assertion inside the lambda ends the current sequence only, and the loop below goes
    // on with the next.
    auto check = [&](const std::vector<size_t>& sequence, bool byFrame) {
        std::string name = byFrame ? "by frame: " : "validated alone: ";
        for (size_t count : sequence) {
            name += std::to_string(count) + " ";
            showPooled(count, byFrame);
            ASSERT_EQ(viewPort().activeRenderers().size(), count) << name;
            for (size_t i = 0; i < count; ++i) {
                Renderer* renderer = rendererAt(static_cast<int32_t>(i));
                ASSERT_NE(renderer, nullptr) << name << "row " << i;
                // It is not enough that the icon has some parent: the renderer of its own row must
                // hold it, not one left over from an earlier filling.
                EXPECT_EQ(icons[i]->parent(), renderer) << name << "row " << i;
                // The fourth row stands below the view: laid out, not shown.
                if (i < 3) {
                    EXPECT_TRUE(onStageAndVisible(icons[i].get())) << name << "row " << i;
                }
                EXPECT_EQ(renderer->y(), 20 * static_cast<double>(i)) << name << "row " << i;
            }
            // Rows of 20 in a list 60 high: the scroll range follows the content at once.
            EXPECT_EQ(list->maxVerticalScrollPosition(), count > 3 ? 20 * (count - 3.0) : 0)
                << name;
        }
        // Empties the list so that the next sequence does not start from the rows of this one.
        showPooled(0, byFrame);
    };
    // Both ways of drawing run through all the sequences, since validating the list alone does not
    // advance a frame around it.
    for (const bool byFrame : {true, false})
        for (const auto& sequence : sequences) check(sequence, byFrame);
}

// Screens that make a new record for every row at each filling, around the same widgets: the
// list measures the first new record in a renderer of its own, which takes that widget away
// for a moment; the renderer that draws the row shows it again.
TEST_F(PooledIconListTest, NewRecordsAroundTheSameWidgetsShowEveryWidget) {
    auto fresh = [&](size_t count) {
        std::vector<Value> rows;
        // A new record each time, so the list cannot recognise a row by its item, while the icon
        // is the one already used before. There are four icons, which limits count.
        for (size_t i = 0; i < count; ++i)
            rows.emplace_back(platform::make<DynamicObject>(
                std::initializer_list<std::pair<std::string, Value>>{{"icon", icons[i]}}));
        data->setData(platform::arrayValue(std::move(rows)));
        frame();
    };
    // The same count twice, then fewer and more rows in turn, so renderers are kept, given up and
    // taken again between the fillings.
    for (size_t count : {3u, 3u, 2u, 3u, 1u, 3u}) {
        fresh(count);
        ASSERT_EQ(viewPort().activeRenderers().size(), count);
        for (size_t i = 0; i < count; ++i) {
            Renderer* renderer = rendererAt(static_cast<int32_t>(i));
            ASSERT_NE(renderer, nullptr) << count << " rows, row " << i;
            EXPECT_EQ(icons[i]->parent(), renderer) << count << " rows, row " << i;
            EXPECT_TRUE(onStageAndVisible(icons[i].get())) << count << " rows, row " << i;
        }
    }
}
