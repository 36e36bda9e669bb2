#include "toolkit/controls/Scroller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/display/DisplayObject.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "toolkit/controls/SimpleScrollBar.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/core/TokenList.h"
#include "toolkit/events/ToolkitEventType.h"
#include "toolkit/utils/math/clamp.h"
#include "toolkit/utils/math/roundToNearest.h"

namespace toolkit::controls {

using engine::display::DisplayObject;
using engine::events::Event;
using platform::Function;
using platform::Ref;
using toolkit::controls::supportClasses::IViewPort;
using toolkit::core::InterfaceRef;
using toolkit::core::PropertyProxy;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

// Truncation toward zero; NaN and the infinities give 0.
int32_t toInt(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int32_t>(std::trunc(value));
}

DisplayObject* displayOf(IScrollBar* bar) {
    return bar ? bar->asDisplayObject() : nullptr;
}

}  // namespace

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

Scroller::Scroller()
    : explicitHorizontalScrollStep(kNaN),
      explicitVerticalScrollStep(kNaN),
      originalBackgroundWidth(kNaN),
      originalBackgroundHeight(kNaN),
      mTopViewPortOffset(kNaN),
      mRightViewPortOffset(kNaN),
      mBottomViewPortOffset(kNaN),
      mLeftViewPortOffset(kNaN),
      mHorizontalScrollBarFactory(&Scroller::defaultHorizontalScrollBarFactory),
      mVerticalScrollBarFactory(&Scroller::defaultVerticalScrollBarFactory) {
    // Weak: the view port and the bags are held by the scroller.
    mViewPortResizeListener = Function::weak(this, &Scroller::viewPort_resizeHandler);
    mChildPropertiesListener = Function::weak(this, &Scroller::childProperties_onChange);
    mScrollerPropertiesListener = Function::weak(this, &Scroller::scrollerProperties_onChange);
}

Scroller::~Scroller() = default;

const platform::PropertyTable& Scroller::propertyTable() {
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
                    &C::setSnapScrollPositionsToPixels);
        return t;
    }();
    return table;
}

const platform::PropertyTable* Scroller::properties() const {
    return &propertyTable();
}

// Properties

