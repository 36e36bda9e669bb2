/*
 * Turns a numeric range into a draggable thumb on a track, and touches back into a value. Setters
 * only store and mark flags; draw() later rebuilds, styles, measures and places the thumb from
 * those flags. A press on the track pages the value toward the pressed spot and repeats on a
 * timer, while a press on the thumb drags it; both use locationToValue() and end in setValue(),
 * which decides whether listeners hear of the change at once. The two touch handlers share one
 * touch id, with -1 meaning none, so a single finger drives the bar at a time. The thumb exists
 * only after a draw() that finds the thumb factory flag set, and its original size must be
 * measured before layout() stretches it.
 */
#include "toolkit/controls/SimpleScrollBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "platform/PropertyTable.h"
#include "platform/geom/Point.h"
#include "platform/utils/Timer.h"
#include "toolkit/controls/Button.h"
#include "toolkit/core/Numbers.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/core/TokenList.h"
#include "toolkit/events/ToolkitEventType.h"
#include "toolkit/utils/math/clamp.h"
#include "toolkit/utils/math/roundToNearest.h"

namespace toolkit::controls {

using engine::events::Event;
using engine::events::Touch;
using engine::events::TouchEvent;
using engine::events::TouchPhase;
using platform::Function;
using platform::Ref;
using platform::geom::Point;
using toolkit::core::PropertyProxy;

namespace {

// Shared by every bar; a handler fills them and empties the touches before it returns.
TouchEvent::Touches& simpleScrollBarHelperTouches() {
    static TouchEvent::Touches touches;
    return touches;
}

Point& helperPoint() {
    static Point point;
    return point;
}

// The result is borrowed from the list, so it must not be used once the list is cleared. Null
// means that this touch is not among those for the target.
Touch* findTouch(const TouchEvent::Touches& touches, int32_t id) {
    for (const Ref<Touch>& touch : touches) {
        if (touch->id() == id) return touch.get();
    }
    return nullptr;
}

Touch* firstBegan(const TouchEvent::Touches& touches) {
    for (const Ref<Touch>& touch : touches) {
        if (touch->phase() == TouchPhase::BEGAN) return touch.get();
    }
    return nullptr;
}

}  // namespace

Ref<Button> SimpleScrollBar::defaultThumbFactory() {
    return platform::make<Button>();
}

// NaN marks the thumb's original size as not yet measured; autoSizeIfNeeded() tests for it. The
// listener is created once and kept, because the same object has to be handed to a proxy to
// register and later to unregister.
SimpleScrollBar::SimpleScrollBar() : thumbOriginalWidth(kNaN), thumbOriginalHeight(kNaN) {
    mThumbPropertiesListener = Function::weak(this, &SimpleScrollBar::thumbProperties_onChange);
    addEventListener(Event::REMOVED_FROM_STAGE,
                     Function::bind(this, &SimpleScrollBar::removedFromStageHandler));
}

SimpleScrollBar::~SimpleScrollBar() {
    if (mRepeatTimer) mRepeatTimer->stop();
}

// The stored action captures a plain pointer to this bar, so the timer is stopped and the action
// dropped before the base class tears down.
void SimpleScrollBar::dispose() {
    if (mRepeatTimer) mRepeatTimer->stop();
    mCurrentRepeatAction = nullptr;
    mTouchPointID = -1;
    isDragging = false;
    ToolkitControl::dispose();
}

// Built on the first call and kept for the life of the program, so returned references and
// pointers stay valid. It is constructed with the base class's table, which makes inherited
// properties part of the lookup.
const platform::PropertyTable& SimpleScrollBar::propertyTable() {
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(&ToolkitControl::propertyTable());
        using C = SimpleScrollBar;
        t.add<C>("direction", &C::direction, &C::setDirection)
            .add<C>("value", &C::value, &C::setValue)
            .add<C>("minimum", &C::minimum, &C::setMinimum)
            .add<C>("maximum", &C::maximum, &C::setMaximum)
            .add<C>("step", &C::step, &C::setStep)
            .add<C>("page", &C::page, &C::setPage)
            .add<C>("padding", &C::padding, &C::setPadding)
            .add<C>("paddingTop", &C::paddingTop, &C::setPaddingTop)
            .add<C>("paddingRight", &C::paddingRight, &C::setPaddingRight)
            .add<C>("paddingBottom", &C::paddingBottom, &C::setPaddingBottom)
            .add<C>("paddingLeft", &C::paddingLeft, &C::setPaddingLeft)
            .add<C>("repeatDelay", &C::repeatDelay, &C::setRepeatDelay)
            .add<C>("customThumbName", &C::customThumbName, &C::setCustomThumbName);
        return t;
    }();
    return table;
}

