/*
 * Implements what controls share: deferred redrawing, size resolution, hit testing, focus state
 * and layout data. Setters store a value and mark a flag through invalidate, which puts an
 * initialized control on the stage into the shared ValidationQueue; validate then runs draw() and
 * settles the flags. Sizes are resolved in setSizeInternal, where an explicit size wins over a
 * measured one. Until the control first reaches the stage and is initialized, flags only gather.
 * The focus setters throw unless the concrete class implements IFocusDisplayObject.
 */
#include "toolkit/core/ToolkitControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/events/Event.h"
#include "engine/utils/MatrixUtil.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "toolkit/controls/text/BitmapFontTextRenderer.h"
#include "toolkit/controls/text/StageTextTextEditor.h"
#include "toolkit/core/IFocusDisplayObject.h"
#include "toolkit/core/IFocusManager.h"
#include "toolkit/core/Numbers.h"
#include "toolkit/core/TokenList.h"
#include "toolkit/core/ValidationQueue.h"
#include "toolkit/events/ToolkitEventType.h"
#include "toolkit/layout/ILayoutData.h"
#include "toolkit/utils/minMax.h"

namespace toolkit::core {

using toolkit::utils::maxOf;
using toolkit::utils::minOf;

using engine::display::DisplayObject;
using engine::events::Event;
using platform::Function;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using toolkit::events::ToolkitEventType;

namespace {

// Made on first use, so it does not depend on the order in which static objects are initialized.
// The reference to the slot lets resetForTesting replace the queue.
platform::Ref<ValidationQueue>& queueSlot() {
    static platform::Ref<ValidationQueue> queue = platform::make<ValidationQueue>();
    return queue;
}

bool isAllFlag(std::string_view flag) {
    return flag.empty() || flag == ToolkitControl::INVALIDATION_FLAG_ALL;
}

// NaN stands for an unset size and never equals itself, so without the second test unsetting an
// unset width would count as a change.
bool sameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

InterfaceRef<ITextRenderer> makeBitmapFontTextRenderer() {
    return platform::make<controls::text::BitmapFontTextRenderer>();
}

InterfaceRef<ITextEditor> makeStageTextTextEditor() {
    return platform::make<controls::text::StageTextTextEditor>();
}

}  // namespace

ToolkitControl::TextRendererFactory ToolkitControl::defaultTextRendererFactory =
    makeBitmapFontTextRenderer;
ToolkitControl::TextEditorFactory ToolkitControl::defaultTextEditorFactory =
    makeStageTextTextEditor;

ValidationQueue* ToolkitControl::VALIDATION_QUEUE() {
    return queueSlot().get();
}

void ToolkitControl::resetForTesting() {
    // The old queue is detached before the slot lets go of it; a raw pointer taken from
    // VALIDATION_QUEUE() earlier must not be used afterwards.
    queueSlot()->detach();
    queueSlot() = platform::make<ValidationQueue>();
    defaultTextRendererFactory = makeBitmapFontTextRenderer;
    defaultTextEditorFactory = makeStageTextTextEditor;
    controls::text::BitmapFontTextRenderer::resetForTesting();
}

ToolkitControl::ToolkitControl()
    : explicitWidth(kNaN),
      explicitHeight(kNaN),
      mNameList(platform::make<TokenList>()),
      mMaxWidth(kInfinity),
      mMaxHeight(kInfinity) {
    // Weak: the layout data may outlive the control, which holds it.
    mLayoutDataListener = Function::weak(this, &ToolkitControl::layoutData_changeHandler);
    addEventListener(Event::ADDED_TO_STAGE,
                     Function::bind(this, &ToolkitControl::initialize_addedToStageHandler));
    addEventListener(Event::FLATTEN,
                     Function::bind(this, &ToolkitControl::toolkitControl_flattenHandler));
}

ToolkitControl::~ToolkitControl() {
    if (mLayoutData) {
        // The layout data may live on, so the listener is taken off it. Removal uses the same
        // stored function that setLayoutData registered.
        mLayoutData->asEventDispatcher()->removeEventListener(Event::CHANGE, mLayoutDataListener);
    }
}

const platform::PropertyTable& ToolkitControl::propertyTable() {
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(&DisplayObject::propertyTable());
        using C = ToolkitControl;
        // `isInitialized` has a getter only, as the control sets it itself when it first reaches
        // the stage.
        t.add<C>("isQuickHitAreaEnabled", &C::isQuickHitAreaEnabled, &C::setIsQuickHitAreaEnabled)
            .add<C>("isEnabled", &C::isEnabled, &C::setIsEnabled)
            .add<C>("isInitialized", &C::isInitialized)
            .add<C>("minTouchWidth", &C::minTouchWidth, &C::setMinTouchWidth)
            .add<C>("minTouchHeight", &C::minTouchHeight, &C::setMinTouchHeight)
            .add<C>("minWidth", &C::minWidth, &C::setMinWidth)
            .add<C>("minHeight", &C::minHeight, &C::setMinHeight)
            .add<C>("maxWidth", &C::maxWidth, &C::setMaxWidth)
            .add<C>("maxHeight", &C::maxHeight, &C::setMaxHeight)
            .add<C>("includeInLayout", &C::includeInLayout, &C::setIncludeInLayout)
            .add<C>("focusPadding", &C::focusPadding, &C::setFocusPadding)
            .add<C>("focusPaddingTop", &C::focusPaddingTop, &C::setFocusPaddingTop)
            .add<C>("focusPaddingRight", &C::focusPaddingRight, &C::setFocusPaddingRight)
            .add<C>("focusPaddingBottom", &C::focusPaddingBottom, &C::setFocusPaddingBottom)
            .add<C>("focusPaddingLeft", &C::focusPaddingLeft, &C::setFocusPaddingLeft);
        return t;
    }();
    return table;
}

