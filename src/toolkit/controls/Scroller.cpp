/*
 * Moves a view port behind a frame by touch drag, glide, page snap, mouse wheel, scroll bars or
 * request, and springs it back when it was pulled past an end. draw() measures the view port,
 * settles the bars and the size, then derives the scroll ranges and passes them to bars and clip
 * rectangle. Touch events merely record the finger; the frame handler turns it into velocity and
 * position, and the release becomes a throw. Both axes share one code path through Axis, a bundle
 * of references to the fields of one direction. A movement ends in finishScrollingAxis(), which
 * either springs the axis back or, once both axes rest, reports SCROLL_COMPLETE. Positions changed
 * through the setters invalidate the scroller, so the view port moves at the next validation.
 */
#include "toolkit/controls/Scroller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/animation/Juggler.h"
#include "engine/animation/TransitionFunction.h"
#include "engine/animation/Tween.h"
#include "engine/core/Engine.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/utils/timers.h"
#include "toolkit/controls/SimpleScrollBar.h"
#include "toolkit/core/Numbers.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/core/TokenList.h"
#include "toolkit/events/ToolkitEventType.h"
#include "toolkit/system/DeviceCapabilities.h"
#include "toolkit/utils/math/clamp.h"
#include "toolkit/utils/math/roundDownToNearest.h"
#include "toolkit/utils/math/roundToNearest.h"
#include "toolkit/utils/math/roundUpToNearest.h"

namespace toolkit::controls {

using engine::display::DisplayObject;
using engine::events::Event;
using platform::Function;
using platform::Ref;
using toolkit::controls::supportClasses::IViewPort;
using toolkit::core::InterfaceRef;
using toolkit::core::PropertyProxy;

namespace {

// Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2, where std::round would
// give -3. Steps between rounded positions thus stay even when an elastic drag crosses 0. NaN
// stays NaN, so setPositionField() can still reject it.
double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

// Truncation toward zero; NaN and the infinities give 0.
int32_t toInt(double value) {
    // Page counts are divided by the visible size, which can be 0; the infinity or NaN from that
    // ends here as 0 instead of reaching the integer cast.
    if (!std::isfinite(value)) return 0;
    return static_cast<int32_t>(std::trunc(value));
}

// Accepts null, so callers can test the bar and its display object in one step.
DisplayObject* displayOf(IScrollBar* bar) {
    return bar ? bar->asDisplayObject() : nullptr;
}

// A tween shaped by an ease setting: a transition's name or a function.
Ref<engine::animation::Tween> easedTween(platform::Object* target, double duration,
                                         const platform::Value& ease) {
    // The setters have let through either a string or a wrapper that holds a function, so whatever
    // is not a wrapper can be read as a transition name.
    if (auto* fn = ease.as<engine::animation::TransitionFunction>()) {
        return platform::make<engine::animation::Tween>(target, duration, fn->function());
    }
    return platform::make<engine::animation::Tween>(target, duration, platform::toString(ease));
}

// What an ease setting accepts.
platform::Value checkedEase(const platform::Value& value) {
    auto* fn = value.as<engine::animation::TransitionFunction>();
    // A string passes whatever it says; the name itself is not looked up here. A wrapper must hold
    // a function. Anything else throws, and because the setters assign the result of this call,
    // the old ease then stays in place.
    if (value.isString() || (fn && fn->function())) return value;
    throw platform::TypeError("Error #1034: Type Coercion failed: cannot convert " +
                                  platform::toString(value) + " to a transition.",
                              1034);
}

}  // namespace

void Scroller::setThrowEase(const platform::Value& value) {
    mThrowEase = checkedEase(value);
}

// Wraps the plain function so that names and functions share one field. An empty function is
// wrapped too and then rejected by checkedEase().
void Scroller::setThrowEase(engine::animation::Transition value) {
    setThrowEase(platform::Value(platform::make<engine::animation::TransitionFunction>(value)));
}

void Scroller::setHideScrollBarAnimationEase(const platform::Value& value) {
    mHideScrollBarAnimationEase = checkedEase(value);
}

void Scroller::setHideScrollBarAnimationEase(engine::animation::Transition value) {
    setHideScrollBarAnimationEase(
        platform::Value(platform::make<engine::animation::TransitionFunction>(value)));
}

// The default for the horizontal factory. A bar from any factory gets its names, listeners and
// parent in makeScrollBar(), so a factory just makes and configures it.
InterfaceRef<IScrollBar> Scroller::defaultHorizontalScrollBarFactory() {
    auto bar = platform::make<SimpleScrollBar>();
    bar->setDirection(SimpleScrollBar::DIRECTION_HORIZONTAL);
    return InterfaceRef<IScrollBar>(bar);
}

InterfaceRef<IScrollBar> Scroller::defaultVerticalScrollBarFactory() {
    auto bar = platform::make<SimpleScrollBar>();
    bar->setDirection(SimpleScrollBar::DIRECTION_VERTICAL);
    return InterfaceRef<IScrollBar>(bar);
}

// NaN stands for "not set" in these fields: no explicit step, no measured background, no pending
// scroll, no touch yet. Tests for it must use std::isnan, as NaN is unequal to everything, itself
// included.
Scroller::Scroller()
    : explicitHorizontalScrollStep(kNaN),
      explicitVerticalScrollStep(kNaN),
      originalBackgroundWidth(kNaN),
      originalBackgroundHeight(kNaN),
      pendingHorizontalScrollPosition(kNaN),
      pendingVerticalScrollPosition(kNaN),
      pendingScrollDuration(kNaN),
      mTopViewPortOffset(kNaN),
      mRightViewPortOffset(kNaN),
      mBottomViewPortOffset(kNaN),
      mLeftViewPortOffset(kNaN),
      mHorizontalScrollBarFactory(&Scroller::defaultHorizontalScrollBarFactory),
      mVerticalScrollBarFactory(&Scroller::defaultVerticalScrollBarFactory),
      mStartTouchX(kNaN),
      mStartTouchY(kNaN),
      mStartHorizontalScrollPosition(kNaN),
      mStartVerticalScrollPosition(kNaN),
      mCurrentTouchX(kNaN),
      mCurrentTouchY(kNaN),
      mPreviousTouchX(kNaN),
      mPreviousTouchY(kNaN),
      mTargetHorizontalScrollPosition(kNaN),
      mTargetVerticalScrollPosition(kNaN) {
    // Stored as fields because the same function is needed again to remove the listener later.
    mEnterFrameListener = Function::weak(this, &Scroller::enterFrameHandler);
    mStageTouchListener = Function::weak(this, &Scroller::stage_touchHandler);
    mTouchListener = Function::weak(this, &Scroller::touchHandler);
    mMouseWheelListener = Function::weak(this, &Scroller::nativeStage_mouseWheelHandler);
    addEventListener(Event::ADDED_TO_STAGE,
                     Function::bind(this, &Scroller::scroller_addedToStageHandler));
    addEventListener(Event::REMOVED_FROM_STAGE,
                     Function::bind(this, &Scroller::scroller_removedFromStageHandler));
    // Weak: the view port and the bags are held by the scroller.
    mViewPortResizeListener = Function::weak(this, &Scroller::viewPort_resizeHandler);
    mChildPropertiesListener = Function::weak(this, &Scroller::childProperties_onChange);
    mScrollerPropertiesListener = Function::weak(this, &Scroller::scrollerProperties_onChange);
}

// A running tween writes to its target, and the hide tweens report back here, so they leave the
// juggler before the object is gone. The same goes for the listener on the stage, which outlives a
// held touch.
Scroller::~Scroller() {
    stopTween(mHorizontalAutoScrollTween);
    stopTween(mVerticalAutoScrollTween);
    stopTween(mHorizontalScrollBarHideTween);
    stopTween(mVerticalScrollBarHideTween);
    if (mTouchStage)
        mTouchStage->removeEventListener(engine::events::TouchEvent::TOUCH, mStageTouchListener);
}

void Scroller::dispose() {
    // The clean-up runs once; a second call goes straight to the base class. The flag is set
    // first, so that handlers and throws called from here on return without doing anything.
    if (!mIsDisposed) {
        mIsDisposed = true;
        if (engine::core::Engine* engine = engine::core::Engine::current()) {
            if (engine->nativeStage()) {
                engine->nativeStage()->removeEventListener(
                    platform::events::MouseEvent::MOUSE_WHEEL, mMouseWheelListener);
            }
        }
        // Ends the touch without its usual release: no END_INTERACTION is sent and no throw
        // starts.
        endHeldTouch();
        stopTween(mHorizontalAutoScrollTween);
        stopTween(mVerticalAutoScrollTween);
        stopTween(mHorizontalScrollBarHideTween);
        stopTween(mVerticalScrollBarHideTween);
        mHorizontalScrollBarTouchPointID = -1;
        mVerticalScrollBarTouchPointID = -1;
        mVelocityX = mVelocityY = 0;
        mPreviousVelocityX.clear();
        mPreviousVelocityY.clear();
        mIsDraggingHorizontally = false;
        mIsDraggingVertically = false;
        mHorizontalScrollBarIsScrolling = false;
        mVerticalScrollBarIsScrolling = false;
        // Requests not yet carried out are forgotten together with the running motion.
        pendingHorizontalScrollPosition = kNaN;
        pendingVerticalScrollPosition = kNaN;
        pendingHorizontalPageIndex = -1;
        pendingVerticalPageIndex = -1;
    }
    ToolkitControl::dispose();
}

const platform::PropertyTable& Scroller::propertyTable() {
    // Built once, on first use, and chained to the table of the base class. applyToSelf() looks
    // names up here, so a property left out of the table cannot be set through scrollerProperties.
    // The two scroll positions carry the same names that the axes give to their tweens.
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(&ToolkitControl::propertyTable());
        using C = Scroller;
        t.add<C>("snapToPages", &C::snapToPages, &C::setSnapToPages)
            .add<C>("customHorizontalScrollBarName", &C::customHorizontalScrollBarName,
                    &C::setCustomHorizontalScrollBarName)
            .add<C>("customVerticalScrollBarName", &C::customVerticalScrollBarName,
                    &C::setCustomVerticalScrollBarName)
            .add<C>("horizontalScrollStep", &C::horizontalScrollStep, &C::setHorizontalScrollStep)
            .add<C>("horizontalScrollPosition", &C::horizontalScrollPosition,
                    &C::setHorizontalScrollPosition)
            .add<C>("horizontalScrollPolicy", &C::horizontalScrollPolicy,
                    &C::setHorizontalScrollPolicy)
            .add<C>("verticalScrollStep", &C::verticalScrollStep, &C::setVerticalScrollStep)
            .add<C>("verticalScrollPosition", &C::verticalScrollPosition,
                    &C::setVerticalScrollPosition)
            .add<C>("verticalScrollPolicy", &C::verticalScrollPolicy, &C::setVerticalScrollPolicy)
            .add<C>("clipContent", &C::clipContent, &C::setClipContent)
            .add<C>("hasElasticEdges", &C::hasElasticEdges, &C::setHasElasticEdges)
            .add<C>("scrollBarDisplayMode", &C::scrollBarDisplayMode, &C::setScrollBarDisplayMode)
            .add<C>("interactionMode", &C::interactionMode, &C::setInteractionMode)
            .add<C>("padding", &C::padding, &C::setPadding)
            .add<C>("paddingTop", &C::paddingTop, &C::setPaddingTop)
            .add<C>("paddingRight", &C::paddingRight, &C::setPaddingRight)
            .add<C>("paddingBottom", &C::paddingBottom, &C::setPaddingBottom)
            .add<C>("paddingLeft", &C::paddingLeft, &C::setPaddingLeft)
            .add<C>("snapScrollPositionsToPixels", &C::snapScrollPositionsToPixels,
                    &C::setSnapScrollPositionsToPixels)
            .add<C>("elasticity", &C::elasticity, &C::setElasticity)
            .add<C>("hideScrollBarAnimationDuration", &C::hideScrollBarAnimationDuration,
                    &C::setHideScrollBarAnimationDuration)
            .add<C>(
                "hideScrollBarAnimationEase", &C::hideScrollBarAnimationEase,
                static_cast<void (C::*)(const platform::Value&)>(&C::setHideScrollBarAnimationEase))
            .add<C>("elasticSnapDuration", &C::elasticSnapDuration, &C::setElasticSnapDuration)
            .add<C>("pageThrowDuration", &C::pageThrowDuration, &C::setPageThrowDuration)
            .add<C>("mouseWheelScrollDuration", &C::mouseWheelScrollDuration,
                    &C::setMouseWheelScrollDuration)
            .add<C>("throwEase", &C::throwEase,
                    static_cast<void (C::*)(const platform::Value&)>(&C::setThrowEase));
        return t;
    }();
    return table;
}