void Scroller::setViewPort(InterfaceRef<IViewPort> value) {
    if (mViewPort == value) return;
    if (mViewPort) {
        mViewPort->asEventDispatcher()->removeEventListener(events::ToolkitEventType::RESIZE,
                                                            mViewPortResizeListener);
        removeChild(mViewPort->asDisplayObject());
    }
    mViewPort = std::move(value);
    if (mViewPort) {
        mViewPort->asEventDispatcher()->addEventListener(events::ToolkitEventType::RESIZE,
                                                         mViewPortResizeListener);
        addChildAt(mViewPort->asDisplayObject(), 0);
    }
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Scroller::setSnapToPages(bool value) {
    if (mSnapToPages == value) return;
    mSnapToPages = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setHorizontalScrollBarFactory(ScrollBarFactory value) {
    mHorizontalScrollBarFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setVerticalScrollBarFactory(ScrollBarFactory value) {
    mVerticalScrollBarFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setCustomHorizontalScrollBarName(std::string value) {
    if (mCustomHorizontalScrollBarName == value) return;
    mCustomHorizontalScrollBarName = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setCustomVerticalScrollBarName(std::string value) {
    if (mCustomVerticalScrollBarName == value) return;
    mCustomVerticalScrollBarName = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

PropertyProxy* Scroller::horizontalScrollBarProperties() const {
    if (!mHorizontalScrollBarProperties) {
        mHorizontalScrollBarProperties = platform::make<PropertyProxy>(mChildPropertiesListener);
    }
    return mHorizontalScrollBarProperties.get();
}

PropertyProxy* Scroller::verticalScrollBarProperties() const {
    if (!mVerticalScrollBarProperties) {
        mVerticalScrollBarProperties = platform::make<PropertyProxy>(mChildPropertiesListener);
    }
    return mVerticalScrollBarProperties.get();
}

void Scroller::setBarProperties(Ref<PropertyProxy>& bag, const platform::Value& value) {
    Ref<PropertyProxy> next(value.as<PropertyProxy>());
    if (next && next == bag) return;
    if (!next) next = PropertyProxy::fromObject(value);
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

void Scroller::setHorizontalScrollStep(double value) {
    if (explicitHorizontalScrollStep == value) return;
    if (std::isnan(value)) throw platform::ArgumentError("horizontalScrollStep cannot be NaN.");
    explicitHorizontalScrollStep = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setVerticalScrollStep(double value) {
    if (explicitVerticalScrollStep == value) return;
    if (std::isnan(value)) throw platform::ArgumentError("verticalScrollStep cannot be NaN.");
    explicitVerticalScrollStep = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setHorizontalScrollPosition(double value) {
    if (mSnapScrollPositionsToPixels) value = roundHalfUp(value);
    if (mHorizontalScrollPosition == value) return;
    if (std::isnan(value)) {
        throw platform::ArgumentError("horizontalScrollPosition cannot be NaN.");
    }
    mHorizontalScrollPosition = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setVerticalScrollPosition(double value) {
    if (mSnapScrollPositionsToPixels) value = roundHalfUp(value);
    if (mVerticalScrollPosition == value) return;
    if (std::isnan(value)) throw platform::ArgumentError("verticalScrollPosition cannot be NaN.");
    mVerticalScrollPosition = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

int32_t Scroller::horizontalPageIndex() const {
    return pendingHorizontalPageIndex >= 0 ? pendingHorizontalPageIndex : mHorizontalPageIndex;
}

int32_t Scroller::verticalPageIndex() const {
    return pendingVerticalPageIndex >= 0 ? pendingVerticalPageIndex : mVerticalPageIndex;
}

void Scroller::setHorizontalScrollPolicy(std::string value) {
    if (mHorizontalScrollPolicy == value) return;
    mHorizontalScrollPolicy = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setVerticalScrollPolicy(std::string value) {
    if (mVerticalScrollPolicy == value) return;
    mVerticalScrollPolicy = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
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
    if (mBackgroundSkin && mBackgroundSkin != mBackgroundDisabledSkin) {
        removeChild(mBackgroundSkin.get());
    }
    mBackgroundSkin = Ref<DisplayObject>(value);
    if (value && value->parent() != this) {
        value->setVisible(false);
        addChild(value);
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setBackgroundDisabledSkin(DisplayObject* value) {
    if (mBackgroundDisabledSkin.get() == value) return;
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
    if (value) {
        setHorizontalScrollPosition(roundHalfUp(mHorizontalScrollPosition));
        setVerticalScrollPosition(roundHalfUp(mVerticalScrollPosition));
    }
}

PropertyProxy* Scroller::scrollerProperties() const {
    if (!mScrollerProperties) {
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
    if (!propertyTable().find(name) && !properties()->find(name)) return;
    platform::Value value = bag.getProperty(name);
    if (value.isUndefined()) value = platform::Value(nullptr);
    platform::setProperty(*this, name, value);
}

void Scroller::scrollerProperties_onChange(PropertyProxy* proxy, std::string name) {
    if (proxy) applyToSelf(*proxy, name);
}

void Scroller::childProperties_onChange(PropertyProxy*, std::string) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::viewPort_resizeHandler(Event*) {
    if (ignoreViewPortResizing || !mViewPort) return;
    if (mViewPort->asDisplayObject()->width() == mLastViewPortWidth &&
        mViewPort->asDisplayObject()->height() == mLastViewPortHeight) {
        return;
    }
    mLastViewPortWidth = mViewPort->asDisplayObject()->width();
    mLastViewPortHeight = mViewPort->asDisplayObject()->height();
    if (mIsDrawing) {
        mHasViewPortBoundsChanged = true;
    } else {
        invalidate(INVALIDATION_FLAG_SIZE);
    }
}

DisplayObject* Scroller::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    const platform::geom::Point point = localPoint;
    if (DisplayObject* hit = ToolkitControl::hitTest(localPoint, forTouch)) return hit;
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // The control's own rectangle (at least the minimum touch size, centred).
    const double width = std::max(actualWidth, minTouchWidth());
    const double height = std::max(actualHeight, minTouchHeight());
    const double x = (actualWidth - width) / 2;
    const double y = (actualHeight - height) / 2;
    if (point.x >= x && point.x < x + width && point.y >= y && point.y < y + height) return this;
    return nullptr;
}

// Validation

void Scroller::draw() {
    mIsDrawing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{mIsDrawing};

    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool scrollInvalid = isInvalid(INVALIDATION_FLAG_SCROLL);
    const bool clippingInvalid = isInvalid(INVALIDATION_FLAG_CLIPPING);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool scrollBarInvalid = isInvalid(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);

    if (scrollBarInvalid) createScrollBars();
    if (sizeInvalid || stylesInvalid || stateInvalid) refreshBackgroundSkin();
    if (scrollBarInvalid || stylesInvalid) refreshScrollBarStyles();
    if (scrollBarInvalid || stateInvalid) refreshEnabled();
    if (horizontalScrollBar) horizontalScrollBar->validate();
    if (verticalScrollBar) verticalScrollBar->validate();

    // Without a view port there is nothing to measure or place.
    if (!mViewPort) return;

    int32_t passes = 0;
    do {
        mHasViewPortBoundsChanged = false;
        if (scrollInvalid || sizeInvalid || stylesInvalid || scrollBarInvalid) {
            calculateViewPortOffsets(true, false);
            refreshViewPortBoundsWithoutFixedScrollBars();
            calculateViewPortOffsets(false, false);
        }
        sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
        calculateViewPortOffsets(false, true);
        if (scrollInvalid || sizeInvalid || stylesInvalid || scrollBarInvalid) {
            refreshViewPortBoundsWithFixedScrollBars();
        }
        ++passes;
    } while (mHasViewPortBoundsChanged && passes < 10);
    mLastViewPortWidth = mViewPort->asDisplayObject()->width();
    mLastViewPortHeight = mViewPort->asDisplayObject()->height();

    showOrHideScrollBars();
    const bool layoutInvalid = scrollInvalid || sizeInvalid || stylesInvalid || scrollBarInvalid;
    if (layoutInvalid) {
        layoutChildren();
        refreshScrollValues(scrollInvalid);
        refreshScrollBarValues();
    }
    if (layoutInvalid || clippingInvalid) refreshClipRect();
}

void Scroller::removeScrollBar(InterfaceRef<IScrollBar>& bar) {
    if (!bar) return;
    removeChild(bar->asDisplayObject(), true);
    bar = nullptr;
}

InterfaceRef<IScrollBar> Scroller::makeScrollBar(const ScrollBarFactory& factory,
                                                 const std::string& name) {
    InterfaceRef<IScrollBar> bar = factory();
    if (!bar) return bar;
    bar->nameList()->add(name);
    addChild(bar->asDisplayObject());
    return bar;
}

void Scroller::createScrollBars() {
    removeScrollBar(horizontalScrollBar);
    removeScrollBar(verticalScrollBar);
    if (mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_NONE) return;
    if (mHorizontalScrollPolicy != SCROLL_POLICY_OFF && mHorizontalScrollBarFactory) {
        horizontalScrollBar =
            makeScrollBar(mHorizontalScrollBarFactory, mCustomHorizontalScrollBarName.empty()
                                                           ? horizontalScrollBarName
                                                           : mCustomHorizontalScrollBarName);
    }
    if (mVerticalScrollPolicy != SCROLL_POLICY_OFF && mVerticalScrollBarFactory) {
        verticalScrollBar =
            makeScrollBar(mVerticalScrollBarFactory, mCustomVerticalScrollBarName.empty()
                                                         ? verticalScrollBarName
                                                         : mCustomVerticalScrollBarName);
    }
}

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
    if (std::isnan(originalBackgroundWidth))
        originalBackgroundWidth = currentBackgroundSkin->width();
    if (std::isnan(originalBackgroundHeight)) {
        originalBackgroundHeight = currentBackgroundSkin->height();
    }
}

void Scroller::applyScrollBarStyles(IScrollBar* bar, PropertyProxy* bag) {
    if (!bar) return;
    auto* object = dynamic_cast<platform::Object*>(bar);
    const platform::PropertyTable* table = object ? object->properties() : nullptr;
    if (bag && table) {
        for (int32_t i = bag->nextNameIndex(0); i != 0; i = bag->nextNameIndex(i)) {
            const std::string name = bag->nextName(i);
            if (!table->find(name)) continue;
            platform::Value value = bag->nextValue(i);
            if (value.isUndefined()) value = platform::Value(nullptr);
            platform::setProperty(*object, name, value);
        }
    }
    DisplayObject* display = bar->asDisplayObject();
    display->setAlpha(mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FLOAT ? 0 : 1);
    display->setTouchable(mInteractionMode == INTERACTION_MODE_MOUSE);
}

void Scroller::refreshScrollBarStyles() {
    applyScrollBarStyles(horizontalScrollBar.get(), mHorizontalScrollBarProperties.get());
    applyScrollBarStyles(verticalScrollBar.get(), mVerticalScrollBarProperties.get());
}

void Scroller::refreshEnabled() {
    if (mViewPort) mViewPort->setIsEnabled(isEnabled());
    if (horizontalScrollBar) horizontalScrollBar->setIsEnabled(isEnabled());
    if (verticalScrollBar) verticalScrollBar->setIsEnabled(isEnabled());
}

void Scroller::calculateViewPortOffsets(bool forceScrollBars, bool useActualBounds) {
    mTopViewPortOffset = mPaddingTop;
    mRightViewPortOffset = mPaddingRight;
    mBottomViewPortOffset = mPaddingBottom;
    mLeftViewPortOffset = mPaddingLeft;
    if (mScrollBarDisplayMode != SCROLL_BAR_DISPLAY_MODE_FIXED) return;
    DisplayObject* viewPort = mViewPort ? mViewPort->asDisplayObject() : nullptr;
    if (horizontalScrollBar && viewPort) {
        const double available = useActualBounds ? actualWidth : explicitWidth;
        mHasHorizontalScrollBar =
            forceScrollBars || mHorizontalScrollPolicy == SCROLL_POLICY_ON ||
            (mHorizontalScrollPolicy != SCROLL_POLICY_OFF &&
             (available < viewPort->width() || viewPort->width() > maxWidth()));
        if (mHasHorizontalScrollBar) {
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
    mViewPort->setVisibleWidth(explicitWidth - horizontal);
    mViewPort->setVisibleHeight(explicitHeight - vertical);
    mViewPort->setMinVisibleWidth(std::max(0.0, minWidth() - horizontal));
    mViewPort->setMaxVisibleWidth(maxWidth() - horizontal);
    mViewPort->setMinVisibleHeight(std::max(0.0, minHeight() - vertical));
    mViewPort->setMaxVisibleHeight(maxHeight() - vertical);
    mViewPort->setHorizontalScrollPosition(mHorizontalScrollPosition);
    mViewPort->setVerticalScrollPosition(mVerticalScrollPosition);
    const bool oldIgnore = ignoreViewPortResizing;
    if (mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FIXED) ignoreViewPortResizing = true;
    mViewPort->validate();
    ignoreViewPortResizing = oldIgnore;
}

bool Scroller::autoSizeIfNeeded() {
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    DisplayObject* viewPort = mViewPort->asDisplayObject();
    double newWidth = explicitWidth;
    double newHeight = explicitHeight;
    if (needsWidth) {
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

void Scroller::refreshViewPortBoundsWithFixedScrollBars() {
    mViewPort->setVisibleWidth(actualWidth - (mLeftViewPortOffset + mRightViewPortOffset));
    mViewPort->setVisibleHeight(actualHeight - (mTopViewPortOffset + mBottomViewPortOffset));
    mViewPort->validate();
}

void Scroller::showOrHideScrollBars() {
    const bool fixed = mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FIXED;
    if (DisplayObject* bar = displayOf(horizontalScrollBar.get())) {
        bar->setVisible(!fixed || mHasHorizontalScrollBar);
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
    if (horizontalScrollBar) horizontalScrollBar->validate();
    if (verticalScrollBar) verticalScrollBar->validate();
    const double visibleWidth = mViewPort->visibleWidth();
    const double visibleHeight = mViewPort->visibleHeight();
    if (mTouchBlocker) {
        mTouchBlocker->setX(mLeftViewPortOffset);
        mTouchBlocker->setY(mTopViewPortOffset);
        mTouchBlocker->setWidth(visibleWidth);
        mTouchBlocker->setHeight(visibleHeight);
    }
    DisplayObject* viewPort = mViewPort->asDisplayObject();
    viewPort->setX(mLeftViewPortOffset - mHorizontalScrollPosition);
    viewPort->setY(mTopViewPortOffset - mVerticalScrollPosition);
    const bool fixed = mScrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FIXED;
    DisplayObject* horizontal = displayOf(horizontalScrollBar.get());
    DisplayObject* vertical = displayOf(verticalScrollBar.get());
    if (horizontal) {
        horizontal->setX(mLeftViewPortOffset);
        horizontal->setY(mTopViewPortOffset + visibleHeight - (fixed ? 0 : horizontal->height()));
        horizontal->setWidth(visibleWidth -
                             (mHasVerticalScrollBar && vertical ? vertical->width() : 0));
    }
    if (vertical) {
        vertical->setX(mLeftViewPortOffset + visibleWidth - (fixed ? 0 : vertical->width()));
        vertical->setY(mTopViewPortOffset);
        vertical->setHeight(visibleHeight -
                            (mHasHorizontalScrollBar && horizontal ? horizontal->height() : 0));
    }
}

void Scroller::refreshScrollValues(bool isScrollInvalid) {
    actualHorizontalScrollStep = !std::isnan(explicitHorizontalScrollStep)
                                     ? explicitHorizontalScrollStep
                                     : (mViewPort ? mViewPort->horizontalScrollStep() : 1);
    actualVerticalScrollStep = !std::isnan(explicitVerticalScrollStep)
                                   ? explicitVerticalScrollStep
                                   : (mViewPort ? mViewPort->verticalScrollStep() : 1);
    const double oldMaxHorizontal = mMaxHorizontalScrollPosition;
    const double oldMaxVertical = mMaxVerticalScrollPosition;
    const double visibleWidth = actualWidth - mLeftViewPortOffset - mRightViewPortOffset;
    const double visibleHeight = actualHeight - mTopViewPortOffset - mBottomViewPortOffset;
    if (mViewPort) {
        DisplayObject* viewPort = mViewPort->asDisplayObject();
        mMaxHorizontalScrollPosition = std::max(0.0, viewPort->width() - visibleWidth);
        mMaxVerticalScrollPosition = std::max(0.0, viewPort->height() - visibleHeight);
        if (mSnapScrollPositionsToPixels) {
            mMaxHorizontalScrollPosition = roundHalfUp(mMaxHorizontalScrollPosition);
            mMaxVerticalScrollPosition = roundHalfUp(mMaxVerticalScrollPosition);
        }
    } else {
        mMaxHorizontalScrollPosition = 0;
        mMaxVerticalScrollPosition = 0;
    }
    if (mSnapToPages) {
        mHorizontalPageCount = toInt(std::ceil(mMaxHorizontalScrollPosition / visibleWidth)) + 1;
        mVerticalPageCount = toInt(std::ceil(mMaxVerticalScrollPosition / visibleHeight)) + 1;
    } else {
        mHorizontalPageCount = 1;
        mVerticalPageCount = 1;
    }
    const bool maximumsChanged = oldMaxHorizontal != mMaxHorizontalScrollPosition ||
                                 oldMaxVertical != mMaxVerticalScrollPosition;
    if (maximumsChanged && touchPointID < 0) {
        if (mSnapToPages) {
            mHorizontalScrollPosition =
                std::max(0.0, utils::math::roundToNearest(mHorizontalScrollPosition, visibleWidth));
        }
        setHorizontalScrollPosition(
            utils::math::clamp(mHorizontalScrollPosition, 0, mMaxHorizontalScrollPosition));
        if (mSnapToPages) {
            mVerticalScrollPosition =
                std::max(0.0, utils::math::roundToNearest(mVerticalScrollPosition, visibleHeight));
        }
        setVerticalScrollPosition(
            utils::math::clamp(mVerticalScrollPosition, 0, mMaxVerticalScrollPosition));
    }
    if (mSnapToPages) {
        if (isScrollInvalid && touchPointID < 0 && pendingHorizontalPageIndex < 0) {
            mHorizontalPageIndex =
                mHorizontalScrollPosition == mMaxHorizontalScrollPosition
                    ? mHorizontalPageCount - 1
                    : std::max(0, toInt(std::floor(mHorizontalScrollPosition / visibleWidth)));
        }
        if (isScrollInvalid && touchPointID < 0 && pendingVerticalPageIndex < 0) {
            mVerticalPageIndex =
                mVerticalScrollPosition == mMaxVerticalScrollPosition
                    ? mVerticalPageCount - 1
                    : std::max(0, toInt(std::floor(mVerticalScrollPosition / visibleHeight)));
        }
    } else {
        mHorizontalPageIndex = 0;
        mVerticalPageIndex = 0;
    }
    if (maximumsChanged || isScrollInvalid) dispatchEventWith(Event::SCROLL);
}

void Scroller::refreshScrollBarValues() {
    DisplayObject* viewPort = mViewPort->asDisplayObject();
    // An empty view port has no pages to show: a page of 0 rather than 0 / 0.
    auto pageOf = [](double maximum, double visible, double content) {
        return content == 0 ? 0.0 : maximum * visible / content;
    };
    if (horizontalScrollBar) {
        horizontalScrollBar->setMinimum(0);
        horizontalScrollBar->setMaximum(mMaxHorizontalScrollPosition);
        horizontalScrollBar->setValue(mHorizontalScrollPosition);
        horizontalScrollBar->setPage(
            pageOf(mMaxHorizontalScrollPosition, mViewPort->visibleWidth(), viewPort->width()));
        horizontalScrollBar->setStep(actualHorizontalScrollStep);
    }
    if (verticalScrollBar) {
        verticalScrollBar->setMinimum(0);
        verticalScrollBar->setMaximum(mMaxVerticalScrollPosition);
        verticalScrollBar->setValue(mVerticalScrollPosition);
        verticalScrollBar->setPage(
            pageOf(mMaxVerticalScrollPosition, mViewPort->visibleHeight(), viewPort->height()));
        verticalScrollBar->setStep(actualVerticalScrollStep);
    }
}

void Scroller::refreshClipRect() {
    if (!mViewPort) return;
    const bool wanted =
        mClipContent && ((mInteractionMode == INTERACTION_MODE_TOUCH && mHasElasticEdges) ||
                         mMaxHorizontalScrollPosition > 0 || mMaxVerticalScrollPosition > 0);
    if (!wanted) {
        mViewPort->setClipRect(nullptr);
        return;
    }
    mClipRect.x = mHorizontalScrollPosition;
    mClipRect.y = mVerticalScrollPosition;
    mClipRect.width = actualWidth - mLeftViewPortOffset - mRightViewPortOffset;
    mClipRect.height = actualHeight - mTopViewPortOffset - mBottomViewPortOffset;
    mViewPort->setClipRect(&mClipRect);
}

}  // namespace toolkit::controls