const platform::PropertyTable* SimpleScrollBar::properties() const {
    return &propertyTable();
}

// A NaN never equals itself, so storing NaN over NaN invalidates again. An unchanged ordinary
// number costs nothing.
void SimpleScrollBar::setAndInvalidate(double& field, double value, const char* flag) {
    if (field == value) return;
    field = value;
    invalidate(flag);
}

void SimpleScrollBar::setDirection(std::string value) {
    if (mDirection == value) return;
    mDirection = std::move(value);
    invalidate(INVALIDATION_FLAG_DATA);
}

void SimpleScrollBar::setValue(double value) {
    // Clamping comes before the comparison: with a range of 0 to 100 and a value already at 100,
    // setting 130 becomes 100 and raises neither a redraw nor an event.
    if (clampToRange) value = utils::math::clamp(value, mMinimum, mMaximum);
    if (mValue == value) return;
    mValue = value;
    invalidate(INVALIDATION_FLAG_DATA);
    // During a drag without live updates the value and the thumb still move, but the event is held
    // back; thumb_touchHandler() sends it when the touch ends.
    if (liveDragging || !isDragging) dispatchEventWith(Event::CHANGE);
}

// Changing a bound leaves the stored value alone, even if it now lies outside the range. Clamping
// happens only in setValue(), and layout() copes with a value beyond either end.
void SimpleScrollBar::setMinimum(double value) {
    setAndInvalidate(mMinimum, value, INVALIDATION_FLAG_DATA);
}
void SimpleScrollBar::setMaximum(double value) {
    setAndInvalidate(mMaximum, value, INVALIDATION_FLAG_DATA);
}
void SimpleScrollBar::setPage(double value) {
    setAndInvalidate(mPage, value, INVALIDATION_FLAG_DATA);
}

void SimpleScrollBar::setPadding(double value) {
    setPaddingTop(value);
    setPaddingRight(value);
    setPaddingBottom(value);
    setPaddingLeft(value);
}
void SimpleScrollBar::setPaddingTop(double value) {
    setAndInvalidate(mPaddingTop, value, INVALIDATION_FLAG_STYLES);
}
void SimpleScrollBar::setPaddingRight(double value) {
    setAndInvalidate(mPaddingRight, value, INVALIDATION_FLAG_STYLES);
}
void SimpleScrollBar::setPaddingBottom(double value) {
    setAndInvalidate(mPaddingBottom, value, INVALIDATION_FLAG_STYLES);
}
void SimpleScrollBar::setPaddingLeft(double value) {
    setAndInvalidate(mPaddingLeft, value, INVALIDATION_FLAG_STYLES);
}
// The delay is read when a track press starts the timer, so a change made during a press takes
// effect with the next one.
void SimpleScrollBar::setRepeatDelay(double value) {
    setAndInvalidate(mRepeatDelay, value, INVALIDATION_FLAG_STYLES);
}

void SimpleScrollBar::setThumbFactory(ThumbFactory value) {
    // Callbacks cannot be compared; an empty one equals an empty one.
    if (!value && !mThumbFactory) return;
    mThumbFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_THUMB_FACTORY);
}

void SimpleScrollBar::setCustomThumbName(std::string value) {
    if (mCustomThumbName == value) return;
    mCustomThumbName = std::move(value);
    invalidate(INVALIDATION_FLAG_THUMB_FACTORY);
}