// Virtual, so a derived class can offer a longer table; applyToSelf() asks both this one and the
// scroller's own.
const platform::PropertyTable* Scroller::properties() const {
    return &propertyTable();
}

// Properties

void Scroller::setViewPort(InterfaceRef<IViewPort> value) {
    // The same view port again is no change: it keeps its listener and its place among the
    // children.
    if (mViewPort == value) return;
    if (mViewPort) {
        mViewPort->asEventDispatcher()->removeEventListener(events::ToolkitEventType::RESIZE,
                                                            mViewPortResizeListener);
        removeChild(mViewPort->asDisplayObject());
    }
    // The old view port has lost listener and parent before this point; the field is the last link
    // to it. Null is allowed and leaves the scroller without content.
    mViewPort = std::move(value);
    if (mViewPort) {
        mViewPort->asEventDispatcher()->addEventListener(events::ToolkitEventType::RESIZE,
                                                         mViewPortResizeListener);
        // Goes to the bottom so that bars and touch blocker stay above it; refreshBackgroundSkin()
        // later moves the skin to index 0, beneath the view port.
        addChildAt(mViewPort->asDisplayObject(), 0);
    }
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Scroller::setSnapToPages(bool value) {
    if (mSnapToPages == value) return;
    mSnapToPages = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

// Functions are not compared, so each assignment makes new bars at the next draw.
void Scroller::setHorizontalScrollBarFactory(ScrollBarFactory value) {
    mHorizontalScrollBarFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setVerticalScrollBarFactory(ScrollBarFactory value) {
    mVerticalScrollBarFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

// The name is put on a bar while it is being made, so a new name calls for a new bar rather than a
// restyled one.
void Scroller::setBarNameField(std::string& field, std::string value) {
    if (field == value) return;
    field = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setCustomHorizontalScrollBarName(std::string value) {
    setBarNameField(mCustomHorizontalScrollBarName, std::move(value));
}

void Scroller::setCustomVerticalScrollBarName(std::string value) {
    setBarNameField(mCustomVerticalScrollBarName, std::move(value));
}

// Makes the bag on first read. It reports writes through the shared child listener, which
// invalidates the styles; applyScrollBarStyles() then copies the whole bag to the bar.
PropertyProxy* Scroller::barProperties(Ref<PropertyProxy>& bag) const {
    if (!bag) bag = platform::make<PropertyProxy>(mChildPropertiesListener);
    return bag.get();
}

PropertyProxy* Scroller::horizontalScrollBarProperties() const {
    return barProperties(mHorizontalScrollBarProperties);
}

PropertyProxy* Scroller::verticalScrollBarProperties() const {
    return barProperties(mVerticalScrollBarProperties);
}

void Scroller::setBarProperties(Ref<PropertyProxy>& bag, const platform::Value& value) {
    Ref<PropertyProxy> next(value.as<PropertyProxy>());
    // The same bag again is ignored. Any other value that is not a bag is turned into a new one,
    // so after this method the field holds a bag.
    if (next && next == bag) return;
    if (!next) next = PropertyProxy::fromObject(value);
    // The callback moves from the old bag to the new one; otherwise writes to a bag no longer in
    // use would still restyle this scroller.
    if (bag) bag->removeOnChangeCallback(mChildPropertiesListener);
    bag = std::move(next);
    bag->addOnChangeCallback(mChildPropertiesListener);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setHorizontalScrollBarProperties(const platform::Value& value) {
    setBarProperties(mHorizontalScrollBarProperties, value);
}

void Scroller::setVerticalScrollBarProperties(const platform::Value& value) {
    setBarProperties(mVerticalScrollBarProperties, value);
}

void Scroller::setStepField(double& field, double value, const char* nanMessage) {
    if (field == value) return;
    // NaN marks "no explicit step" inside the class, so a caller may not pass it. It slips past
    // the comparison above, as NaN equals nothing, and throws here with the field unchanged.
    if (std::isnan(value)) throw platform::ArgumentError(nanMessage);
    field = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setHorizontalScrollStep(double value) {
    setStepField(explicitHorizontalScrollStep, value, "horizontalScrollStep cannot be NaN.");
}

void Scroller::setVerticalScrollStep(double value) {
    setStepField(explicitVerticalScrollStep, value, "verticalScrollStep cannot be NaN.");
}

// The shared way in for positions from code, bars, drags and tweens. Rounding comes before the
// comparison, so that with pixel snapping a tween step from 10 to 10.3 counts as no change and
// causes no new pass. No range is enforced here: an elastic drag needs positions below 0 and above
// the maximum.
void Scroller::setPositionField(double& field, double value, const char* nanMessage) {
    if (mSnapScrollPositionsToPixels) value = roundHalfUp(value);
    if (field == value) return;
    if (std::isnan(value)) throw platform::ArgumentError(nanMessage);
    field = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setHorizontalScrollPosition(double value) {
    setPositionField(mHorizontalScrollPosition, value, "horizontalScrollPosition cannot be NaN.");
}

void Scroller::setVerticalScrollPosition(double value) {
    setPositionField(mVerticalScrollPosition, value, "verticalScrollPosition cannot be NaN.");
}

// A page that was asked for but not yet reached by validation is reported as the current one, so a
// caller who sets page 3 reads 3 straight away.
int32_t Scroller::horizontalPageIndex() const {
    return pendingHorizontalPageIndex >= 0 ? pendingHorizontalPageIndex : mHorizontalPageIndex;
}

int32_t Scroller::verticalPageIndex() const {
    return pendingVerticalPageIndex >= 0 ? pendingVerticalPageIndex : mVerticalPageIndex;
}

void Scroller::setPolicyField(std::string& field, std::string value) {
    if (field == value) return;
    field = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL);
    // A policy of OFF means that no bar is made, so a change of policy also has to rebuild the
    // bars.
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setHorizontalScrollPolicy(std::string value) {
    setPolicyField(mHorizontalScrollPolicy, std::move(value));
}

void Scroller::setVerticalScrollPolicy(std::string value) {
    setPolicyField(mVerticalScrollPolicy, std::move(value));
}

void Scroller::setClipContent(bool value) {
    if (mClipContent == value) return;
    mClipContent = value;
    invalidate(INVALIDATION_FLAG_CLIPPING);
}

void Scroller::setScrollBarDisplayMode(std::string value) {
    if (mScrollBarDisplayMode == value) return;
    mScrollBarDisplayMode = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setInteractionMode(std::string value) {
    if (mInteractionMode == value) return;
    mInteractionMode = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setBackgroundSkin(DisplayObject* value) {
    if (mBackgroundSkin.get() == value) return;
    // One object may serve as both normal and disabled skin. It remains a child as long as the
    // other field uses it.
    if (mBackgroundSkin && mBackgroundSkin != mBackgroundDisabledSkin) {
        removeChild(mBackgroundSkin.get());
    }
    mBackgroundSkin = Ref<DisplayObject>(value);
    // A skin that is already a child keeps its place and visibility. A new one is added hidden,
    // and refreshBackgroundSkin() shows the one that fits the enabled state.
    if (value && value->parent() != this) {
        value->setVisible(false);
        addChild(value);
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setBackgroundDisabledSkin(DisplayObject* value) {
    if (mBackgroundDisabledSkin.get() == value) return;
    // The mirror of setBackgroundSkin(): the object stays a child while the normal skin is the
    // same one.
    if (mBackgroundDisabledSkin && mBackgroundDisabledSkin != mBackgroundSkin) {
        removeChild(mBackgroundDisabledSkin.get());
    }
    mBackgroundDisabledSkin = Ref<DisplayObject>(value);
    if (value && value->parent() != this) {
        value->setVisible(false);
        addChild(value);
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setPaddingField(double& field, double value) {
    if (field == value) return;
    field = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Sets the four sides through their own setters, so each side that differs invalidates and an
// equal one does not.
void Scroller::setPadding(double value) {
    setPaddingTop(value);
    setPaddingRight(value);
    setPaddingBottom(value);
    setPaddingLeft(value);
}
void Scroller::setPaddingTop(double value) {
    setPaddingField(mPaddingTop, value);
}
void Scroller::setPaddingRight(double value) {
    setPaddingField(mPaddingRight, value);
}
void Scroller::setPaddingBottom(double value) {
    setPaddingField(mPaddingBottom, value);
}
void Scroller::setPaddingLeft(double value) {
    setPaddingField(mPaddingLeft, value);
}

void Scroller::setSnapScrollPositionsToPixels(bool value) {
    if (mSnapScrollPositionsToPixels == value) return;
    mSnapScrollPositionsToPixels = value;
    // Brings the present positions onto whole pixels at once. Turning snapping off leaves them
    // where they are.
    if (value) {
        setHorizontalScrollPosition(roundHalfUp(mHorizontalScrollPosition));
        setVerticalScrollPosition(roundHalfUp(mVerticalScrollPosition));
    }
}

PropertyProxy* Scroller::scrollerProperties() const {
    if (!mScrollerProperties) {
        // Made with its listener, so that a later write to one name is applied at once by
        // scrollerProperties_onChange().
        mScrollerProperties = platform::make<PropertyProxy>(mScrollerPropertiesListener);
    }
    return mScrollerProperties.get();
}

void Scroller::setScrollerProperties(const platform::Value& value) {
    Ref<PropertyProxy> next(value.as<PropertyProxy>());
    if (next && next == mScrollerProperties) return;
    if (!next) next = PropertyProxy::fromObject(value);
    if (mScrollerProperties)
        mScrollerProperties->removeOnChangeCallback(mScrollerPropertiesListener);
    // The bag is stored before its callback is added and its names are applied, so a change during
    // that loop already finds the new bag in place.
    mScrollerProperties = std::move(next);
    mScrollerProperties->addOnChangeCallback(mScrollerPropertiesListener);
    // A bag assigned as a whole is applied once, name by name; later writes follow one by one.
    for (int32_t i = mScrollerProperties->nextNameIndex(0); i != 0;
         i = mScrollerProperties->nextNameIndex(i)) {
        applyToSelf(*mScrollerProperties, mScrollerProperties->nextName(i));
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::applyToSelf(PropertyProxy& bag, const std::string& name) {
    // Names that neither table knows are skipped without an error, so one bag can also carry
    // entries meant for other classes.
    if (!propertyTable().find(name) && !properties()->find(name)) return;
    platform::Value value = bag.getProperty(name);
    // An undefined entry is passed on as null, so a property setter sees null as its one empty
    // value.
    if (value.isUndefined()) value = platform::Value(nullptr);
    platform::setProperty(*this, name, value);
}

void Scroller::scrollerProperties_onChange(PropertyProxy* proxy, std::string name) {
    // Applies the single name that changed; the rest of the bag was applied when it was assigned
    // or written.
    if (proxy) applyToSelf(*proxy, name);
}

void Scroller::childProperties_onChange(PropertyProxy*, std::string) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::viewPort_resizeHandler(Event*) {
    // ignoreViewPortResizing is set during the provisional measuring of draw(), whose sizes may
    // still change in the same pass.
    if (ignoreViewPortResizing || !mViewPort) return;
    if (mViewPort->asDisplayObject()->width() == mLastViewPortWidth &&
        mViewPort->asDisplayObject()->height() == mLastViewPortHeight) {
        return;
    }
    mLastViewPortWidth = mViewPort->asDisplayObject()->width();
    mLastViewPortHeight = mViewPort->asDisplayObject()->height();
    // A resize while drawing asks the loop in draw() for another round instead of invalidating.
    // Outside of drawing it invalidates the size, so the next pass measures again.
    if (mIsDrawing) {
        mHasViewPortBoundsChanged = true;
    } else {
        invalidate(INVALIDATION_FLAG_SIZE);
    }
}

DisplayObject* Scroller::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    // Copied because the argument is a reference: the rectangle test further down should not
    // depend on that point staying unchanged through the first hit test.
    const platform::geom::Point point = localPoint;
    // Children and the base class come first; the rectangle below catches what they leave, such as
    // a touch in the empty area under the last row, so that a drag can start there too.
    if (DisplayObject* hit = ToolkitControl::hitTest(localPoint, forTouch)) return hit;
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // The control's own rectangle (at least the minimum touch size, centred).
    const double width = std::max(actualWidth, minTouchWidth());
    // A control 20 high with a minimum touch height of 44 gets y = -12 and so takes touches from
    // -12 up to, but not including, 32.
    const double height = std::max(actualHeight, minTouchHeight());
    const double x = (actualWidth - width) / 2;
    const double y = (actualHeight - height) / 2;
    if (point.x >= x && point.x < x + width && point.y >= y && point.y < y + height) return this;
    return nullptr;
}

// Validation

void Scroller::draw() {
    if (mIsDisposed) return;
    mIsDrawing = true;
    // Clears the flag on every way out of the method, including the early return without a view
    // port and an exception. A flag left set would turn later resizes into a request for a loop
    // that no longer runs.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{mIsDrawing};

    // The flags are read once at the start, because the steps below can invalidate again, and
    // those new flags belong to a later pass. Size is the one that is not const, since auto-sizing
    // in the loop can add to it.
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool scrollInvalid = isInvalid(INVALIDATION_FLAG_SCROLL);
    const bool clippingInvalid = isInvalid(INVALIDATION_FLAG_CLIPPING);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool scrollBarInvalid = isInvalid(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
    // New content (a list's data) is measured and placed in the same pass: a scroller validated
    // on its own, outside the frame's queue, shows its content as it stands and scrolls over it.
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool boundsInvalid =
        scrollInvalid || sizeInvalid || stylesInvalid || scrollBarInvalid || dataInvalid;

    // Order matters here: bars must exist before they can be styled and enabled, and they must be
    // validated before their width and height are used as offsets.
    if (scrollBarInvalid) createScrollBars();
    if (sizeInvalid || stylesInvalid || stateInvalid) refreshBackgroundSkin();
    if (scrollBarInvalid || stylesInvalid) {
        refreshScrollBarStyles();
        refreshInteractionModeEvents();
    }
    if (scrollBarInvalid || stateInvalid) refreshEnabled();
    if (horizontalScrollBar) horizontalScrollBar->validate();
    if (verticalScrollBar) verticalScrollBar->validate();

    // Without a view port there is nothing to measure or place.
    if (!mViewPort) return;

    int32_t passes = 0;
    do {
        mHasViewPortBoundsChanged = false;
        if (boundsInvalid) {
            // The first round reserves room for both fixed bars and measures the content in what
            // remains. The second call then decides from that measurement which bars are needed
            // and gives back the room of the others.
            calculateViewPortOffsets(true, false);
            refreshViewPortBoundsWithoutFixedScrollBars();
            calculateViewPortOffsets(false, false);
        }
        sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
        // Decided once more with the final size, since an auto-sized scroller has no explicit size
        // to compare the content with.
        calculateViewPortOffsets(false, true);
        if (boundsInvalid || sizeInvalid) refreshViewPortBoundsWithFixedScrollBars();
        // A bar that appears narrows the content, which may wrap and resize, which may in turn
        // need or drop the other bar. Ten rounds end the loop if the two keep changing each other.
        ++passes;
    } while (mHasViewPortBoundsChanged && passes < 10);
    // Remembered so that viewPort_resizeHandler() can tell a real change from a resize event that
    // reports the size used here.
    mLastViewPortWidth = mViewPort->asDisplayObject()->width();
    mLastViewPortHeight = mViewPort->asDisplayObject()->height();

    showOrHideScrollBars();
    const bool layoutInvalid = boundsInvalid || sizeInvalid;
    if (layoutInvalid) {
        // Places everything with the offsets settled above. refreshScrollValues() may still
        // correct the position; its setter invalidates again, and the view port moves in the pass
        // that follows.
        layoutChildren();
        refreshScrollValues(scrollInvalid);
        refreshScrollBarValues();
    }
    if (layoutInvalid || clippingInvalid) refreshClipRect();
    // Comes last, because a pending scroll is clamped and divided into pages with the maximum
    // positions just computed.
    if (isInvalid(INVALIDATION_FLAG_PENDING_SCROLL)) handlePendingScroll();
}

void Scroller::removeScrollBar(InterfaceRef<IScrollBar>& bar) {
    if (!bar) return;
    // Disposal takes the bar's listeners with it.
    removeChild(bar->asDisplayObject(), true);
    bar = nullptr;
}

InterfaceRef<IScrollBar> Scroller::makeScrollBar(const ScrollBarFactory& factory,
                                                 const std::string& name, bool horizontal) {
    InterfaceRef<IScrollBar> bar = factory();
    // A factory may return null; the scroller then runs without that bar, and the code that uses a
    // bar checks for it.
    if (!bar) return bar;
    bar->nameList()->add(name);
    using Handler = void (Scroller::*)(Event*);
    const Handler change = horizontal ? &Scroller::horizontalScrollBar_changeHandler
                                      : &Scroller::verticalScrollBar_changeHandler;
    const Handler begin = horizontal ? &Scroller::horizontalScrollBar_beginInteractionHandler
                                     : &Scroller::verticalScrollBar_beginInteractionHandler;
    const Handler end = horizontal ? &Scroller::horizontalScrollBar_endInteractionHandler
                                   : &Scroller::verticalScrollBar_endInteractionHandler;
    engine::events::EventDispatcher* events = bar->asEventDispatcher();
    // Weak, as the bar is a child held by the scroller: a strong listener would make the two keep
    // each other alive.
    events->addEventListener(Event::CHANGE, Function::weak(this, change));
    events->addEventListener(events::ToolkitEventType::BEGIN_INTERACTION,
                             Function::weak(this, begin));
    events->addEventListener(events::ToolkitEventType::END_INTERACTION, Function::weak(this, end));
    addChild(bar->asDisplayObject());
    return bar;
}

void Scroller::createScrollBars() {
    // Old bars go even when no new ones are made, so display mode NONE simply ends after the
    // removal.
    removeScrollBar(horizontalScrollBar);
    removeScrollBar(verticalScrollBar);
    if (mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_NONE) return;
    createScrollBar(horizontalAxis());
    createScrollBar(verticalAxis());
}

void Scroller::createScrollBar(const Axis& axis) {
    if (axis.policy == SCROLL_POLICY_OFF || !axis.barFactory) return;
    // axis.bar refers to the scroller's own field, so this assignment sets horizontalScrollBar or
    // verticalScrollBar. A custom name replaces the default one; an empty custom name means that
    // none was given.
    axis.bar = makeScrollBar(axis.barFactory,
                             axis.customBarName.empty() ? axis.barName : axis.customBarName,
                             axis.horizontal);
}

// Picks the skin for the enabled state, hides the other and puts the chosen one beneath all other
// children. Without a disabled skin the normal one serves both states.
void Scroller::refreshBackgroundSkin() {
    currentBackgroundSkin = mBackgroundSkin.get();
    if (!isEnabled() && mBackgroundDisabledSkin) {
        if (mBackgroundSkin) mBackgroundSkin->setVisible(false);
        currentBackgroundSkin = mBackgroundDisabledSkin.get();
    } else if (mBackgroundDisabledSkin) {
        mBackgroundDisabledSkin->setVisible(false);
    }
    if (!currentBackgroundSkin) return;
    setChildIndex(currentBackgroundSkin, 0);
    currentBackgroundSkin->setVisible(true);
    // Taken before layoutChildren() stretches the skin to the scroller's size. Measured later, the
    // skin would report the stretched size, and an auto-sized scroller could no longer shrink.
    if (std::isnan(originalBackgroundWidth))
        originalBackgroundWidth = currentBackgroundSkin->width();
    if (std::isnan(originalBackgroundHeight)) {
        originalBackgroundHeight = currentBackgroundSkin->height();
    }
}

void Scroller::applyScrollBarStyles(IScrollBar* bar, PropertyProxy* bag) {
    if (!bar) return;
    auto* object = dynamic_cast<platform::Object*>(bar);
    // Properties are set by name through the bar's own table. A bar without a table gets no
    // properties from the bag but still receives alpha and touchability below.
    const platform::PropertyTable* table = object ? object->properties() : nullptr;
    if (bag && table) {
        for (int32_t i = bag->nextNameIndex(0); i != 0; i = bag->nextNameIndex(i)) {
            const std::string name = bag->nextName(i);
            // A name that this bar does not know is skipped, so one bag can serve bars of
            // different classes.
            if (!table->find(name)) continue;
            platform::Value value = bag->nextValue(i);
            if (value.isUndefined()) value = platform::Value(nullptr);
            platform::setProperty(*object, name, value);
        }
    }
    DisplayObject* display = bar->asDisplayObject();
    // A fade still running would go on lowering the alpha that is set next.
    if (bar == horizontalScrollBar.get()) stopTween(mHorizontalScrollBarHideTween);
    if (bar == verticalScrollBar.get()) stopTween(mVerticalScrollBarHideTween);
    // Floating bars start invisible and appear through showBar() when a drag or the wheel moves
    // the content, or on hover in mouse mode.
    display->setAlpha(mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FLOAT ? 0 : 1);
    // Under touch input the bars are mere indicators; letting them take touches would keep a
    // finger on them from dragging the content.
    display->setTouchable(mInteractionMode == INTERACTION_MODE_MOUSE);
}

void Scroller::refreshScrollBarStyles() {
    applyScrollBarStyles(horizontalScrollBar.get(), mHorizontalScrollBarProperties.get());
    applyScrollBarStyles(verticalScrollBar.get(), mVerticalScrollBarProperties.get());
}

// The children do not follow the enabled state of the scroller by themselves, so it is passed on
// to each of them.
void Scroller::refreshEnabled() {
    if (mViewPort) mViewPort->setIsEnabled(isEnabled());
    if (horizontalScrollBar) horizontalScrollBar->setIsEnabled(isEnabled());
    if (verticalScrollBar) verticalScrollBar->setIsEnabled(isEnabled());
}

// Sets how far the view port is kept from each edge: the padding, plus the thickness of a fixed
// bar. Called with forceScrollBars to reserve room for both bars, then with the explicit size, and
// last with useActualBounds once the size is known.
void Scroller::calculateViewPortOffsets(bool forceScrollBars, bool useActualBounds) {
    mTopViewPortOffset = mPaddingTop;
    mRightViewPortOffset = mPaddingRight;
    mBottomViewPortOffset = mPaddingBottom;
    mLeftViewPortOffset = mPaddingLeft;
    // Floating bars lie over the content and take no room, so the padding is the whole offset.
    if (mScrollBarDisplayMode != SCROLL_BAR_DISPLAY_MODE_FIXED) return;
    DisplayObject* viewPort = mViewPort ? mViewPort->asDisplayObject() : nullptr;
    if (horizontalScrollBar && viewPort) {
        const double available = useActualBounds ? actualWidth : explicitWidth;
        // In AUTO mode a bar is needed when the content is wider than the room: content 400 in an
        // explicit width of 300 gets one, content 250 does not. Without an explicit width the room
        // is NaN, that comparison is false, and the maximum width alone decides.
        mHasHorizontalScrollBar =
            forceScrollBars || mHorizontalScrollPolicy == SCROLL_POLICY_ON ||
            (mHorizontalScrollPolicy != SCROLL_POLICY_OFF &&
             (available < viewPort->width() || viewPort->width() > maxWidth()));
        if (mHasHorizontalScrollBar) {
            // A horizontal bar takes its height from the bottom of the view port; the vertical bar
            // below likewise takes its width from the right.
            mBottomViewPortOffset += horizontalScrollBar->asDisplayObject()->height();
        }
    } else {
        mHasHorizontalScrollBar = false;
    }
    if (verticalScrollBar && viewPort) {
        const double available = useActualBounds ? actualHeight : explicitHeight;
        mHasVerticalScrollBar =
            forceScrollBars || mVerticalScrollPolicy == SCROLL_POLICY_ON ||
            (mVerticalScrollPolicy != SCROLL_POLICY_OFF &&
             (available < viewPort->height() || viewPort->height() > maxHeight()));
        if (mHasVerticalScrollBar) {
            mRightViewPortOffset += verticalScrollBar->asDisplayObject()->width();
        }
    } else {
        mHasVerticalScrollBar = false;
    }
}

void Scroller::refreshViewPortBoundsWithoutFixedScrollBars() {
    const double horizontal = mLeftViewPortOffset + mRightViewPortOffset;
    const double vertical = mTopViewPortOffset + mBottomViewPortOffset;
    // An explicit width of NaN stays NaN after the subtraction, which passes "no width given" on
    // to the view port, so that it measures itself within the minimum and maximum.
    mViewPort->setVisibleWidth(explicitWidth - horizontal);
    mViewPort->setVisibleHeight(explicitHeight - vertical);
    // Padding and bars can exceed the minimum size; the floor of 0 keeps the view port from
    // getting a negative minimum.
    mViewPort->setMinVisibleWidth(std::max(0.0, minWidth() - horizontal));
    mViewPort->setMaxVisibleWidth(maxWidth() - horizontal);
    mViewPort->setMinVisibleHeight(std::max(0.0, minHeight() - vertical));
    mViewPort->setMaxVisibleHeight(maxHeight() - vertical);
    mViewPort->setHorizontalScrollPosition(mHorizontalScrollPosition);
    mViewPort->setVerticalScrollPosition(mVerticalScrollPosition);
    const bool oldIgnore = ignoreViewPortResizing;
    // With fixed bars this measurement is provisional, as room for both was reserved, so its
    // resize events must not start another round. The former value is put back afterwards.
    if (mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FIXED) ignoreViewPortResizing = true;
    mViewPort->validate();
    ignoreViewPortResizing = oldIgnore;
}

bool Scroller::autoSizeIfNeeded() {
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    // Nothing to compute when both sizes were given.
    if (!needsWidth && !needsHeight) return false;
    DisplayObject* viewPort = mViewPort->asDisplayObject();
    double newWidth = explicitWidth;
    double newHeight = explicitHeight;
    if (needsWidth) {
        // Content plus offsets: a view port 200 wide with offsets of 10 and 30 makes 240. A
        // background whose own width is 260 raises that to 260, so the skin is not squeezed.
        newWidth = viewPort->width() + mRightViewPortOffset + mLeftViewPortOffset;
        if (!std::isnan(originalBackgroundWidth)) {
            newWidth = std::max(newWidth, originalBackgroundWidth);
        }
    }
    if (needsHeight) {
        newHeight = viewPort->height() + mBottomViewPortOffset + mTopViewPortOffset;
        if (!std::isnan(originalBackgroundHeight)) {
            newHeight = std::max(newHeight, originalBackgroundHeight);
        }
    }
    return setSizeInternal(newWidth, newHeight, false);
}

// Gives the view port its final visible size from the actual size of the scroller and the bars
// that were really kept, then lets it measure again.
void Scroller::refreshViewPortBoundsWithFixedScrollBars() {
    mViewPort->setVisibleWidth(actualWidth - (mLeftViewPortOffset + mRightViewPortOffset));
    mViewPort->setVisibleHeight(actualHeight - (mTopViewPortOffset + mBottomViewPortOffset));
    mViewPort->validate();
}

void Scroller::showOrHideScrollBars() {
    const bool fixed = mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FIXED;
    if (DisplayObject* bar = displayOf(horizontalScrollBar.get())) {
        // A floating bar stays visible here and is hidden by its alpha instead. A fixed one is
        // shown just when calculateViewPortOffsets() found that it is needed.
        bar->setVisible(!fixed || mHasHorizontalScrollBar);
        // The bars go above the content and the touch blocker. The vertical one is moved last and
        // so ends on top of the horizontal one.
        setChildIndex(bar, numChildren() - 1);
    }
    if (DisplayObject* bar = displayOf(verticalScrollBar.get())) {
        bar->setVisible(!fixed || mHasVerticalScrollBar);
        setChildIndex(bar, numChildren() - 1);
    }
}

void Scroller::layoutChildren() {
    if (currentBackgroundSkin) {
        currentBackgroundSkin->setWidth(actualWidth);
        currentBackgroundSkin->setHeight(actualHeight);
    }
    // The size of each bar is used for placing it, so it has to be current here.
    if (horizontalScrollBar) horizontalScrollBar->validate();
    if (verticalScrollBar) verticalScrollBar->validate();
    const double visibleWidth = mViewPort->visibleWidth();
    const double visibleHeight = mViewPort->visibleHeight();
    // The blocker covers just the visible part of the content, so that the bars remain reachable
    // while it is shown.
    if (mTouchBlocker) {
        mTouchBlocker->setX(mLeftViewPortOffset);
        mTouchBlocker->setY(mTopViewPortOffset);
        mTouchBlocker->setWidth(visibleWidth);
        mTouchBlocker->setHeight(visibleHeight);
    }
    DisplayObject* viewPort = mViewPort->asDisplayObject();
    // The content moves against the scroll position: with a left offset of 10 and a position of
    // 120 it sits at -110.
    viewPort->setX(mLeftViewPortOffset - mHorizontalScrollPosition);
    viewPort->setY(mTopViewPortOffset - mVerticalScrollPosition);
    const bool fixed = mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FIXED;
    DisplayObject* horizontal = displayOf(horizontalScrollBar.get());
    DisplayObject* vertical = displayOf(verticalScrollBar.get());
    if (horizontal) {
        horizontal->setX(mLeftViewPortOffset);
        // A fixed bar goes directly below the visible area, in the room that the bottom offset
        // reserved. A floating one moves up by its own height and lies over the last part of the
        // content.
        horizontal->setY(mTopViewPortOffset + visibleHeight - (fixed ? 0 : horizontal->height()));
        horizontal->setWidth(visibleWidth -
                             (mHasVerticalScrollBar && vertical ? vertical->width() : 0));
    }
    if (vertical) {
        // The same rule sideways: beside the visible area when fixed, over its right edge when
        // floating.
        vertical->setX(mLeftViewPortOffset + visibleWidth - (fixed ? 0 : vertical->width()));
        vertical->setY(mTopViewPortOffset);
        vertical->setHeight(visibleHeight -
                            (mHasHorizontalScrollBar && horizontal ? horizontal->height() : 0));
    }
}

// Works in separate loops, since the later steps need the ranges of both axes: first step, maximum
// and page count, then the position, then the page index, and last any running animation. The axes
// hold references, so the assignments go straight to the scroller's fields.
void Scroller::refreshScrollValues(bool isScrollInvalid) {
    const Axis axes[] = {horizontalAxis(), verticalAxis()};
    const double visible[] = {actualWidth - mLeftViewPortOffset - mRightViewPortOffset,
                              actualHeight - mTopViewPortOffset - mBottomViewPortOffset};
    double oldMax[2];
    bool maximumsChanged = false;
    for (int i = 0; i < 2; ++i) {
        const Axis& axis = axes[i];
        // An explicit step wins over the one the view port suggests; without either the step is 1.
        if (!std::isnan(axis.explicitStep)) {
            axis.actualStep = axis.explicitStep;
        } else if (!mViewPort) {
            axis.actualStep = 1;
        } else {
            axis.actualStep = axis.horizontal ? mViewPort->horizontalScrollStep()
                                              : mViewPort->verticalScrollStep();
        }
        oldMax[i] = axis.maxPosition;
        if (mViewPort) {
            DisplayObject* viewPort = mViewPort->asDisplayObject();
            const double content = axis.horizontal ? viewPort->width() : viewPort->height();
            // Content 1000 high in a visible height of 300 can scroll by 700. Content that fits
            // gives 0 rather than a negative range.
            axis.maxPosition = std::max(0.0, content - visible[i]);
            if (mSnapScrollPositionsToPixels) axis.maxPosition = roundHalfUp(axis.maxPosition);
        } else {
            axis.maxPosition = 0;
        }
        // With a maximum of 700 and pages of 300 this is ceil(2.33) + 1 = 4 pages, starting at 0,
        // 300, 600 and 700, so the last one may be a short step. A visible size of 0 gives
        // infinity or NaN, which toInt() makes 0, leaving one page.
        axis.pageCount = mSnapToPages ? toInt(std::ceil(axis.maxPosition / visible[i])) + 1 : 1;
        maximumsChanged = maximumsChanged || oldMax[i] != axis.maxPosition;
    }
    for (int i = 0; i < 2; ++i) {
        const Axis& axis = axes[i];
        // The position is pulled into the new range just when a range changed and nobody is moving
        // the content. Under a finger or an animation it is left alone; finishScrollingAxis()
        // brings it back inside later.
        if (!maximumsChanged || touchPointID >= 0 || axis.autoScrollTween) continue;
        if (mSnapToPages) {
            axis.position = std::max(0.0, utils::math::roundToNearest(axis.position, visible[i]));
        }
        setAxisPosition(axis, utils::math::clamp(axis.position, 0, axis.maxPosition));
    }
    for (int i = 0; i < 2; ++i) {
        const Axis& axis = axes[i];
        if (!mSnapToPages) {
            axis.pageIndex = 0;
        } else if (isScrollInvalid && !axis.isDragging && !axis.autoScrollTween &&
                   axis.pendingPageIndex < 0) {
            // The end counts as the last page even when it is not a multiple of the page size.
            // With the four pages above, 650 gives floor(2.17) = 2, while 700 gives 3.
            axis.pageIndex = axis.position == axis.maxPosition
                                 ? axis.pageCount - 1
                                 : std::max(0, toInt(std::floor(axis.position / visible[i])));
        }
    }
    for (int i = 0; i < 2 && maximumsChanged; ++i) {
        // An animation heading past the shrunken end is re-aimed and keeps its remaining time.
        const Axis& axis = axes[i];
        if (axis.autoScrollTween && axis.maxPosition < axis.targetPosition &&
            oldMax[i] > axis.maxPosition) {
            // Keeps the distance of the target from the end: a target 100 before an end at 1000
            // becomes 700 when the end moves to 800.
            axis.targetPosition -= oldMax[i] - axis.maxPosition;
            // The remaining time is read before the call, while the old tween still exists;
            // animateAxisTo() drops that tween before it starts the new one.
            throwAxisTo(axis, axis.targetPosition,
                        axis.autoScrollTween->totalTime() - axis.autoScrollTween->currentTime());
        }
    }
    // Sent once for both axes and after all values are settled, so a listener reads matching
    // positions, ranges and page indices.
    if (maximumsChanged || isScrollInvalid) dispatchEventWith(Event::SCROLL);
}

void Scroller::refreshScrollBarValues() {
    refreshScrollBarValues(horizontalAxis());
    refreshScrollBarValues(verticalAxis());
}

// Passes range, position and step to one bar. If setting the value makes the bar report a change,
// the position setter finds the same number and stops there.
void Scroller::refreshScrollBarValues(const Axis& axis) {
    if (!axis.bar) return;
    DisplayObject* viewPort = mViewPort->asDisplayObject();
    const double visible = axis.horizontal ? mViewPort->visibleWidth() : mViewPort->visibleHeight();
    const double content = axis.horizontal ? viewPort->width() : viewPort->height();
    axis.bar->setMinimum(0);
    axis.bar->setMaximum(axis.maxPosition);
    axis.bar->setValue(axis.position);
    // An empty view port has no pages to show: a page of 0 rather than 0 / 0.
    axis.bar->setPage(content == 0 ? 0.0 : axis.maxPosition * visible / content);
    axis.bar->setStep(axis.actualStep);
}

void Scroller::refreshClipRect() {
    if (!mViewPort) return;
    // Elastic content under touch input can be pulled out of its frame even when it fits, so it is
    // clipped then as well. Otherwise clipping waits until there is something to scroll.
    const bool wanted =
        mClipContent && ((mInteractionMode == INTERACTION_MODE_TOUCH && mHasElasticEdges) ||
                         mMaxHorizontalScrollPosition > 0 || mMaxVerticalScrollPosition > 0);
    if (!wanted) {
        mViewPort->setClipRect(nullptr);
        return;
    }
    // The rectangle is in the view port's own coordinates. As the view port is shifted by the
    // scroll position, the visible part starts at that position inside it.
    mClipRect.x = mHorizontalScrollPosition;
    mClipRect.y = mVerticalScrollPosition;
    mClipRect.width = actualWidth - mLeftViewPortOffset - mRightViewPortOffset;
    mClipRect.height = actualHeight - mTopViewPortOffset - mBottomViewPortOffset;
    mViewPort->setClipRect(&mClipRect);
}

// Motion

namespace {

// One shared list, so that touch handling does not allocate for each event. Its users clear it
// when done, as its references would otherwise keep touch objects alive. It must not be in use
// while an event is dispatched, since a handler called from there may fill it again.
engine::events::TouchEvent::Touches& motionTouches() {
    static engine::events::TouchEvent::Touches touches;
    return touches;
}

// Shared in the same way: the values hold until the next user writes to it, so callers that need
// them for longer copy x and y into fields.
platform::geom::Point& motionPoint() {
    static platform::geom::Point point;
    return point;
}

// The release velocity: the last measured one weighted 2.33 and the saved ones (newest first)
// 2, 1.66, 1.33 and 1; the saved velocities are used up.
double releaseVelocity(double current, std::vector<double>& saved) {
    // A weighted mean that evens out a jittery last frame. With a current velocity of 1 and one
    // saved velocity of 0.5 it is (2.33 + 2 * 0.5) / (2.33 + 2), about 0.77. Without saved ones
    // the result is the current velocity.
    double sum = current * Scroller::CURRENT_VELOCITY_WEIGHT;
    double totalWeight = Scroller::CURRENT_VELOCITY_WEIGHT;
    // Taken before the loop, because each round removes the front entry and the size shrinks.
    const size_t count = saved.size();
    for (size_t i = 0; i < count; ++i) {
        const double weight = Scroller::VELOCITY_WEIGHTS[i];
        sum += saved.front() * weight;
        saved.erase(saved.begin());
        totalWeight += weight;
    }
    return sum / totalWeight;
}

void saveVelocity(std::vector<double>& saved, double velocity) {
    // Newest first, which is the order in which the weights fall. The oldest entry drops out at
    // the limit, so there are no more velocities than the weighting expects.
    saved.insert(saved.begin(), velocity);
    if (saved.size() > static_cast<size_t>(Scroller::MAXIMUM_SAVED_VELOCITY_COUNT))
        saved.pop_back();
}

}  // namespace

// Gathers the fields of one direction so that drag, throw and layout code is written once. What
// that code writes to is held by reference, so an Axis is cheap to make on the spot but must not
// outlive the scroller. The initializers follow the field order of Axis; a new field needs its
// place in both axis methods.
Scroller::Axis Scroller::horizontalAxis() {
    return {true,
            "horizontalScrollPosition",
            mHorizontalScrollPosition,
            mMaxHorizontalScrollPosition,
            mHorizontalPageIndex,
            mHorizontalPageCount,
            pendingHorizontalPageIndex,
            mHorizontalScrollPolicy,
            actualHorizontalScrollStep,
            explicitHorizontalScrollStep,
            horizontalScrollBar,
            mHorizontalScrollBarFactory,
            mCustomHorizontalScrollBarName,
            horizontalScrollBarName,
            mHorizontalAutoScrollTween,
            mHorizontalScrollBarHideTween,
            mTargetHorizontalScrollPosition,
            mIsDraggingHorizontally,
            mStartTouchX,
            mCurrentTouchX,
            mStartHorizontalScrollPosition,
            &Scroller::horizontalAutoScrollTween_onComplete};
}

// Must list the same entries in the same order as horizontalAxis(). Several neighbours share a
// type, so a swapped pair would still compile.
Scroller::Axis Scroller::verticalAxis() {
    return {false,
            "verticalScrollPosition",
            mVerticalScrollPosition,
            mMaxVerticalScrollPosition,
            mVerticalPageIndex,
            mVerticalPageCount,
            pendingVerticalPageIndex,
            mVerticalScrollPolicy,
            actualVerticalScrollStep,
            explicitVerticalScrollStep,
            verticalScrollBar,
            mVerticalScrollBarFactory,
            mCustomVerticalScrollBarName,
            verticalScrollBarName,
            mVerticalAutoScrollTween,
            mVerticalScrollBarHideTween,
            mTargetVerticalScrollPosition,
            mIsDraggingVertically,
            mStartTouchY,
            mCurrentTouchY,
            mStartVerticalScrollPosition,
            &Scroller::verticalAutoScrollTween_onComplete};
}

// The overridable per-axis members, called by the name of the axis.
void Scroller::setAxisPosition(const Axis& axis, double value) {
    // Calls the setter by name rather than writing axis.position, so that overrides, pixel
    // rounding and invalidation take part.
    if (axis.horizontal) {
        setHorizontalScrollPosition(value);
    } else {
        setVerticalScrollPosition(value);
    }
}

// Goes through the virtual-style per-axis methods for the same reason as setAxisPosition().
void Scroller::finishAxis(const Axis& axis) {
    if (axis.horizontal) {
        finishScrollingHorizontally();
    } else {
        finishScrollingVertically();
    }
}

void Scroller::throwAxisTo(const Axis& axis, double target, double duration) {
    if (axis.horizontal) {
        // NaN tells throwTo() to leave the other axis as it is, including an animation running
        // there.
        throwTo(target, kNaN, duration);
    } else {
        throwTo(kNaN, target, duration);
    }
}

// How many local units make one inch on the screen: 320 dots per inch at a content scale of 2 give
// 160. Drag thresholds and page speeds are thus the same for the finger on any screen density.
double Scroller::inchesToUnits() const {
    engine::core::Engine* engine = engine::core::Engine::current();
    const double scale = engine ? engine->contentScaleFactor() : 1;
    return system::DeviceCapabilities::dpi / scale;
}

// A page is what is visible at once: the actual width without padding and fixed bars, matching the
// visible size used in refreshScrollValues().
double Scroller::pageWidth() const {
    return actualWidth - (mLeftViewPortOffset + mRightViewPortOffset);
}

double Scroller::pageHeight() const {
    return actualHeight - (mTopViewPortOffset + mBottomViewPortOffset);
}

// The left and top edges belong to the region, the right and bottom ones do not. Touches on
// padding or a fixed bar fall outside and start no drag.
bool Scroller::insideVisibleRegion(double x, double y) const {
    return x >= mLeftViewPortOffset && y >= mTopViewPortOffset &&
           x < actualWidth - mRightViewPortOffset && y < actualHeight - mBottomViewPortOffset;
}

// Takes the field by reference and empties it, since a non-null tween field means "still
// animating" elsewhere in this class. The completion step is not called, so a caller must finish
// the axis itself where that is needed.
void Scroller::stopTween(Ref<engine::animation::Tween>& tween) {
    if (!tween) return;
    if (engine::core::Engine* engine = engine::core::Engine::current()) {
        engine->juggler()->remove(tween.get());
    }
    tween = nullptr;
}

// Covers a held touch even before it became a drag, a bar being dragged, and a running throw or
// snap.
bool Scroller::isScrolling() const {
    return touchPointID >= 0 || mHorizontalScrollBarIsScrolling || mVerticalScrollBarIsScrolling ||
           mHorizontalAutoScrollTween || mVerticalAutoScrollTween;
}

void Scroller::refreshInteractionModeEvents() {
    if (mInteractionMode == INTERACTION_MODE_TOUCH) {
        addEventListener(engine::events::TouchEvent::TOUCH, mTouchListener);
        // The blocker is an invisible quad above the content. Shown during a drag, it takes the
        // touches in place of the items below, so letting go after scrolling does not count as a
        // tap on a row. Its first size is a placeholder until layoutChildren() fits it.
        if (!mTouchBlocker) {
            mTouchBlocker = platform::make<engine::display::Quad>(100, 100, 0xff00ff, true);
            mTouchBlocker->setAlpha(0);
            mTouchBlocker->setVisible(false);
            addChild(mTouchBlocker.get());
        }
    } else {
        removeEventListener(engine::events::TouchEvent::TOUCH, mTouchListener);
        if (mTouchBlocker) {
            // In mouse mode the content is not dragged, so there is nothing to block and the quad
            // is disposed along with its removal.
            removeChild(mTouchBlocker.get(), true);
            mTouchBlocker = nullptr;
        }
    }
    // Floating bars under a mouse show while the pointer is over them.
    const bool barTouches = mInteractionMode == INTERACTION_MODE_MOUSE &&
                            mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FLOAT;
    // Adding and removing both name the same object and method, so the two must be kept in step
    // when a handler changes.
    const Function horizontalListener =
        Function::weak(this, &Scroller::horizontalScrollBar_touchHandler);
    const Function verticalListener =
        Function::weak(this, &Scroller::verticalScrollBar_touchHandler);
    if (horizontalScrollBar) {
        auto* events = horizontalScrollBar->asEventDispatcher();
        if (barTouches) {
            events->addEventListener(engine::events::TouchEvent::TOUCH, horizontalListener);
        } else {
            events->removeEventListener(engine::events::TouchEvent::TOUCH, horizontalListener);
        }
    }
    if (verticalScrollBar) {
        auto* events = verticalScrollBar->asEventDispatcher();
        if (barTouches) {
            events->addEventListener(engine::events::TouchEvent::TOUCH, verticalListener);
        } else {
            events->removeEventListener(engine::events::TouchEvent::TOUCH, verticalListener);
        }
    }
}

void Scroller::scrollBarTouch(engine::events::TouchEvent* event, IScrollBar* bar,
                              int32_t& barTouchPointID, Ref<engine::animation::Tween>& hideTween,
                              bool horizontal) {
    auto hide = [&] {
        if (horizontal) {
            hideHorizontalScrollBar(0);
        } else {
            hideVerticalScrollBar(0);
        }
    };
    if (!isEnabled()) {
        // A disabled scroller forgets the touch that held the bar; otherwise a release that
        // happens meanwhile would leave the id set after it is enabled again.
        barTouchPointID = -1;
        return;
    }
    if (!bar) return;
    DisplayObject* display = bar->asDisplayObject();
    engine::events::TouchEvent::Touches& touches = motionTouches();
    event->getTouches(display, {}, touches);
    // No touch on the bar in this event means that the pointer left it, so the bar fades.
    if (touches.empty()) {
        hide();
        return;
    }
    // While one touch holds the bar, others are ignored. The bar stays shown until that touch
    // ends, and fades then if the pointer is no longer over it.
    if (barTouchPointID >= 0) {
        engine::events::Touch* touch = nullptr;
        for (const Ref<engine::events::Touch>& candidate : touches) {
            if (candidate->id() == barTouchPointID) touch = candidate.get();
        }
        if (!touch) {
            hide();
        } else if (touch->phase() == engine::events::TouchPhase::ENDED) {
            barTouchPointID = -1;
            platform::geom::Point& point = motionPoint();
            touch->getLocation(display, &point);
            // Released away from the bar.
            if (!display->hitTest(point, true)) hide();
        }
    } else {
        for (const Ref<engine::events::Touch>& candidate : touches) {
            // Hovering stops a fade halfway and restores full opacity. A press is recorded by its
            // id, so its release can be recognized later.
            if (candidate->phase() == engine::events::TouchPhase::HOVER) {
                stopTween(hideTween);
                display->setAlpha(1);
                break;
            }
            if (candidate->phase() == engine::events::TouchPhase::BEGAN) {
                barTouchPointID = candidate->id();
                break;
            }
        }
    }
    touches.clear();
}

void Scroller::horizontalScrollBar_touchHandler(engine::events::TouchEvent* event) {
    scrollBarTouch(event, horizontalScrollBar.get(), mHorizontalScrollBarTouchPointID,
                   mHorizontalScrollBarHideTween, true);
}

void Scroller::verticalScrollBar_touchHandler(engine::events::TouchEvent* event) {
    scrollBarTouch(event, verticalScrollBar.get(), mVerticalScrollBarTouchPointID,
                   mVerticalScrollBarHideTween, false);
}

void Scroller::touchHandler(engine::events::TouchEvent* event) {
    // A second finger is ignored while one is held, so the two cannot pull the content to and fro.
    if (mIsDisposed || !isEnabled() || touchPointID >= 0) return;
    engine::events::Touch* touch = event->getTouch(this, engine::events::TouchPhase::BEGAN);
    if (!touch) return;
    platform::geom::Point& point = motionPoint();
    touch->getLocation(this, &point);
    // Tested on the point where the touch began; afterwards the finger may leave the region
    // without ending the drag.
    if (!insideVisibleRegion(point.x, point.y)) return;
    // A glide or page snap that follows a drag hands the axis straight to the new touch.
    if (mHorizontalAutoScrollTween) {
        // The dragging flag stays set when a glide is caught, so the axis follows the finger at
        // once, without first covering the minimum drag distance. An axis at rest has to cover it.
        stopTween(mHorizontalAutoScrollTween);
    } else {
        mIsDraggingHorizontally = false;
    }
    if (mVerticalAutoScrollTween) {
        stopTween(mVerticalAutoScrollTween);
    } else {
        mIsDraggingVertically = false;
    }
    touchPointID = touch->id();
    mVelocityX = mVelocityY = 0;
    mPreviousVelocityX.clear();
    mPreviousVelocityY.clear();
    mPreviousTouchTime = platform::utils::getTimer();
    // Start, previous and current are equal at first, so the first frame measures no movement
    // unless the finger has really moved.
    mPreviousTouchX = mStartTouchX = mCurrentTouchX = point.x;
    mPreviousTouchY = mStartTouchY = mCurrentTouchY = point.y;
    mStartHorizontalScrollPosition = mHorizontalScrollPosition;
    mStartVerticalScrollPosition = mVerticalScrollPosition;
    // Undoes an earlier stopScrolling(), which would keep enterFrameHandler() from doing anything
    // for this touch.
    mIsScrollingStopped = false;
    addEventListener(Event::ENTER_FRAME, mEnterFrameListener);
    // The stage is remembered so that endHeldTouch() takes the listener off the same one, whatever
    // stage() returns by then. Listening there also catches moves and releases outside the
    // scroller.
    mTouchStage = stage();
    if (mTouchStage) {
        mTouchStage->addEventListener(engine::events::TouchEvent::TOUCH, mStageTouchListener);
    }
}

// Ends a fade in progress and makes a floating bar opaque. In the other modes the alpha is already
// 1 and is not touched.
void Scroller::showBar(IScrollBar* bar, Ref<engine::animation::Tween>& hideTween) {
    if (!bar) return;
    stopTween(hideTween);
    if (mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FLOAT) bar->asDisplayObject()->setAlpha(1);
}

void Scroller::enterFrameHandler(Event*) {
    if (mIsDisposed || mIsScrollingStopped) return;
    const int32_t now = platform::utils::getTimer();
    const int32_t elapsed = now - mPreviousTouchTime;
    // Two frames within the same millisecond would divide by 0; the movement is then counted in
    // the next frame.
    if (elapsed > 0) {
        // The velocity of the previous frame is saved before it is overwritten, so the history
        // does not hold the current one a second time.
        saveVelocity(mPreviousVelocityX, mVelocityX);
        saveVelocity(mPreviousVelocityY, mVelocityY);
        // In units per millisecond, positive when the finger moves right or down: 8 units in 16 ms
        // give 0.5. This is the unit that the throw methods take.
        mVelocityX = (mCurrentTouchX - mPreviousTouchX) / elapsed;
        mVelocityY = (mCurrentTouchY - mPreviousTouchY) / elapsed;
        mPreviousTouchTime = now;
        mPreviousTouchX = mCurrentTouchX;
        mPreviousTouchY = mCurrentTouchY;
    }
    const double units = inchesToUnits();
    const Axis horizontal = horizontalAxis();
    const Axis vertical = verticalAxis();
    // The axes are tried one after the other, and their fields are references. If both pass the
    // threshold in the same frame, the second sees the first dragging and does not announce the
    // interaction again.
    beginDragIfMoved(horizontal, vertical, units);
    beginDragIfMoved(vertical, horizontal, units);
    // An axis under animation is left to its tween; otherwise both would write its position in the
    // same frame.
    if (mIsDraggingHorizontally && !mHorizontalAutoScrollTween) {
        updateHorizontalScrollFromTouchPosition(mCurrentTouchX);
    }
    if (mIsDraggingVertically && !mVerticalAutoScrollTween) {
        updateVerticalScrollFromTouchPosition(mCurrentTouchY);
    }
}

void Scroller::beginDragIfMoved(const Axis& axis, const Axis& other, double units) {
    // The distance is measured in inches: at 160 units per inch, a movement of 8 units is 0.05
    // inch. Smaller movements than the minimum count as the tremble of a tap.
    const double inches = std::abs(axis.currentTouch - axis.startTouch) / units;
    // ON lets the axis move even without a range, as elastic lists want; AUTO needs something to
    // scroll.
    const bool scrolls = axis.policy == SCROLL_POLICY_ON ||
                         (axis.policy == SCROLL_POLICY_AUTO && axis.maxPosition > 0);
    if (!scrolls || axis.isDragging || inches < MINIMUM_DRAG_DISTANCE) return;
    showBar(axis.bar.get(), axis.hideTween);
    // The drag is counted from here, not from where the finger went down. Otherwise the content
    // would jump by the threshold distance in its first frame.
    axis.startTouch = axis.currentTouch;
    axis.startPosition = axis.position;
    axis.isDragging = true;
    if (!other.isDragging) {
        // The blocker appears and both events are sent when the first axis begins; a second axis
        // joining later belongs to the same interaction.
        if (mTouchBlocker) mTouchBlocker->setVisible(true);
        dispatchEventWith(events::ToolkitEventType::BEGIN_INTERACTION);
        dispatchEventWith(events::ToolkitEventType::SCROLL_START);
    }
}

void Scroller::updateHorizontalScrollFromTouchPosition(double touchX) {
    dragAxis(horizontalAxis(), touchX);
}

void Scroller::updateVerticalScrollFromTouchPosition(double touchY) {
    dragAxis(verticalAxis(), touchY);
}

void Scroller::dragAxis(const Axis& axis, double touch) {
    // Computed from the start of the drag rather than step by step, so rounding does not add up.
    // Moving the finger down by 40 from position 100 gives 60.
    double position = axis.startPosition + (axis.startTouch - touch);
    const double maximum = axis.maxPosition;
    if (position < 0) {
        // Past an end the content follows with a part of the movement: with an elasticity of 0.5,
        // a pull to -40 becomes -20, and 640 with a maximum of 600 becomes 620. Without elastic
        // edges it stops at the end.
        position = mHasElasticEdges ? position * mElasticity : 0;
    } else if (position > maximum) {
        position = mHasElasticEdges ? maximum + (position - maximum) * mElasticity : maximum;
    }
    setAxisPosition(axis, position);
}

// Takes off both listeners that touchHandler() added and frees the touch id, so the next touch can
// begin. Works without a held touch too, which dispose() and removal from the stage rely on.
void Scroller::endHeldTouch() {
    removeEventListener(Event::ENTER_FRAME, mEnterFrameListener);
    if (mTouchStage) {
        mTouchStage->removeEventListener(engine::events::TouchEvent::TOUCH, mStageTouchListener);
        mTouchStage = nullptr;
    }
    touchPointID = -1;
}

void Scroller::stage_touchHandler(engine::events::TouchEvent* event) {
    if (mIsDisposed) return;
    engine::events::TouchEvent::Touches& touches = motionTouches();
    event->getTouches(stage(), {}, touches);
    // The stage reports touches from everywhere, so events without the held one are passed over in
    // the checks that follow.
    if (touches.empty() || touchPointID < 0) {
        touches.clear();
        return;
    }
    engine::events::Touch* touch = nullptr;
    for (const Ref<engine::events::Touch>& candidate : touches) {
        if (candidate->id() == touchPointID) touch = candidate.get();
    }
    if (!touch) {
        touches.clear();
        return;
    }
    if (touch->phase() == engine::events::TouchPhase::MOVED) {
        platform::geom::Point& point = motionPoint();
        touch->getLocation(this, &point);
        // Just recorded here. Several moves may arrive between two frames, and enterFrameHandler()
        // applies the latest of them once.
        mCurrentTouchX = point.x;
        mCurrentTouchY = point.y;
        touches.clear();
        return;
    }
    if (touch->phase() != engine::events::TouchPhase::ENDED) {
        touches.clear();
        return;
    }
    // Emptied before anything is dispatched, because listeners may cause other touch handling that
    // fills the same list.
    touches.clear();
    // The touch is released first, so that listeners of END_INTERACTION and the layout code no
    // longer see it as held.
    endHeldTouch();
    dispatchEventWith(events::ToolkitEventType::END_INTERACTION);
    // Both are decided before either axis is finished, as finishing can start an animation or
    // report the end of scrolling.
    const bool horizontalOutside =
        mHorizontalScrollPosition < 0 || mHorizontalScrollPosition > mMaxHorizontalScrollPosition;
    const bool verticalOutside =
        mVerticalScrollPosition < 0 || mVerticalScrollPosition > mMaxVerticalScrollPosition;
    // An axis pulled past its end springs back at once, whatever the speed of the finger; the
    // velocity counts for an axis inside its range.
    if (horizontalOutside) finishScrollingHorizontally();
    if (verticalOutside) finishScrollingVertically();
    if (horizontalOutside && verticalOutside) return;
    // After a plain tap no axis is dragging, so both branches merely fade the bars and no throw
    // starts. A glide that was caught and then released is still dragging, and its throw brings it
    // to a regular finish.
    if (!horizontalOutside && mIsDraggingHorizontally) {
        throwHorizontally(releaseVelocity(mVelocityX, mPreviousVelocityX));
    } else {
        hideHorizontalScrollBar(0);
    }
    if (!verticalOutside && mIsDraggingVertically) {
        throwVertically(releaseVelocity(mVelocityY, mPreviousVelocityY));
    } else {
        hideVerticalScrollBar(0);
    }
}

double Scroller::glideTarget(double position, double velocity, double maximum,
                             double& duration) const {
    // Where friction brings the speed down to the minimum, if no end stops the glide. The
    // minimum speed is subtracted whatever the sign of the velocity, so a glide towards the end
    // runs a little further than the same glide towards the start (509.49 against 489.51 units
    // at 1 unit/ms); lists have always scrolled this way and the feel is kept.
    double target = position + (velocity - MINIMUM_VELOCITY) / std::log(FRICTION);
    if (target >= 0 && target <= maximum) {
        // The number of milliseconds t after which the speed has fallen to the minimum, from
        // |velocity| * FRICTION^t = MINIMUM_VELOCITY. The caller turns it into seconds.
        duration = std::log(MINIMUM_VELOCITY / std::abs(velocity)) / std::log(FRICTION);
        return target;
    }
    // Past an end: one millisecond at a time, slowed hard beyond the end (or stopped at it).
    target = position;
    duration = 0;
    while (std::abs(velocity) > MINIMUM_VELOCITY) {
        target -= velocity;
        duration += 1;
        if (target >= 0 && target <= maximum) {
            velocity *= FRICTION;
        } else if (mHasElasticEdges) {
            velocity *= EXTRA_FRICTION * FRICTION;
        } else {
            // Without elastic edges the glide ends exactly at the border: from position 5, a
            // velocity of 10 gives -5 after one step, which becomes 0 with a duration of 1 ms.
            target = utils::math::clamp(target, 0, maximum);
            break;
        }
    }
    return target;
}

double Scroller::pageThrowTarget(double position, double pixelsPerMS, double page,
                                 double maximum) const {
    const double inchesPerSecond = pixelsPerMS * 1000 / inchesToUnits();
    double target;
    // A flick moves on by a page, against the finger. With pages of 300 and position 450, a fast
    // movement to the right or down gives 300, one to the left or up gives 600.
    if (inchesPerSecond > MINIMUM_PAGE_VELOCITY) {
        target = utils::math::roundDownToNearest(position, page);
    } else if (inchesPerSecond < -MINIMUM_PAGE_VELOCITY) {
        target = utils::math::roundUpToNearest(position, page);
    } else {
        // The last page may be shorter than the others. With a maximum of 700 and pages of 300,
        // its remainder is 100 and it starts at 600, so a slow release between 600 and 700 goes to
        // the nearer of these two: 640 gives 600 and 670 gives 700. Rounding to whole pages would
        // treat both alike.
        const double last = std::fmod(maximum, page);
        const double lastStart = maximum - last;
        if (last < page && position >= lastStart) {
            target = lastStart + utils::math::roundToNearest(position - lastStart, last);
        } else {
            target = utils::math::roundToNearest(position, page);
        }
    }
    // Rounding up can pass the end: from 650 it gives 900, which becomes 700.
    return std::max(0.0, std::min(maximum, target));
}

void Scroller::throwHorizontally(double pixelsPerMS) {
    throwAxis(horizontalAxis(), pixelsPerMS);
}

void Scroller::throwVertically(double pixelsPerMS) {
    throwAxis(verticalAxis(), pixelsPerMS);
}

void Scroller::throwAxis(const Axis& axis, double pixelsPerMS) {
    if (mSnapToPages) {
        const double page = axis.horizontal ? pageWidth() : pageHeight();
        const double target = pageThrowTarget(axis.position, pixelsPerMS, page, axis.maxPosition);
        // The end is the last page by definition; 700 / 300 would be cut to 2, although it is page
        // 3.
        const int32_t index =
            target == axis.maxPosition ? axis.pageCount - 1 : toInt(target / page);
        if (axis.horizontal) {
            throwToPage(index, -1, mPageThrowDuration);
        } else {
            throwToPage(-1, index, mPageThrowDuration);
        }
        return;
    }
    // Too slow to glide: the axis is finished where it is, or springs back if it lies outside.
    // glideTarget() also relies on this, since it divides by the speed.
    if (std::abs(pixelsPerMS) <= MINIMUM_VELOCITY) {
        finishAxis(axis);
        return;
    }
    double duration = 0;
    const double target = glideTarget(axis.position, pixelsPerMS, axis.maxPosition, duration);
    // The glide is measured in milliseconds, tweens in seconds.
    throwAxisTo(axis, target, duration / 1000);
}

void Scroller::throwToPage(int32_t targetHorizontalPageIndex, int32_t targetVerticalPageIndex,
                           double duration) {
    if (mIsDisposed) return;
    // An index below 0 keeps that axis where it is, pulled into its range if necessary.
    double horizontal = targetHorizontalPageIndex < 0 ? mHorizontalScrollPosition
                                                      : targetHorizontalPageIndex * pageWidth();
    // The last page starts before a multiple of the page size when it is short: page 3 of 300
    // would be 900 and is cut to a maximum of 700.
    horizontal = std::max(0.0, std::min(mMaxHorizontalScrollPosition, horizontal));
    double vertical = targetVerticalPageIndex < 0 ? mVerticalScrollPosition
                                                  : targetVerticalPageIndex * pageHeight();
    vertical = std::max(0.0, std::min(mMaxVerticalScrollPosition, vertical));
    if (duration > 0) {
        throwTo(horizontal, vertical, duration);
    } else {
        setHorizontalScrollPosition(horizontal);
        setVerticalScrollPosition(vertical);
    }
    // Set at once although the animation has just begun, so the page index names the destination.
    // refreshScrollValues() leaves it alone while the tween runs.
    if (targetHorizontalPageIndex >= 0) mHorizontalPageIndex = targetHorizontalPageIndex;
    if (targetVerticalPageIndex >= 0) mVerticalPageIndex = targetVerticalPageIndex;
}

// Animates each axis whose target is not NaN. Targets are not clamped here; the callers do that,
// or finishScrollingAxis() corrects the position afterwards.
void Scroller::throwTo(double targetHorizontalScrollPosition, double targetVerticalScrollPosition,
                       double duration) {
    if (mIsDisposed) return;
    engine::core::Engine* engine = engine::core::Engine::current();
    if (!std::isnan(targetHorizontalScrollPosition)) {
        animateAxisTo(horizontalAxis(), targetHorizontalScrollPosition, duration, engine);
    }
    if (!std::isnan(targetVerticalScrollPosition)) {
        animateAxisTo(verticalAxis(), targetVerticalScrollPosition, duration, engine);
    }
}

void Scroller::animateAxisTo(const Axis& axis, double target, double duration,
                             engine::core::Engine* engine) {
    // One animation per axis: a new target replaces the old one and starts from the position
    // reached so far.
    stopTween(axis.autoScrollTween);
    // Without a distance to cover no tween is made, yet the axis must still be finished, or the
    // dragging flag and the touch blocker of a drag would remain.
    if (target == axis.position || !engine) {
        finishAxis(axis);
        return;
    }
    // Kept so that refreshScrollValues() can re-aim the animation if the content shrinks on the
    // way.
    axis.targetPosition = target;
    auto tween = easedTween(this, duration, mThrowEase);
    tween->animate(axis.positionName, target);
    // Weak, so that a tween in the juggler does not keep the scroller alive.
    tween->setOnComplete(Function::weak(this, axis.autoScrollComplete));
    axis.autoScrollTween = tween;
    engine->juggler()->add(tween.get());
}

void Scroller::horizontalAutoScrollTween_onComplete() {
    // Emptied first, because finishing checks for running tweens and may start a new one in this
    // very field.
    mHorizontalAutoScrollTween = nullptr;
    finishScrollingHorizontally();
}

void Scroller::verticalAutoScrollTween_onComplete() {
    mVerticalAutoScrollTween = nullptr;
    finishScrollingVertically();
}

void Scroller::finishScrollingHorizontally() {
    finishScrollingAxis(horizontalAxis(), verticalAxis());
}

void Scroller::finishScrollingVertically() {
    finishScrollingAxis(verticalAxis(), horizontalAxis());
}

void Scroller::finishScrollingAxis(const Axis& axis, const Axis& other) {
    if (mIsDisposed) return;
    // NaN means that the axis lies within its range and needs no spring-back.
    double target = kNaN;
    if (axis.position < 0) {
        target = 0;
    } else if (axis.position > axis.maxPosition) {
        target = axis.maxPosition;
    }
    axis.isDragging = false;
    // The scroll is over when this axis is at rest and the other is neither dragged nor animated;
    // the axis that stops last thus reports the end for both.
    if (std::isnan(target) && !other.isDragging && !other.autoScrollTween) {
        if (mTouchBlocker) mTouchBlocker->setVisible(false);
        hideHorizontalScrollBar(0);
        hideVerticalScrollBar(0);
        // Brings positions and layout up to date before SCROLL_COMPLETE, so that listeners read
        // the final state.
        validate();
        dispatchEventWith(events::ToolkitEventType::SCROLL_COMPLETE);
        return;
    }
    // Either springs back to the nearer end, which leads here again when the tween completes, or
    // passes NaN while the other axis is still moving, in which case throwTo() does nothing.
    throwAxisTo(axis, target, mElasticSnapDuration);
}

void Scroller::hideBar(IScrollBar* bar, Ref<engine::animation::Tween>& hideTween, double delay,
                       void (Scroller::*onComplete)()) {
    engine::core::Engine* engine = engine::core::Engine::current();
    // Just a floating bar that is visible and not already fading gets a tween. Repeated calls, as
    // from a release followed by the finishing step, therefore neither restart a fade nor stack
    // several.
    if (mIsDisposed || !bar || !engine || mScrollBarDisplayMode != SCROLL_BAR_DISPLAY_MODE_FLOAT ||
        hideTween || bar->asDisplayObject()->alpha() == 0) {
        return;
    }
    auto* object = dynamic_cast<platform::Object*>(bar);
    auto tween = easedTween(object, mHideScrollBarAnimationDuration, mHideScrollBarAnimationEase);
    tween->animate("alpha", 0);
    // The delay postpones the start of the fade; the tween field is filled from now on, so
    // showBar() can also cancel a fade that is still waiting.
    tween->setDelay(delay);
    tween->setOnComplete(Function::weak(this, onComplete));
    hideTween = tween;
    engine->juggler()->add(tween.get());
}

void Scroller::hideHorizontalScrollBar(double delay) {
    hideBar(horizontalScrollBar.get(), mHorizontalScrollBarHideTween, delay,
            &Scroller::horizontalScrollBarHideTween_onComplete);
}

void Scroller::hideVerticalScrollBar(double delay) {
    hideBar(verticalScrollBar.get(), mVerticalScrollBarHideTween, delay,
            &Scroller::verticalScrollBarHideTween_onComplete);
}

// An emptied field tells hideBar() that the next fade may start.
void Scroller::horizontalScrollBarHideTween_onComplete() {
    mHorizontalScrollBarHideTween = nullptr;
}

void Scroller::verticalScrollBarHideTween_onComplete() {
    mVerticalScrollBarHideTween = nullptr;
}

// Halts animations where they are. The flag also stops a held touch from moving the content
// further, until the next touch resets it.
void Scroller::stopScrolling() {
    stopTween(mHorizontalAutoScrollTween);
    stopTween(mVerticalAutoScrollTween);
    mIsScrollingStopped = true;
    mVelocityX = mVelocityY = 0;
    mPreviousVelocityX.clear();
    mPreviousVelocityY.clear();
    hideHorizontalScrollBar(0);
    hideVerticalScrollBar(0);
}

void Scroller::scrollToPosition(double horizontalScrollPosition, double verticalScrollPosition,
                                double animationDuration) {
    pendingHorizontalPageIndex = -1;
    pendingVerticalPageIndex = -1;
    // A repeated request is ignored while it waits for validation. NaN for an axis means "leave
    // it"; as NaN equals nothing, such a request is stored again, with the same outcome.
    if (pendingHorizontalScrollPosition == horizontalScrollPosition &&
        pendingVerticalScrollPosition == verticalScrollPosition &&
        pendingScrollDuration == animationDuration) {
        return;
    }
    pendingHorizontalScrollPosition = horizontalScrollPosition;
    pendingVerticalScrollPosition = verticalScrollPosition;
    pendingScrollDuration = animationDuration;
    invalidate(INVALIDATION_FLAG_PENDING_SCROLL);
}

void Scroller::scrollToPageIndex(int32_t horizontalPageIndex, int32_t verticalPageIndex,
                                 double animationDuration) {
    // Pages and positions exclude each other: the later request replaces the earlier one.
    pendingHorizontalScrollPosition = kNaN;
    pendingVerticalScrollPosition = kNaN;
    // Compared with the page already asked for, if there is one, and with the current page
    // otherwise. So asking for page 2 and then for page 0 before the next pass ends at page 0,
    // even when page 0 is the current one.
    const bool horizontalChanged = pendingHorizontalPageIndex >= 0
                                       ? pendingHorizontalPageIndex != horizontalPageIndex
                                       : mHorizontalPageIndex != horizontalPageIndex;
    const bool verticalChanged = pendingVerticalPageIndex >= 0
                                     ? pendingVerticalPageIndex != verticalPageIndex
                                     : mVerticalPageIndex != verticalPageIndex;
    // A different duration matters just while a request is waiting; for a page already reached
    // there is nothing to animate.
    const bool durationChanged =
        (pendingHorizontalPageIndex >= 0 || pendingVerticalPageIndex >= 0) &&
        pendingScrollDuration != animationDuration;
    if (!horizontalChanged && !verticalChanged && !durationChanged) return;
    pendingHorizontalPageIndex = horizontalPageIndex;
    pendingVerticalPageIndex = verticalPageIndex;
    pendingScrollDuration = animationDuration;
    invalidate(INVALIDATION_FLAG_PENDING_SCROLL);
}

void Scroller::handlePendingScroll() {
    if (!std::isnan(pendingHorizontalScrollPosition) ||
        !std::isnan(pendingVerticalScrollPosition)) {
        const double horizontal = pendingHorizontalScrollPosition;
        const double vertical = pendingVerticalScrollPosition;
        // Cleared before the throw: a scroll without distance finishes at once and dispatches
        // events, and a request made by a listener must not be wiped afterwards.
        pendingHorizontalScrollPosition = kNaN;
        pendingVerticalScrollPosition = kNaN;
        throwTo(horizontal, vertical, pendingScrollDuration);
    }
    if (pendingHorizontalPageIndex >= 0 || pendingVerticalPageIndex >= 0) {
        const int32_t horizontal = pendingHorizontalPageIndex;
        const int32_t vertical = pendingVerticalPageIndex;
        // The same order for pages: copied, cleared, then carried out.
        pendingHorizontalPageIndex = -1;
        pendingVerticalPageIndex = -1;
        throwToPage(horizontal, vertical, pendingScrollDuration);
    }
}

void Scroller::horizontalScrollBar_changeHandler(Event*) {
    // The bar's value is on the same scale as the scroll position, as its range was set to 0 up to
    // the maximum position.
    setHorizontalScrollPosition(horizontalScrollBar->value());
}

void Scroller::verticalScrollBar_changeHandler(Event*) {
    setVerticalScrollPosition(verticalScrollBar->value());
}

// The flag is set before the events go out, so isScrolling() already gives the new answer to their
// listeners. The interaction event comes first and the scroll event second, at the start as at the
// end.
void Scroller::barInteraction(bool& isScrolling, bool begin) {
    isScrolling = begin;
    dispatchEventWith(begin ? events::ToolkitEventType::BEGIN_INTERACTION
                            : events::ToolkitEventType::END_INTERACTION);
    dispatchEventWith(begin ? events::ToolkitEventType::SCROLL_START
                            : events::ToolkitEventType::SCROLL_COMPLETE);
}

void Scroller::horizontalScrollBar_beginInteractionHandler(Event*) {
    barInteraction(mHorizontalScrollBarIsScrolling, true);
}

void Scroller::horizontalScrollBar_endInteractionHandler(Event*) {
    barInteraction(mHorizontalScrollBarIsScrolling, false);
}

void Scroller::verticalScrollBar_beginInteractionHandler(Event*) {
    barInteraction(mVerticalScrollBarIsScrolling, true);
}

void Scroller::verticalScrollBar_endInteractionHandler(Event*) {
    barInteraction(mVerticalScrollBarIsScrolling, false);
}

// The wheel is heard on the native stage, and just while the scroller is on a stage; the removal
// handler and dispose() take the listener off.
void Scroller::scroller_addedToStageHandler(Event*) {
    engine::core::Engine* engine = engine::core::Engine::current();
    if (engine && engine->nativeStage()) {
        engine->nativeStage()->addEventListener(platform::events::MouseEvent::MOUSE_WHEEL,
                                                mMouseWheelListener);
    }
}

void Scroller::nativeStage_mouseWheelHandler(platform::events::MouseEvent* event) {
    // A vertical range of 0 leaves the wheel nothing to do here; horizontal scrolling is not
    // driven by it.
    if (mIsDisposed || !isEnabled() || mMaxVerticalScrollPosition == 0 || !stage()) return;
    engine::core::Engine* engine = engine::core::Engine::current();
    if (!engine) return;
    const double scale = engine->contentScaleFactor();
    platform::geom::Point& point = motionPoint();
    // From window to stage units: a pointer at 330 with the engine's view port starting at 10 and
    // a scale of 2 is at 160.
    point.x = (event->stageX() - engine->viewPort().x) / scale;
    point.y = (event->stageY() - engine->viewPort().y) / scale;
    // Only when the pointer is over the scroller and nothing lies on top of it there.
    DisplayObject* hit = stage()->hitTest(point, true);
    if (!hit || !contains(hit)) return;
    const platform::geom::Point local = globalToLocal(point);
    // The hit may be a bar or the padding, which belong to the scroller but lie outside the
    // visible content.
    if (!insideVisibleRegion(local.x, local.y)) return;
    showBar(verticalScrollBar.get(), mVerticalScrollBarHideTween);
    // A positive delta scrolls towards the start: from 100, a delta of 3 with a step of 20 gives
    // 40, and from 30 it stops at 0. Further turns count from the position reached so far, as the
    // running animation is replaced.
    const double target = std::min(
        mMaxVerticalScrollPosition,
        std::max(0.0, mVerticalScrollPosition - event->delta() * actualVerticalScrollStep));
    throwTo(kNaN, target, mMouseWheelScrollDuration);
}

void Scroller::scroller_removedFromStageHandler(Event*) {
    if (engine::core::Engine* engine = engine::core::Engine::current()) {
        if (engine->nativeStage()) {
            engine->nativeStage()->removeEventListener(platform::events::MouseEvent::MOUSE_WHEEL,
                                                       mMouseWheelListener);
        }
    }
    // No release will be reported for touches held at this moment, so all touch ids and velocities
    // are reset here without sending END_INTERACTION.
    touchPointID = -1;
    mHorizontalScrollBarTouchPointID = -1;
    mVerticalScrollBarTouchPointID = -1;
    mVelocityX = mVelocityY = 0;
    mPreviousVelocityX.clear();
    mPreviousVelocityY.clear();
    mHorizontalScrollBarIsScrolling = false;
    mVerticalScrollBarIsScrolling = false;
    endHeldTouch();
    stopTween(mVerticalAutoScrollTween);
    stopTween(mHorizontalAutoScrollTween);
    // A drag or glide cut off here never reaches its finishing step: drop the dragging state and
    // the touch blocker now, or the rows stay untappable when the scroller comes back.
    mIsDraggingHorizontally = false;
    mIsDraggingVertically = false;
    if (mTouchBlocker) mTouchBlocker->setVisible(false);
    const double oldHorizontal = mHorizontalScrollPosition;
    const double oldVertical = mVerticalScrollPosition;
    // Written directly, without the setters, to end an elastic overshoot at once: -20 becomes 0.
    // With the spring-back stopped above, the content would otherwise come back displaced.
    mHorizontalScrollPosition =
        std::max(0.0, std::min(mMaxHorizontalScrollPosition, oldHorizontal));
    mVerticalScrollPosition = std::max(0.0, std::min(mMaxVerticalScrollPosition, oldVertical));
    // As the setters were bypassed, listeners are told here, and just when a position really
    // changed.
    if (oldHorizontal != mHorizontalScrollPosition || oldVertical != mVerticalScrollPosition) {
        dispatchEventWith(Event::SCROLL);
    }
}

}  // namespace toolkit::controls