const platform::PropertyTable* ToolkitControl::properties() const {
    return &propertyTable();
}

// The joined text is cached in a member because a reference is returned; a later call rewrites the
// text that an earlier reference shows.
const std::string& ToolkitControl::name() const {
    mNameText = mNameList->value();
    return mNameText;
}

void ToolkitControl::setName(std::string value) {
    mNameList->setValue(value);
}

void ToolkitControl::setIsEnabled(bool value) {
    if (mIsEnabled == value) return;
    mIsEnabled = value;
    invalidate(INVALIDATION_FLAG_STATE);
}

// NaN gives up the explicit width, so the next setSizeInternal uses the width passed to it, held
// within the limits. That path only invalidates, and RESIZE waits until setSizeInternal finds a
// changed size.
void ToolkitControl::setWidth(double value) {
    if (sameNumber(value, explicitWidth)) return;
    explicitWidth = value;
    if (std::isnan(value)) {
        actualWidth = 0;
        invalidate(INVALIDATION_FLAG_SIZE);
    } else {
        setSizeInternal(value, actualHeight, true);
    }
}

void ToolkitControl::setHeight(double value) {
    if (sameNumber(value, explicitHeight)) return;
    explicitHeight = value;
    if (std::isnan(value)) {
        actualHeight = 0;
        invalidate(INVALIDATION_FLAG_SIZE);
    } else {
        setSizeInternal(actualWidth, value, true);
    }
}

// Both explicit values are stored before setSizeInternal reads them. After setSize(100, NaN),
// explicitWidth is 100 at once, while actualWidth keeps its old value until setSizeInternal next
// runs.
void ToolkitControl::setSize(double width, double height) {
    explicitWidth = width;
    if (std::isnan(width)) actualWidth = 0;
    explicitHeight = height;
    if (std::isnan(height)) actualHeight = 0;
    if (std::isnan(width) || std::isnan(height)) {
        invalidate(INVALIDATION_FLAG_SIZE);
    } else {
        setSizeInternal(width, height, true);
    }
}

void ToolkitControl::setMinTouchWidth(double value) {
    setAndInvalidate(mMinTouchWidth, value, INVALIDATION_FLAG_SIZE);
}

void ToolkitControl::setMinTouchHeight(double value) {
    setAndInvalidate(mMinTouchHeight, value, INVALIDATION_FLAG_SIZE);
}