// Created on first use, so a bar without thumb styling carries no proxy. The listener goes in at
// construction, and later edits to the proxy therefore mark the styles for a redraw.
PropertyProxy* SimpleScrollBar::thumbProperties() const {
    if (!mThumbProperties) {
        mThumbProperties = platform::make<PropertyProxy>(mThumbPropertiesListener);
    }
    return mThumbProperties.get();
}

void SimpleScrollBar::setThumbProperties(const platform::Value& value) {
    // A value that is no proxy gives null here and is converted below. Setting the current proxy
    // again returns early and keeps its registration as it is.
    Ref<PropertyProxy> next(value.as<PropertyProxy>());
    if (next && next == mThumbProperties) return;
    if (!next) next = PropertyProxy::fromObject(value);
    // The old proxy may still be held elsewhere; without this removal, edits to it would go on
    // invalidating this bar.
    if (mThumbProperties) mThumbProperties->removeOnChangeCallback(mThumbPropertiesListener);
    mThumbProperties = std::move(next);
    mThumbProperties->addOnChangeCallback(mThumbPropertiesListener);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void SimpleScrollBar::thumbProperties_onChange(PropertyProxy*, std::string) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Listeners on owned objects bind weakly, so that they keep no cycle alive.
void SimpleScrollBar::initialize() {
    // The track is added here and the thumb later, during draw(), so the thumb ends up above the
    // track and receives the touches that land on it.
    if (mTrack) return;
    mTrack = platform::make<engine::display::Quad>(10, 10, 0xff00ff);
    // Invisible but touchable.
    mTrack->setAlpha(0);
    mTrack->addEventListener(TouchEvent::TOUCH,
                             Function::weak(this, &SimpleScrollBar::track_touchHandler));
    addChild(mTrack.get());
}

// The order matters: the thumb must exist before it is styled, be styled before it is measured,
// and the bar's size must be settled before layout() divides it up.
void SimpleScrollBar::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool thumbFactoryInvalid = isInvalid(INVALIDATION_FLAG_THUMB_FACTORY);

    if (thumbFactoryInvalid) createThumb();
    if (thumbFactoryInvalid || stylesInvalid) refreshThumbStyles();
    if (dataInvalid || thumbFactoryInvalid || stateInvalid) {
        // An empty or reversed range leaves nothing to scroll, so the thumb is disabled even while
        // the bar itself is enabled.
        mThumb->setIsEnabled(isEnabled() && mMaximum > mMinimum);
    }
    // The call stands on the left of the || on purpose: the other way round, an already invalid
    // size would skip the measuring.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    if (thumbFactoryInvalid || dataInvalid || stylesInvalid || sizeInvalid) layout();
}

// Replaces any earlier thumb with a new one, from the custom factory if there is one. The factory
// must not return null, since the result is used at once.
void SimpleScrollBar::createThumb() {
    if (mThumb) {
        mThumb->removeFromParent(true);
        mThumb = nullptr;
    }
    mThumb = mThumbFactory ? mThumbFactory() : defaultThumbFactory();
    mThumb->nameList()->add(mCustomThumbName.empty() ? thumbName : mCustomThumbName);
    mThumb->setIsFocusEnabled(false);
    mThumb->keepDownStateOnRollOut = true;
    // Bound to this thumb alone, so each replacement needs its own registration.
    mThumb->addEventListener(TouchEvent::TOUCH,
                             Function::weak(this, &SimpleScrollBar::thumb_touchHandler));
    addChild(mThumb.get());
}

void SimpleScrollBar::refreshThumbStyles() {
    if (!mThumbProperties || !mThumb) return;
    const platform::PropertyTable* table = mThumb->properties();
    // Index 0 both starts the walk and signals its end.
    for (int32_t i = mThumbProperties->nextNameIndex(0); i != 0;
         i = mThumbProperties->nextNameIndex(i)) {
        const std::string name = mThumbProperties->nextName(i);
        // Names the thumb does not have are skipped.
        if (table && table->find(name)) {
            platform::setProperty(*mThumb, name, mThumbProperties->nextValue(i));
        }
    }
}

