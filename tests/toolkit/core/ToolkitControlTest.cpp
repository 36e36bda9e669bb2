/*
 * Checks the base control: when it is initialised and drawn, how its size, bounds and hit area
 * come about, and how names, layout data and focus are handled. Changes to a control on the stage
 * mark it invalid and put it in a shared validation queue, which the engine's juggler runs in
 * frame(). Most tests therefore change a probe control, advance a frame and read its counters or
 * log. The fixture resets the control's shared state around each test, so queues do not leak from
 * one to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "platform/Error.h"
#include "toolkit/core/ControlFixture.h"
#include "toolkit/core/IFocusDisplayObject.h"
#include "toolkit/core/IFocusManager.h"
#include "toolkit/core/TokenList.h"
#include "toolkit/core/ValidationQueue.h"
#include "toolkit/events/ToolkitEventType.h"
#include "toolkit/layout/ILayoutData.h"

using platform::make;
using platform::Ref;
using platform::geom::Point;
using platform::geom::Rectangle;
using toolkit::core::InterfaceRef;
using toolkit::core::ToolkitControl;
using toolkit::events::ToolkitEventType;
using toolkit_test::ProbeControl;

namespace {

// Given as a width or height from outside, this clears the value set before. Limits and measured
// sizes reject it instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using ToolkitControlTest = toolkit_test::ControlFixture;

TEST_F(ToolkitControlTest, OffTheStageNothingIsDrawnUntilTheControlArrives) {
    auto control = make<ProbeControl>();
    int initializeEvents = 0;
    control->addEventListener(ToolkitEventType::INITIALIZE,
                              platform::Function([&] { ++initializeEvents; }));
    // These changes are made off the stage, so the frame below has nothing to draw.
    control->setIsEnabled(false);
    control->setMinWidth(10);
    frame();
    EXPECT_EQ(control->drawCount, 0);
    EXPECT_FALSE(control->isInitialized());

    root()->addChild(control);
    // Initialisation happens during addChild(), before a frame has run.
    EXPECT_EQ(control->initializeCount, 1);
    EXPECT_EQ(initializeEvents, 1);
    // Until its first drawing a control counts as invalid for whatever flag is asked, even an
    // unknown name, so the first drawing does all its work.
    EXPECT_TRUE(control->isInvalid("anything"));
    EXPECT_TRUE(control->isInvalid(ToolkitControl::INVALIDATION_FLAG_ALL));
    frame();
    EXPECT_EQ(control->drawCount, 1);
    EXPECT_EQ(control->sizeFlagSeen, std::vector<bool>{true});
    EXPECT_FALSE(control->isInvalid());

    // Coming back to the stage must not initialise it a second time.
    control->removeFromParent();
    root()->addChild(control);
    EXPECT_EQ(control->initializeCount, 1);
    EXPECT_EQ(initializeEvents, 1);
}

TEST_F(ToolkitControlTest, TenChangesInOneFrameDrawOnceParentBeforeChild) {
    std::vector<std::string> log;
    auto parent = make<ProbeControl>("parent", &log);
    auto child = make<ProbeControl>("child", &log);
    parent->addChild(child);
    root()->addChild(parent);
    frame();
    log.clear();

    // Each call passes a new value, so none of them can be dropped as no change. The child is
    // changed first to show that the drawing order does not follow the order of the changes.
    for (int i = 0; i < 5; ++i) child->setMinWidth(i + 1);
    for (int i = 0; i < 5; ++i) parent->setFocusPaddingLeft(i + 1);
    // Ten changes, but each control is queued once.
    EXPECT_EQ(ToolkitControl::VALIDATION_QUEUE()->queue().size(), 2u);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    // Nothing has changed since, so this frame adds no entry.
    frame();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ToolkitControlTest, AChildQueuedAfterItsParentWaitsBehindIt) {
    std::vector<std::string> log;
    auto parent = make<ProbeControl>("parent", &log);
    auto child = make<ProbeControl>("child", &log);
    auto other = make<ProbeControl>("other", &log);
    parent->addChild(child);
    root()->addChild(other);
    root()->addChild(parent);
    frame();
    log.clear();
    other->invalidate();
    parent->invalidate();
    child->invalidate();
    frame();
    // Siblings keep the order in which they were queued, and the child follows its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"other", "parent", "child"}));
}

TEST_F(ToolkitControlTest, SelfInvalidationRedrawsNineTimesInTheFrameThenOnceAFrame) {
    auto control = make<ProbeControl>();
    control->onDraw = [](ProbeControl& c) { c.invalidate(ToolkitControl::INVALIDATION_FLAG_SIZE); };
    root()->addChild(control);
    frame();
    // One drawing and nine redraws make ten. After that the control gets one drawing a frame as
    // long as it keeps invalidating itself, so it cannot hold a frame up for ever.
    EXPECT_EQ(control->drawCount, 10);
    frame();
    EXPECT_EQ(control->drawCount, 11);
    frame();
    EXPECT_EQ(control->drawCount, 12);
}

TEST_F(ToolkitControlTest, FlagsSetWhileDrawingCountForTheNextDrawing) {
    auto control = make<ProbeControl>();
    root()->addChild(control);
    frame();
    // Only this flag is set when the drawing starts, so the size flag reads false at first.
    control->invalidate(ToolkitControl::INVALIDATION_FLAG_DATA);
    std::vector<bool> seen;
    control->onDraw = [&](ProbeControl& c) {
        c.onDraw = nullptr;
        seen.push_back(c.isInvalid(ToolkitControl::INVALIDATION_FLAG_SIZE));
        c.invalidate(ToolkitControl::INVALIDATION_FLAG_SIZE);
        seen.push_back(c.isInvalid(ToolkitControl::INVALIDATION_FLAG_SIZE));
        c.validate();  // nested: queued again instead of drawing
    };
    control->validate();
    // The second false shows that a flag set during a drawing is not visible to that same drawing.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
    // One drawing from the first frame and one from validate(). The nested validate() adds none,
    // or drawing would recurse.
    EXPECT_EQ(control->drawCount, 2);
    // The flag set during the drawing is now pending, while the data flag was used up by the
    // drawing that has just ended.
    EXPECT_TRUE(control->isInvalid(ToolkitControl::INVALIDATION_FLAG_SIZE));
    EXPECT_FALSE(control->isInvalid(ToolkitControl::INVALIDATION_FLAG_DATA));
    EXPECT_FALSE(control->isInvalid(ToolkitControl::INVALIDATION_FLAG_ALL));
    EXPECT_EQ(ToolkitControl::VALIDATION_QUEUE()->queue().size(), 1u);
    frame();
    EXPECT_EQ(control->drawCount, 3);
    EXPECT_FALSE(control->isInvalid());
}

TEST_F(ToolkitControlTest, ADrawingThatThrowsLeavesControlAndQueueWorking) {
    std::vector<std::string> log;
    auto failing = make<ProbeControl>("failing", &log);
    auto later = make<ProbeControl>("later", &log);
    root()->addChild(failing);
    root()->addChild(later);
    failing->onDraw = [](ProbeControl&) { throw platform::Error("draw failed"); };
    // The error passes through the queue and the juggler to whoever advances the frame.
    EXPECT_THROW(frame(), platform::Error);
    // The queue must leave its validating state even when a drawing throws.
    EXPECT_FALSE(ToolkitControl::VALIDATION_QUEUE()->isValidating());
    EXPECT_EQ(log, std::vector<std::string>{"failing"});

    failing->onDraw = nullptr;
    frame();  // the control the failed pass did not reach
    // Only "later" is added: the failed drawing counts as done and is not tried again by itself.
    EXPECT_EQ(log, (std::vector<std::string>{"failing", "later"}));
    // A new change must still be able to queue the control that failed.
    failing->invalidate(ToolkitControl::INVALIDATION_FLAG_STATE);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"failing", "later", "failing"}));
}

TEST_F(ToolkitControlTest, RemovedAndAddedBackInOneFrameIsQueuedOnce) {
    auto control = make<ProbeControl>();
    root()->addChild(control);
    control->removeFromParent();
    root()->addChild(control);
    // The control was already queued when it first arrived, and the second arrival must not add it
    // again.
    EXPECT_EQ(ToolkitControl::VALIDATION_QUEUE()->queue().size(), 1u);
    frame();
    EXPECT_EQ(control->drawCount, 1);

    control->invalidate();
    control->removeFromParent();
    frame();
    // Off the stage it is passed over, but it stays invalid and is drawn once it is back.
    EXPECT_EQ(control->drawCount, 1);
    root()->addChild(control);
    frame();
    EXPECT_EQ(control->drawCount, 2);
}

TEST_F(ToolkitControlTest, WidthIsTheActualWidthSetFromOutside) {
    auto control = make<ProbeControl>();
    int resizes = 0;
    control->addEventListener(ToolkitEventType::RESIZE, platform::Function([&] { ++resizes; }));
    control->setWidth(100);
    // The width holds at once, without a frame, and the resize event comes during the call.
    EXPECT_EQ(control->width(), 100);
    EXPECT_EQ(resizes, 1);
    // The size is stored in the control itself and does not stretch it through its scale.
    EXPECT_EQ(control->scaleX(), 1);
    control->setWidth(100);
    EXPECT_EQ(resizes, 1);
    // Clearing the width sets it back to 0 and asks for a new drawing, but announces no resize.
    control->setWidth(kNaN);
    EXPECT_EQ(control->width(), 0);
    EXPECT_TRUE(control->isInvalid(ToolkitControl::INVALIDATION_FLAG_SIZE));
    EXPECT_EQ(resizes, 1);

    root()->addChild(control);
    frame();
    // The width is already cleared, so clearing it again is no change and leaves the control
    // valid.
    control->setWidth(kNaN);
    EXPECT_FALSE(control->isInvalid());
    control->setSize(30, 20);
    EXPECT_EQ(control->width(), 30);
    EXPECT_EQ(control->height(), 20);
    // Width and height change together and give a single event, so the count goes from 1 to 2.
    EXPECT_EQ(resizes, 2);
    control->setSize(kNaN, 20);
    EXPECT_EQ(control->width(), 0);
    EXPECT_TRUE(control->isInvalid(ToolkitControl::INVALIDATION_FLAG_SIZE));
}

TEST_F(ToolkitControlTest, LimitsClampOnlyAMeasuredSize) {
    auto control = make<ProbeControl>();
    control->setMinWidth(100);
    control->setMaxHeight(50);
    // 40 is raised to the minimum of 100 and 80 is lowered to the maximum of 50. The result says
    // whether the size changed.
    EXPECT_TRUE(control->setSizeInternal(40, 80, false));
    EXPECT_EQ(control->width(), 100);
    EXPECT_EQ(control->height(), 50);
    // 10 and 90 are clamped to the same 100 and 50, so nothing changes.
    EXPECT_FALSE(control->setSizeInternal(10, 90, false));

    control->setWidth(40);
    // A width set from outside stands as given, although it is below the minimum of 100.
    EXPECT_EQ(control->width(), 40);

    EXPECT_THROW(control->setMinWidth(kNaN), platform::ArgumentError);
    // The rejected value has not replaced the old limit.
    EXPECT_EQ(control->minWidth(), 100);
    for (auto setter : {&ToolkitControl::setMinHeight, &ToolkitControl::setMaxWidth,
                        &ToolkitControl::setMaxHeight}) {
        EXPECT_THROW((control.get()->*setter)(kNaN), platform::ArgumentError);
    }
    try {
        control->setMaxHeight(kNaN);
    } catch (const platform::ArgumentError& error) {
        EXPECT_EQ(error.message(), "maxHeight cannot be NaN");
    }
}

TEST_F(ToolkitControlTest, ANaNMeasurementThrowsAndChangesNothing) {
    auto control = make<ProbeControl>();
    control->setSizeInternal(10, 10, false);
    try {
        control->setSizeInternal(kNaN, 20, false);
        FAIL();
    } catch (const platform::ArgumentError& error) {
        EXPECT_EQ(error.message(), "A component's width cannot be NaN.");
    }
    // The width is valid here and only the height is not. Both must be checked before either is
    // stored, or the width would now be 20.
    EXPECT_THROW(control->setSizeInternal(20, kNaN, false), platform::ArgumentError);
    EXPECT_EQ(control->width(), 10);
    EXPECT_EQ(control->height(), 10);
}

TEST_F(ToolkitControlTest, TheQuickHitAreaIsCentredAndAtLeastTheMinimumTouchSize) {
    auto control = make<ProbeControl>();
    control->setIsQuickHitAreaEnabled(true);
    control->setMinTouchWidth(88);
    control->setMinTouchHeight(88);
    EXPECT_EQ(control->hitTest(Point(0, 0)), nullptr);  // never sized: no area
    control->setSizeInternal(40, 100, false);
    // A width of 40 lacks 48 to reach 88, so 24 is added on each side and the area runs from -24
    // to 64. The left edge belongs to it and the right edge does not.
    EXPECT_EQ(control->hitTest(Point(-24, 50)), control.get());
    EXPECT_EQ(control->hitTest(Point(63.9, 50)), control.get());
    EXPECT_EQ(control->hitTest(Point(-24.1, 50)), nullptr);
    EXPECT_EQ(control->hitTest(Point(64, 50)), nullptr);
    // The height of 100 already exceeds 88, so nothing is added above or below, and 101 is
    // outside.
    EXPECT_EQ(control->hitTest(Point(10, 101)), nullptr);

    auto outside = engine_test::quadAt(200, 0, 10, 10, 0xFF0000);
    control->addChild(outside);
    // With the quick area on, children are not searched, so a child outside the area cannot be
    // hit.
    EXPECT_EQ(control->hitTest(Point(205, 5)), nullptr);
    control->setIsQuickHitAreaEnabled(false);
    EXPECT_EQ(control->hitTest(Point(205, 5)), outside.get());
    // With it off only children are hit, and there is none at this point.
    EXPECT_EQ(control->hitTest(Point(10, 50)), nullptr);

    control->setIsQuickHitAreaEnabled(true);
    control->setVisible(false);
    // The second argument asks for a touch test, which skips an invisible control. The plain test
    // below still finds it.
    EXPECT_EQ(control->hitTest(Point(10, 50), true), nullptr);
    EXPECT_EQ(control->hitTest(Point(10, 50), false), control.get());
}

TEST_F(ToolkitControlTest, BoundsAreTheActualSizeWhateverTheChildren) {
    auto control = make<ProbeControl>();
    control->setSize(30, 20);
    control->addChild(engine_test::quadAt(-10, -10, 100, 100, 0xFF0000));
    // The child reaches from -10 to 90 both ways, and none of that counts.
    EXPECT_EQ(control->getBounds(control.get()), Rectangle(0, 0, 30, 20));
    root()->addChild(control);
    control->setX(5);
    control->setY(7);
    control->setScaleX(2);
    Rectangle result;
    control->getBounds(root(), &result);
    // The width of 30 is doubled by the scale to 60, and the position moves the corner to 5, 7.
    EXPECT_EQ(result, Rectangle(5, 7, 60, 20));
}

TEST_F(ToolkitControlTest, TheNameIsTheNameList) {
    auto control = make<ProbeControl>();
    control->setName("");
    // An empty name is a list with one empty entry, so the names added next follow a leading
    // space.
    EXPECT_EQ(control->nameList()->length(), 1);
    EXPECT_EQ(control->name(), "");
    control->nameList()->add("primary");
    control->nameList()->add("large");
    EXPECT_EQ(control->name(), " primary large");
    control->setName("a b");
    EXPECT_EQ(control->nameList()->length(), 2);
    root()->addChild(control);
    EXPECT_EQ(root()->getChildByName("a b"), control.get());
}

// A layout-data object: any dispatcher that announces changes.
class TestLayoutData : public engine::events::EventDispatcher, public toolkit::layout::ILayoutData {
public:
    engine::events::EventDispatcher* asEventDispatcher() override { return this; }
};

TEST_F(ToolkitControlTest, LayoutParticipationChangesAreAnnounced) {
    auto control = make<ProbeControl>();
    int changes = 0;
    control->addEventListener(ToolkitEventType::LAYOUT_DATA_CHANGE,
                              platform::Function([&] { ++changes; }));
    // It is already included, so this announces nothing and only the next call counts.
    control->setIncludeInLayout(true);
    control->setIncludeInLayout(false);
    EXPECT_EQ(changes, 1);
    auto data = make<TestLayoutData>();
    control->setLayoutData(data);
    // The same object again is no change.
    control->setLayoutData(data);
    EXPECT_EQ(changes, 2);
    // The control listens to its layout data and passes the change on as its own event.
    data->dispatchEventWith(engine::events::Event::CHANGE);
    EXPECT_EQ(changes, 3);
    control->setLayoutData(nullptr);
    // Clearing the data was the fourth change. The control no longer listens, so this event adds
    // none.
    data->dispatchEventWith(engine::events::Event::CHANGE);
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(data->hasEventListener(engine::events::Event::CHANGE));
}

// A control class that can take focus forwards the interface to the base's hooks.
class FocusControl : public ProbeControl, public virtual toolkit::core::IFocusDisplayObject {
public:
    using IFocusManager = toolkit::core::IFocusManager;
    using IFocusDisplayObject = toolkit::core::IFocusDisplayObject;
    // The overrides name the base class explicitly, since an unqualified call would come back to
    // the override itself and never end.
    IFocusManager* focusManager() const override { return ToolkitControl::focusManager(); }
    void setFocusManager(InterfaceRef<IFocusManager> value) override {
        ToolkitControl::setFocusManager(std::move(value));
    }
    bool isFocusEnabled() const override { return ToolkitControl::isFocusEnabled(); }
    void setIsFocusEnabled(bool value) override { ToolkitControl::setIsFocusEnabled(value); }
    IFocusDisplayObject* nextTabFocus() const override { return ToolkitControl::nextTabFocus(); }
    void setNextTabFocus(InterfaceRef<IFocusDisplayObject> value) override {
        ToolkitControl::setNextTabFocus(std::move(value));
    }
    IFocusDisplayObject* previousTabFocus() const override {
        return ToolkitControl::previousTabFocus();
    }
    void setPreviousTabFocus(InterfaceRef<IFocusDisplayObject> value) override {
        ToolkitControl::setPreviousTabFocus(std::move(value));
    }
    void showFocus() override { ToolkitControl::showFocus(); }
    void hideFocus() override { ToolkitControl::hideFocus(); }
};

class TestFocusManager : public platform::Object, public toolkit::core::IFocusManager {
public:
    bool isEnabled() const override { return true; }
    void setIsEnabled(bool) override {}
    toolkit::core::IFocusDisplayObject* focus() const override { return nullptr; }
    void setFocus(InterfaceRef<toolkit::core::IFocusDisplayObject>) override {}
};

TEST_F(ToolkitControlTest, FocusHooksNeedAFocusableControl) {
    auto plain = make<ProbeControl>();
    try {
        plain->setFocusManager(make<TestFocusManager>());
        FAIL();
    } catch (const platform::IllegalOperationError& error) {
        EXPECT_EQ(error.message(),
                  "Cannot pass a focus manager to a component that does not implement "
                  "toolkit.core.IFocusDisplayObject");
    }
    // The refused manager was not stored.
    EXPECT_EQ(plain->focusManager(), nullptr);
    // Even switching focus off, or passing a null skin, is refused, because the check looks at the
    // control and not at the value.
    EXPECT_THROW(plain->setIsFocusEnabled(false), platform::IllegalOperationError);
    EXPECT_THROW(plain->setFocusIndicatorSkin(nullptr), platform::IllegalOperationError);

    auto focusable = make<FocusControl>();
    focusable->setFocusManager(make<TestFocusManager>());
    // The control listens for focus events only while it has a manager. Taking the manager away
    // removes the listeners again.
    EXPECT_TRUE(focusable->hasEventListener(ToolkitEventType::FOCUS_IN));
    EXPECT_TRUE(focusable->hasEventListener(ToolkitEventType::FOCUS_OUT));
    focusable->setFocusManager(nullptr);
    EXPECT_FALSE(focusable->hasEventListener(ToolkitEventType::FOCUS_IN));
}

TEST_F(ToolkitControlTest, TheFocusIndicatorSitsInsideThePaddings) {
    auto control = make<FocusControl>();
    // The indicator is placed during a drawing, and this probe has to ask for it in its own draw
    // step.
    control->onDraw = [](ProbeControl& c) { c.refreshFocusIndicator(); };
    auto skin = engine_test::quadAt(0, 0, 10, 10, 0x00FF00);
    control->setFocusIndicatorSkin(skin);
    // The skin lies over the control, so it must not take touches meant for it.
    EXPECT_FALSE(skin->touchable());
    control->setFocusPadding(2);
    control->setSize(100, 40);
    root()->addChild(control);
    control->showFocus();  // no focus yet: nothing
    frame();
    EXPECT_EQ(skin->parent(), nullptr);

    control->dispatchEventWith(ToolkitEventType::FOCUS_IN);  // no manager: nobody listens
    control->setFocusManager(make<TestFocusManager>());
    // The same event now takes effect, because setting the manager added the listener. showFocus()
    // needs this state first.
    control->dispatchEventWith(ToolkitEventType::FOCUS_IN);
    control->showFocus();
    frame();
    EXPECT_EQ(skin->parent(), control.get());
    EXPECT_EQ(skin->x(), 2);
    EXPECT_EQ(skin->y(), 2);
    // The padding of 2 comes off both sides: 100 - 4 = 96, and 40 - 4 = 36 for the height.
    EXPECT_DOUBLE_EQ(skin->width(), 96);
    EXPECT_DOUBLE_EQ(skin->height(), 36);

    // Losing the focus is enough to take the skin off at the next drawing, without hideFocus().
    control->dispatchEventWith(ToolkitEventType::FOCUS_OUT);
    frame();
    EXPECT_EQ(skin->parent(), nullptr);
}

TEST_F(ToolkitControlTest, FlatteningNeedsAnInitialisedControlOnTheStage) {
    auto holder = make<engine::display::Sprite>();
    auto control = make<ProbeControl>();
    holder->addChild(control);
    try {
        // The holder is not on the stage, so its control cannot be validated, and flattening would
        // capture an undrawn control.
        holder->flatten();
        FAIL();
    } catch (const platform::IllegalOperationError& error) {
        EXPECT_EQ(error.message(),
                  "Cannot flatten this component until it is initialized and has access to the "
                  "stage.");
    }
    root()->addChild(holder);
    holder->flatten();
    // No frame has run: flatten() itself validated the control.
    EXPECT_EQ(control->drawCount, 1);
}

TEST_F(ToolkitControlTest, TheQueueFollowsTheCurrentEngine) {
    auto control = make<ProbeControl>();
    root()->addChild(control);
    auto* queue = ToolkitControl::VALIDATION_QUEUE();
    // Being in the juggler is what makes the queue run when the engine advances time.
    EXPECT_TRUE(engineObject->juggler()->contains(queue));
    frame();
    frame();
    EXPECT_TRUE(engineObject->juggler()->contains(queue));  // it stays when idle
}

}  // namespace