namespace {

// NaN never equals the field, so it always gets past the first test and reaches the throw. The
// field is written only after that, so a refused value leaves the old limit in place.
void setLimit(ToolkitControl& control, double& field, double value, const char* nanMessage) {
    if (field == value) return;
    if (std::isnan(value)) throw platform::ArgumentError(nanMessage);
    field = value;
    control.invalidate(ToolkitControl::INVALIDATION_FLAG_SIZE);
}

}  // namespace

void ToolkitControl::setMinWidth(double value) {
    setLimit(*this, mMinWidth, value, "minWidth cannot be NaN");
}

void ToolkitControl::setMinHeight(double value) {
    setLimit(*this, mMinHeight, value, "minHeight cannot be NaN");
}

void ToolkitControl::setMaxWidth(double value) {
    setLimit(*this, mMaxWidth, value, "maxWidth cannot be NaN");
}

void ToolkitControl::setMaxHeight(double value) {
    setLimit(*this, mMaxHeight, value, "maxHeight cannot be NaN");
}

void ToolkitControl::setIncludeInLayout(bool value) {
    if (mIncludeInLayout == value) return;
    mIncludeInLayout = value;
    // Being in the layout concerns whoever arranges this control, so the change is announced as an
    // event and the control itself is not invalidated.
    dispatchEventWith(ToolkitEventType::LAYOUT_DATA_CHANGE);
}

void ToolkitControl::setLayoutData(InterfaceRef<layout::ILayoutData> value) {
    if (mLayoutData == value) return;
    const Function& listener = mLayoutDataListener;
    // The old data must lose the listener before the reference is replaced, or its later changes
    // would still be reported as changes of this control.
    if (mLayoutData) mLayoutData->asEventDispatcher()->removeEventListener(Event::CHANGE, listener);
    mLayoutData = std::move(value);
    if (mLayoutData) mLayoutData->asEventDispatcher()->addEventListener(Event::CHANGE, listener);
    dispatchEventWith(ToolkitEventType::LAYOUT_DATA_CHANGE);
}

void ToolkitControl::layoutData_changeHandler(Event*) {
    dispatchEventWith(ToolkitEventType::LAYOUT_DATA_CHANGE);
}

// Tests the object's real class, because the focus hooks exist in this base class even for
// controls that cannot take focus.
void ToolkitControl::requireFocusDisplayObject(const char* message) const {
    if (!dynamic_cast<const IFocusDisplayObject*>(this)) {
        throw platform::IllegalOperationError(message, 0);
    }
}

void ToolkitControl::setFocusManager(InterfaceRef<IFocusManager> value) {
    requireFocusDisplayObject(
        "Cannot pass a focus manager to a component that does not implement "
        "toolkit.core.IFocusDisplayObject");
    if (mFocusManager == value) return;
    mFocusManager = std::move(value);
    // The functions are bound afresh on each call, so the removal below relies on two bindings of
    // the same object and method comparing equal.
    const Function focusIn = Function::bind(this, &ToolkitControl::focusInHandler);
    const Function focusOut = Function::bind(this, &ToolkitControl::focusOutHandler);
    if (mFocusManager) {
        addEventListener(ToolkitEventType::FOCUS_IN, focusIn);
        addEventListener(ToolkitEventType::FOCUS_OUT, focusOut);
    } else {
        removeEventListener(ToolkitEventType::FOCUS_IN, focusIn);
        removeEventListener(ToolkitEventType::FOCUS_OUT, focusOut);
    }
}

void ToolkitControl::setIsFocusEnabled(bool value) {
    requireFocusDisplayObject(
        "Cannot enable focus on a component that does not implement "
        "toolkit.core.IFocusDisplayObject");
    mIsFocusEnabled = value;
}

void ToolkitControl::setNextTabFocus(InterfaceRef<IFocusDisplayObject> value) {
    requireFocusDisplayObject(
        "Cannot set next tab focus on a component that does not implement "
        "toolkit.core.IFocusDisplayObject");
    mNextTabFocus = std::move(value);
}

void ToolkitControl::setPreviousTabFocus(InterfaceRef<IFocusDisplayObject> value) {
    requireFocusDisplayObject(
        "Cannot set previous tab focus on a component that does not implement "
        "toolkit.core.IFocusDisplayObject");
    mPreviousTabFocus = std::move(value);
}