// Fills in whichever dimension has no explicit value (NaN) and passes the result to
// setSizeInternal(). Returns false without resizing when both are explicit; otherwise the result
// tells draw() whether a layout is due.
bool SimpleScrollBar::autoSizeIfNeeded() {
    // Measured only while unset. After the first layout the thumb's length reflects the page and
    // range, so reading it again would give the stretched size instead of the natural one.
    if (std::isnan(thumbOriginalWidth) || std::isnan(thumbOriginalHeight)) {
        mThumb->validate();
        thumbOriginalWidth = mThumb->width();
        thumbOriginalHeight = mThumb->height();
    }
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    const double range = mMaximum - mMinimum;
    const double adjustedPage = mPage == 0 ? range / 10 : mPage;
    const bool vertical = mDirection == DIRECTION_VERTICAL;
    auto alongLength = [&](double thumbLength) {
        if (range > 0) return 0.0;
        // With both range and page at zero the ratio below would be 0/0, so the thumb's own length
        // is used.
        if (adjustedPage == 0) return thumbLength;
        return std::max(thumbLength, thumbLength * range / adjustedPage);
    };
    double newWidth = explicitWidth;
    double newHeight = explicitHeight;
    if (needsWidth) {
        newWidth = (vertical ? thumbOriginalWidth : alongLength(thumbOriginalWidth)) +
                   mPaddingLeft + mPaddingRight;
    }
    if (needsHeight) {
        newHeight = (vertical ? alongLength(thumbOriginalHeight) : thumbOriginalHeight) +
                    mPaddingTop + mPaddingBottom;
    }
    return setSizeInternal(newWidth, newHeight, false);
}

// Stretches the track over the whole bar, padding included, then sizes and places the thumb inside
// the padding. Along the scroll direction the thumb's length shows the page's share of the range;
// across it the thumb keeps its original size and is centred.
void SimpleScrollBar::layout() {
    mTrack->setWidth(actualWidth);
    mTrack->setHeight(actualHeight);
    const double range = mMaximum - mMinimum;
    mThumb->setVisible(range > 0);
    // Returning here also protects the divisions by range further down, which need it to be above
    // zero.
    if (!mThumb->visible()) return;
    mThumb->validate();
    const bool vertical = mDirection == DIRECTION_VERTICAL;
    const double before = vertical ? mPaddingTop : mPaddingLeft;
    const double after = vertical ? mPaddingBottom : mPaddingRight;
    const double contentAlong = (vertical ? actualHeight : actualWidth) - before - after;
    // A page of 0 counts as the full range, which makes the thumb fill the content length.
    const double adjustedPage = mPage == 0 ? range : mPage;
    // With a content length of 200, a range of 100 and a page of 50, the thumb gets 200 * 50 / 100
    // = 100. The min() keeps a page larger than the range from making the thumb longer than the
    // bar.
    double thumbLength = contentAlong * std::min(range, adjustedPage) / range;
    double overshoot = 0;
    if (mValue < mMinimum) {
        overshoot = mMinimum - mValue;
    } else if (mValue > mMaximum) {
        overshoot = mValue - mMaximum;
    }
    // The elastic edge: the thumb shrinks while the value lies outside the range.
    const double shrinkBase = std::min(thumbLength, contentAlong - thumbLength);
    // Continuing that example with the value 10 past the maximum: shrinkBase is min(100, 100) =
    // 100, the divisor is 100 * 100 / 200 = 50, so the thumb loses 100 * 10 / 50 = 20 and becomes
    // 80. Large overshoots can push this below zero; the minimum length applied below catches
    // that.
    thumbLength -= shrinkBase * overshoot / (range * thumbLength / contentAlong);
    double minimumLength = vertical ? mThumb->minHeight() : mThumb->minWidth();
    // Written as a negated test so that NaN, like zero, falls back to the original size.
    if (!(minimumLength > 0)) minimumLength = vertical ? thumbOriginalHeight : thumbOriginalWidth;
    if (vertical) {
        mThumb->setWidth(thumbOriginalWidth);
        mThumb->setHeight(std::max(minimumLength, thumbLength));
    } else {
        mThumb->setWidth(std::max(minimumLength, thumbLength));
        mThumb->setHeight(thumbOriginalHeight);
    }
    // Reads the length back from the thumb, because the minimum may have made it longer than the
    // computed one.
    const double free = contentAlong - (vertical ? mThumb->height() : mThumb->width());
    // The outer max() has the last word: if the thumb is longer than the content, free is negative
    // and the thumb sits at the start padding. A value outside the range pins it to the nearer
    // end.
    const double along = before + std::max(0.0, std::min(free, free * (mValue - mMinimum) / range));
    if (vertical) {
        mThumb->setX(mPaddingLeft +
                     (actualWidth - mPaddingLeft - mPaddingRight - mThumb->width()) / 2);
        mThumb->setY(along);
    } else {
        mThumb->setX(along);
        mThumb->setY(mPaddingTop +
                     (actualHeight - mPaddingTop - mPaddingBottom - mThumb->height()) / 2);
    }
}