void ToolkitControl::setFocusIndicatorSkin(DisplayObject* value) {
    requireFocusDisplayObject(
        "Cannot set focus indicator skin on a component that does not implement "
        "toolkit.core.IFocusDisplayObject");
    if (mFocusIndicatorSkin.get() == value) return;
    if (mFocusIndicatorSkin && mFocusIndicatorSkin->parent()) {
        mFocusIndicatorSkin->removeFromParent(false);
    }
    mFocusIndicatorSkin = value;
    // refreshFocusIndicator puts the skin above the other children, where a touchable skin could
    // take touches meant for them.
    if (mFocusIndicatorSkin) mFocusIndicatorSkin->setTouchable(false);
    // The manager holds its focus as an interface pointer, so this control is cast to the same
    // interface before comparing. Without focus the skin is not on show, and no redraw is asked
    // for.
    if (mFocusManager && mFocusManager->focus() == dynamic_cast<IFocusDisplayObject*>(this)) {
        invalidate(INVALIDATION_FLAG_STYLES);
    }
}

void ToolkitControl::setFocusPadding(double value) {
    setFocusPaddingTop(value);
    setFocusPaddingRight(value);
    setFocusPaddingBottom(value);
    setFocusPaddingLeft(value);
}

void ToolkitControl::setFocusPaddingTop(double value) {
    setAndInvalidate(mFocusPaddingTop, value, INVALIDATION_FLAG_FOCUS);
}

void ToolkitControl::setFocusPaddingRight(double value) {
    setAndInvalidate(mFocusPaddingRight, value, INVALIDATION_FLAG_FOCUS);
}

void ToolkitControl::setFocusPaddingBottom(double value) {
    setAndInvalidate(mFocusPaddingBottom, value, INVALIDATION_FLAG_FOCUS);
}

void ToolkitControl::setFocusPaddingLeft(double value) {
    setAndInvalidate(mFocusPaddingLeft, value, INVALIDATION_FLAG_FOCUS);
}

// Needs both focus and a skin; otherwise the request is dropped, not remembered for later.
void ToolkitControl::showFocus() {
    if (!mHasFocus || !mFocusIndicatorSkin) return;
    mShowFocus = true;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

void ToolkitControl::hideFocus() {
    if (!mHasFocus || !mFocusIndicatorSkin) return;
    mShowFocus = false;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

// Gaining focus does not show the indicator by itself: mShowFocus is set only by showFocus, and
// cleared again when focus is lost.
void ToolkitControl::focusInHandler(Event*) {
    mHasFocus = true;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

void ToolkitControl::focusOutHandler(Event*) {
    mHasFocus = false;
    mShowFocus = false;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

// Brings the skin in line with the focus flags, then places it, even while it is hidden. With a
// width of 100 and paddings of 5 left and right, it gets x 5 and width 90; paddings of -2 give x
// -2 and width 104, so it surrounds the control.
void ToolkitControl::refreshFocusIndicator() {
    if (!mFocusIndicatorSkin) return;
    DisplayObject* skin = mFocusIndicatorSkin.get();
    if (mHasFocus && mShowFocus) {
        if (skin->parent() == this) {
            // The skin is already counted among the children, so the last index is numChildren() -
            // 1; moving it there lifts it above children added since.
            setChildIndex(skin, numChildren() - 1);
        } else {
            addChild(skin);
        }
    } else if (skin->parent()) {
        skin->removeFromParent(false);
    }
    skin->setX(mFocusPaddingLeft);
    skin->setY(mFocusPaddingTop);
    skin->setWidth(actualWidth - mFocusPaddingLeft - mFocusPaddingRight);
    skin->setHeight(actualHeight - mFocusPaddingTop - mFocusPaddingBottom);
}

// An unchanged value costs no redraw, but NaN never compares equal and so invalidates each time.
void ToolkitControl::setAndInvalidate(double& field, double value, const char* flag) {
    if (field == value) return;
    field = value;
    invalidate(flag);
}

void ToolkitControl::addFlag(std::vector<std::string>& flags, std::string_view flag) {
    if (std::find(flags.begin(), flags.end(), flag) == flags.end()) flags.emplace_back(flag);
}

// Records a flag and queues the control at most once per round. Off the stage or before
// initialization the flag is only kept, and initialize_addedToStageHandler queues the control
// later. While draw() runs, flags go to the delayed list, because finishValidation clears the main
// one.
void ToolkitControl::invalidate(std::string_view flag) {
    // Both states must be read before the flag is added, or the control would always look as if it
    // were queued already.
    const bool wasInvalid = isInvalid();
    const bool hadDelayedFlags = mIsValidating && !mDelayedInvalidationFlags.empty();
    if (isAllFlag(flag)) {
        if (mIsValidating) {
            addFlag(mDelayedInvalidationFlags, INVALIDATION_FLAG_ALL);
        } else {
            mIsAllInvalid = true;
        }
    } else {
        addFlag(mIsValidating ? mDelayedInvalidationFlags : mInvalidationFlags, flag);
    }
    if (!stage() || !mIsInitialized) return;
    if (mIsValidating) {
        // An earlier flag in this same drawing has already queued the control.
        if (hadDelayedFlags) return;
        ++mInvalidateCount;
        // Counts the rounds in which drawing invalidated the control again; the second argument
        // turns true from the tenth such round since the last reset.
        VALIDATION_QUEUE()->addControl(this, mInvalidateCount > 9);
        return;
    }
    if (wasInvalid) return;
    mInvalidateCount = 0;
    VALIDATION_QUEUE()->addControl(this, false);
}

// An empty flag asks whether anything at all is out of date. Flags delayed during a drawing are
// not counted until finishValidation has moved them over.
bool ToolkitControl::isInvalid(std::string_view flag) const {
    if (mIsAllInvalid) return true;
    if (!flag.empty()) {
        return std::find(mInvalidationFlags.begin(), mInvalidationFlags.end(), flag) !=
               mInvalidationFlags.end();
    }
    return !mInvalidationFlags.empty();
}

void ToolkitControl::validate() {
    if (!stage() || !mIsInitialized || !isInvalid()) return;
    if (mIsValidating) {
        // A nested call while draw() is running must not start a second drawing, so the control
        // goes back to the queue instead.
        VALIDATION_QUEUE()->addControl(this, true);
        return;
    }
    // Keeps the control alive if draw() drops its last outside reference. Declared before
    // validationEnd, it is released after it, so finishValidation still has a living object.
    const platform::Ref<ToolkitControl> self(this);
    mIsValidating = true;
    // Runs on the way out of `draw()`, thrown out or not: a failed drawing must not leave the
    // control marked as validating, or it would never draw again.
    struct ValidationEnd {
        ToolkitControl& control;
        ~ValidationEnd() { control.finishValidation(); }
    } validationEnd{*this};
    draw();
}

// The old flags stay readable throughout draw() and are dropped only here. Those delayed during
// the drawing then become current: if draw() handled SIZE and raised STATE, only STATE is left for
// the next round.
void ToolkitControl::finishValidation() {
    mInvalidationFlags.clear();
    mIsAllInvalid = false;
    for (const std::string& flag : mDelayedInvalidationFlags) {
        if (flag == INVALIDATION_FLAG_ALL) {
            mIsAllInvalid = true;
        } else {
            addFlag(mInvalidationFlags, flag);
        }
    }
    mDelayedInvalidationFlags.clear();
    mIsValidating = false;
}

// Resolves each side separately. With limits of 50 and 200, a measured 30 becomes 50 and 300
// becomes 200, while an explicit 300 stays 300 because limits do not apply to it. If the minimum
// exceeds the maximum, the maximum wins. Returns whether either side changed.
bool ToolkitControl::setSizeInternal(double width, double height, bool canInvalidate) {
    width = std::isnan(explicitWidth) ? minOf(mMaxWidth, maxOf(mMinWidth, width)) : explicitWidth;
    height =
        std::isnan(explicitHeight) ? minOf(mMaxHeight, maxOf(mMinHeight, height)) : explicitHeight;
    // Both sides are checked before either is stored, so a throw leaves the actual size and hit
    // area as they were.
    if (std::isnan(width)) throw platform::ArgumentError(ILLEGAL_WIDTH_ERROR);
    if (std::isnan(height)) throw platform::ArgumentError(ILLEGAL_HEIGHT_ERROR);
    bool resized = false;
    if (actualWidth != width) {
        actualWidth = width;
        mHitArea.width = maxOf(width, mMinTouchWidth);
        // Centres an enlarged hit area on the control: a width of 20 with a minimum touch width of
        // 44 gives x -12, so 12 units stick out on each side.
        mHitArea.x = (actualWidth - mHitArea.width) / 2;
        // An infinite width makes the subtraction infinity minus infinity, which is NaN.
        if (std::isnan(mHitArea.x)) mHitArea.x = 0;
        resized = true;
    }
    if (actualHeight != height) {
        actualHeight = height;
        mHitArea.height = maxOf(height, mMinTouchHeight);
        mHitArea.y = (actualHeight - mHitArea.height) / 2;
        if (std::isnan(mHitArea.y)) mHitArea.y = 0;
        resized = true;
    }
    if (resized) {
        // With false, the call itself asks for no further drawing, which suits a caller inside
        // draw(); RESIZE is dispatched either way, once for both sides and after both are stored.
        if (canInvalidate) invalidate(INVALIDATION_FLAG_SIZE);
        dispatchEventWith(ToolkitEventType::RESIZE);
    }
    return resized;
}

// Uses the control's own size and ignores its children. In another space it boxes the four
// transformed corners: a quarter turn mapping (x, y) to (-y, x) turns 100 by 50 into x -50, y 0,
// width 50 and height 100.
Rectangle ToolkitControl::getBounds(const DisplayObject* targetSpace, Rectangle* resultRect) const {
    Rectangle result;
    if (targetSpace == this) {
        result = Rectangle(0, 0, actualWidth, actualHeight);
    } else {
        const Matrix matrix = getTransformationMatrix(targetSpace);
        double minX = std::numeric_limits<double>::max();
        // The negated maximum is needed because min() of a double is the smallest positive normal
        // value, not the lowest one.
        double maxX = -std::numeric_limits<double>::max();
        double minY = minX;
        double maxY = maxX;
        const double corners[4][2] = {
            {0, 0}, {0, actualHeight}, {actualWidth, 0}, {actualWidth, actualHeight}};
        for (const auto& corner : corners) {
            const Point p =
                engine::utils::MatrixUtil::transformCoords(matrix, corner[0], corner[1]);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        result = Rectangle(minX, minY, maxX - minX, maxY - minY);
    }
    if (resultRect) *resultRect = result;
    return result;
}

// In quick mode one rectangle decides and children are never asked, so a hit returns the control
// itself. Visibility and touchability count only for touches, but the clip rectangle applies to
// both kinds of test.
DisplayObject* ToolkitControl::hitTest(const Point& localPoint, bool forTouch) {
    if (!mIsQuickHitAreaEnabled) return Sprite::hitTest(localPoint, forTouch);
    if (forTouch && (!visible() || !touchable())) return nullptr;
    if (const Rectangle* clip = clipRect(); clip && !clip->containsPoint(localPoint)) {
        return nullptr;
    }
    return mHitArea.containsPoint(localPoint) ? this : nullptr;
}

void ToolkitControl::toolkitControl_flattenHandler(Event*) {
    // validate() would return silently in this state and leave stale content to be flattened, so
    // the case is refused aloud.
    if (!stage() || !mIsInitialized) {
        throw platform::IllegalOperationError(
            "Cannot flatten this component until it is initialized and has access to the stage.");
    }
    validate();
}

void ToolkitControl::initialize_addedToStageHandler(Event* event) {
    // An event aimed at another object is ignored, while a null event is treated as meant for this
    // control.
    if (event && event->target() != this) return;
    if (!mIsInitialized) {
        initialize();
        // mIsInitialized is still false, so this call only records the flag. It is set before
        // INITIALIZE goes out, so listeners find the control initialized, and the queueing happens
        // once, below.
        invalidate(INVALIDATION_FLAG_ALL);
        mIsInitialized = true;
        dispatchEventWith(ToolkitEventType::INITIALIZE);
    }
    // Also serves a control that returns to the stage with flags gathered while it was away.
    if (isInvalid()) {
        mInvalidateCount = 0;
        VALIDATION_QUEUE()->addControl(this, false);
    }
}

}  // namespace toolkit::core