// Converts a point in the bar's coordinates to a value, relative to the start positions recorded
// when the touch began. Those fields must be set first, and the thumb must have been laid out.
double SimpleScrollBar::locationToValue(const Point& location) {
    double free, position;
    if (mDirection == DIRECTION_VERTICAL) {
        free = actualHeight - mThumb->height() - mPaddingTop - mPaddingBottom;
        // The recorded thumb position includes the padding, so it is taken off here. For example,
        // with a height of 220, paddings of 10 and a thumb of 50, free is 150. A thumb at 10
        // grabbed at 30 and dragged to 105 gives an offset of 65 and a position of 75, which is
        // half way: 50 in a range of 0 to 100.
        const double offset = location.y - mTouchStartY - mPaddingTop;
        position = std::min(std::max(0.0, mThumbStartY + offset), free);
    } else {
        free = actualWidth - mThumb->width() - mPaddingLeft - mPaddingRight;
        const double offset = location.x - mTouchStartX - mPaddingLeft;
        position = std::min(std::max(0.0, mThumbStartX + offset), free);
    }
    // With no room to travel every place stands for the current value (never NaN).
    if (!(free > 0)) return mValue;
    return mMinimum + (position / free) * (mMaximum - mMinimum);
}

// Moves one page toward the value under the press and never past it before rounding. From 10
// toward 45 with a page of 20 and no step, successive calls give 30 and then 45, after which the
// call does nothing. The target was fixed at the press, so repeats stop there.
void SimpleScrollBar::adjustPage() {
    double next;
    if (mValue > mTouchValue) {
        next = std::max(mTouchValue, mValue - mPage);
    } else if (mValue < mTouchValue) {
        next = std::min(mTouchValue, mValue + mPage);
    } else {
        return;
    }
    // The two ends are exempt from rounding so that they stay reachable: with a maximum of 93 and
    // a step of 10, rounding would turn 93 into 90.
    if (mStep != 0 && next != mMaximum && next != mMinimum) {
        next = utils::math::roundToNearest(next, mStep);
    }
    setValue(next);
}

// Stores the action and starts the ticks that repeat it; the first run is up to the caller. A
// delay of zero, below zero or NaN means no repetition, so a press then moves a single page.
void SimpleScrollBar::startRepeatTimer(std::function<void()> action) {
    mCurrentRepeatAction = std::move(action);
    if (!(mRepeatDelay > 0)) return;
    if (!mRepeatTimer) {
        // The delay is held in seconds while the timer takes milliseconds. One timer is created on
        // demand and reused for later presses.
        mRepeatTimer = platform::make<platform::utils::Timer>(mRepeatDelay * 1000);
        mRepeatTimer->addEventListener(
            platform::utils::TimerEvent::TIMER,
            Function::weak(this, &SimpleScrollBar::repeatTimer_timerHandler));
    } else {
        mRepeatTimer->reset();
        mRepeatTimer->setDelay(mRepeatDelay * 1000);
    }
    mRepeatTimer->start();
}

void SimpleScrollBar::repeatTimer_timerHandler(platform::utils::TimerEvent*) {
    // Ticks with a count of 4 or less are let pass, which puts a pause between the press and the
    // repeats. With a delay of 0.05 seconds, the tick counted 5 comes about 250 ms after the
    // start.
    if (mRepeatTimer->currentCount() > 4 && mCurrentRepeatAction) mCurrentRepeatAction();
}

// The end of a touch may not be reported once the bar has left the stage. A leftover id would make
// both handlers wait for that touch and ignore new presses.
void SimpleScrollBar::removedFromStageHandler(Event*) {
    mTouchPointID = -1;
    if (mRepeatTimer) mRepeatTimer->stop();
}

// The first press claims the touch id, pages once and starts the repeat; the end of that same
// touch releases both. Other fingers are ignored in between.
void SimpleScrollBar::track_touchHandler(TouchEvent* event) {
    if (!isEnabled()) {
        mTouchPointID = -1;
        return;
    }
    TouchEvent::Touches& touches = simpleScrollBarHelperTouches();
    event->getTouches(mTrack.get(), {}, touches);
    if (touches.empty()) return;
    if (mTouchPointID >= 0) {
        Touch* touch = findTouch(touches, mTouchPointID);
        if (touch && touch->phase() == TouchPhase::ENDED) {
            mTouchPointID = -1;
            if (mRepeatTimer) mRepeatTimer->stop();
        }
    } else if (Touch* touch = firstBegan(touches)) {
        mTouchPointID = touch->id();
        Point& point = helperPoint();
        touch->getLocation(this, &point);
        // Giving the touch and the thumb the same start cancels the drag offset, so
        // locationToValue() yields the value at the pressed point itself.
        mTouchStartX = mThumbStartX = point.x;
        mTouchStartY = mThumbStartY = point.y;
        // Must come before adjustPage(), which compares the current value with this target.
        mTouchValue = locationToValue(point);
        adjustPage();
        startRepeatTimer([this] { adjustPage(); });
    }
    touches.clear();
}

// Follows one touch through a drag: the press records where the finger and the thumb were, each
// move derives the value from that start rather than from the previous move, and the end closes
// the interaction.
void SimpleScrollBar::thumb_touchHandler(TouchEvent* event) {
    if (!isEnabled()) return;
    TouchEvent::Touches& touches = simpleScrollBarHelperTouches();
    event->getTouches(mThumb.get(), {}, touches);
    if (touches.empty()) return;
    if (mTouchPointID >= 0) {
        Touch* touch = findTouch(touches, mTouchPointID);
        if (touch && touch->phase() == TouchPhase::MOVED) {
            Point& point = helperPoint();
            touch->getLocation(this, &point);
            double next = locationToValue(point);
            if (mStep != 0 && next != mMaximum && next != mMinimum) {
                next = utils::math::roundToNearest(next, mStep);
            }
            // The list is shared by all bars, so it is emptied before setValue() can notify a
            // listener that might lead into another handler. The touch pointer is not used after
            // this.
            touches.clear();
            setValue(next);
            return;
        }
        if (touch && touch->phase() == TouchPhase::ENDED) {
            touches.clear();
            // The drag state is cleared before the events go out, so a listener that sets the
            // value gets its change event immediately instead of having it held back.
            mTouchPointID = -1;
            isDragging = false;
            // Makes up for the events setValue() withheld during the drag. It is sent even if the
            // value ended where it began, and it precedes the end of the interaction.
            if (!liveDragging) dispatchEventWith(Event::CHANGE);
            dispatchEventWith(events::ToolkitEventType::END_INTERACTION);
            return;
        }
    } else if (Touch* touch = firstBegan(touches)) {
        Point& point = helperPoint();
        touch->getLocation(this, &point);
        mTouchPointID = touch->id();
        // The thumb's position is kept apart from the finger's, so the thumb does not jump to the
        // touch point but stays under the finger where it was grabbed.
        mThumbStartX = mThumb->x();
        mThumbStartY = mThumb->y();
        mTouchStartX = point.x;
        mTouchStartY = point.y;
        isDragging = true;
        touches.clear();
        dispatchEventWith(events::ToolkitEventType::BEGIN_INTERACTION);
        return;
    }
    touches.clear();
}

}  // namespace toolkit::controls
