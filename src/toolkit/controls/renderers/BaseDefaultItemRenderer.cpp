/*
 * Turns one list item into a button's label, icon and accessory, and measures and places the
 * three. Setters store a value and invalidate the data or styles flag; draw then reads the item
 * through commitData before it hands over to Button::draw. Display objects that come from the item
 * are only attached and detached, while the loaders and the label made here are also disposed
 * here. Measuring and layout share refreshMaxLabelWidth and a guard that keeps accessory resizes
 * from invalidating the size again. State changes can pass through a delay timer, and
 * handleOwnerScroll gives up a press.
 */
#include "toolkit/controls/renderers/BaseDefaultItemRenderer.h"

#include <cmath>
#include <limits>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "platform/events/Event.h"
#include "platform/ownProperty.h"
#include "platform/utils/Timer.h"
#include "toolkit/controls/ImageLoader.h"
#include "toolkit/controls/Scroller.h"
#include "toolkit/core/Numbers.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/core/TokenList.h"
#include "toolkit/core/applyProperties.h"
#include "toolkit/utils/minMax.h"

namespace toolkit::controls::renderers {

using engine::display::DisplayObject;
using engine::events::Event;
using engine::events::Touch;
using engine::events::TouchEvent;
using engine::events::TouchPhase;
using platform::Function;
using platform::Ref;
using platform::Value;
using platform::geom::Point;
using toolkit::core::PropertyProxy;
using toolkit::utils::maxOf;
using toolkit::utils::minOf;

namespace {

// Shared by every renderer: the label's measured size and the touches of one accessory event
// (emptied after each use), so measuring and touching allocate nothing.
Point& helperPoint() {
    static Point point;
    return point;
}

TouchEvent::Touches& helperTouches() {
    static TouchEvent::Touches touches;
    return touches;
}

// The baseline variants count as left and right here, since an icon on any of these four takes its
// width away from the label.
bool isHorizontalIconSide(const std::string& position) {
    return position == Button::ICON_POSITION_LEFT ||
           position == Button::ICON_POSITION_LEFT_BASELINE ||
           position == Button::ICON_POSITION_RIGHT ||
           position == Button::ICON_POSITION_RIGHT_BASELINE;
}

bool isSide(const std::string& position) {
    return position == BaseDefaultItemRenderer::ACCESSORY_POSITION_TOP ||
           position == BaseDefaultItemRenderer::ACCESSORY_POSITION_RIGHT ||
           position == BaseDefaultItemRenderer::ACCESSORY_POSITION_BOTTOM ||
           position == BaseDefaultItemRenderer::ACCESSORY_POSITION_LEFT;
}

bool isHorizontalSide(const std::string& position) {
    return position == BaseDefaultItemRenderer::ACCESSORY_POSITION_LEFT ||
           position == BaseDefaultItemRenderer::ACCESSORY_POSITION_RIGHT;
}

bool isVerticalSide(const std::string& position) {
    return position == BaseDefaultItemRenderer::ACCESSORY_POSITION_TOP ||
           position == BaseDefaultItemRenderer::ACCESSORY_POSITION_BOTTOM;
}

// A value that holds no display object gives a null reference, so an item with the wrong kind of
// value simply shows nothing.
Ref<DisplayObject> displayObjectOf(const Value& value) {
    return Ref<DisplayObject>(value.as<DisplayObject>());
}

// Null is allowed: the cast of a null pointer gives null, so callers need not check whether there
// is an icon or accessory.
void validateIfControl(DisplayObject* object) {
    if (auto* control = dynamic_cast<core::IToolkitControl*>(object)) control->validate();
}

// Restores the resize guard however the measuring or layout ends.
struct ResizeGuard {
    bool& flag;
    // The earlier value is kept rather than assumed false, so a guard opened inside another one
    // leaves the flag set until the outer one ends.
    bool saved;
    explicit ResizeGuard(bool& f) : flag(f), saved(f) { flag = true; }
    ~ResizeGuard() { flag = saved; }
};

}  // namespace

Ref<ImageLoader> BaseDefaultItemRenderer::defaultLoaderFactory() {
    return platform::make<ImageLoader>();
}

// The accessory gap starts as NaN, which layout and measuring read as "use the same gap as the
// icon". Both loader factories start with the default one, so a source field works without further
// setup.
BaseDefaultItemRenderer::BaseDefaultItemRenderer()
    : mAccessoryGap(kNaN),
      mIconLoaderFactory(&BaseDefaultItemRenderer::defaultLoaderFactory),
      mAccessoryLoaderFactory(&BaseDefaultItemRenderer::defaultLoaderFactory) {
    // Weak: the objects they are added to (bags, timer, loaders, accessories) may outlive the
    // renderer or belong to it.
    mAccessoryLabelPropertiesListener =
        Function::weak(this, &BaseDefaultItemRenderer::accessoryLabelProperties_onChange);
    mTimerListener =
        Function::weak(this, &BaseDefaultItemRenderer::stateDelayTimer_timerCompleteHandler);
    mAccessoryTouchListener =
        Function::weak(this, &BaseDefaultItemRenderer::accessory_touchHandler);
    mAccessoryResizeListener =
        Function::weak(this, &BaseDefaultItemRenderer::accessory_resizeHandler);
    mLoaderListener = Function::weak(this, &BaseDefaultItemRenderer::loader_completeOrErrorHandler);
    setIsFocusEnabled(false);
    setIsQuickHitAreaEnabled(false);
    // This listener sits on the renderer itself, so unlike the ones above it needs no weak form.
    addEventListener(Event::TRIGGERED,
                     Function::bind(this, &BaseDefaultItemRenderer::itemRenderer_triggeredHandler));
}

// Covers a renderer that is destroyed without dispose. After dispose the timer reference is
// already null and nothing happens here.
BaseDefaultItemRenderer::~BaseDefaultItemRenderer() {
    if (mStateDelayTimer) {
        mStateDelayTimer->stop();
        mStateDelayTimer->removeEventListener(platform::utils::TimerEvent::TIMER_COMPLETE,
                                              mTimerListener);
    }
}

const platform::PropertyTable& BaseDefaultItemRenderer::propertyTable() {
    // Built once, on the first call, and chained to Button's table so that inherited properties
    // are still found. The item functions, the factories and the accessory label properties are
    // not added here; they are set through their setters.
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(&Button::propertyTable());
        using C = BaseDefaultItemRenderer;
        t.add<C>("useStateDelayTimer", &C::useStateDelayTimer, &C::setUseStateDelayTimer)
            .add<C>("itemHasLabel", &C::itemHasLabel, &C::setItemHasLabel)
            .add<C>("itemHasIcon", &C::itemHasIcon, &C::setItemHasIcon)
            .add<C>("itemHasAccessory", &C::itemHasAccessory, &C::setItemHasAccessory)
            .add<C>("accessoryPosition", &C::accessoryPosition, &C::setAccessoryPosition)
            .add<C>("layoutOrder", &C::layoutOrder, &C::setLayoutOrder)
            .add<C>("accessoryOffsetX", &C::accessoryOffsetX, &C::setAccessoryOffsetX)
            .add<C>("accessoryOffsetY", &C::accessoryOffsetY, &C::setAccessoryOffsetY)
            .add<C>("accessoryGap", &C::accessoryGap, &C::setAccessoryGap)
            .add<C>("labelField", &C::labelField, &C::setLabelField)
            .add<C>("iconField", &C::iconField, &C::setIconField)
            .add<C>("iconSourceField", &C::iconSourceField, &C::setIconSourceField)
            .add<C>("accessoryField", &C::accessoryField, &C::setAccessoryField)
            .add<C>("accessorySourceField", &C::accessorySourceField, &C::setAccessorySourceField)
            .add<C>("accessoryLabelField", &C::accessoryLabelField, &C::setAccessoryLabelField);
        return t;
    }();
    return table;
}

const platform::PropertyTable* BaseDefaultItemRenderer::properties() const {
    return &propertyTable();
}

// Properties

void BaseDefaultItemRenderer::setData(const Value& value) {
    // A record that was changed in place and is set again equals itself, so it does not
    // invalidate. The data flag has to be raised some other way for such a change to show.
    if (platform::looseEquals(mData, value)) return;
    mData = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

// This switch and the two below decide which parts commitData touches. A part that is switched off
// is skipped there, not cleared, so it keeps whatever it had last.
void BaseDefaultItemRenderer::setItemHasLabel(bool value) {
    if (mItemHasLabel == value) return;
    mItemHasLabel = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

void BaseDefaultItemRenderer::setItemHasIcon(bool value) {
    if (mItemHasIcon == value) return;
    mItemHasIcon = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

void BaseDefaultItemRenderer::setItemHasAccessory(bool value) {
    if (mItemHasAccessory == value) return;
    mItemHasAccessory = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

// `field` refers to the member itself, so the comparison, the store and the invalidation are
// written once for all the field names. A changed name makes the next draw read the item again.
void BaseDefaultItemRenderer::setDataField(std::string& field, const std::string& value) {
    if (field == value) return;
    field = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

void BaseDefaultItemRenderer::setDataFunction(ItemFunction& field, ItemFunction value) {
    // Two functions are not compared: setting one always reads the item again, even if it is the
    // same one. Only replacing nothing with nothing is skipped.
    if (!field && !value) return;
    field = std::move(value);
    invalidate(INVALIDATION_FLAG_DATA);
}

// These values affect only where things go, so the styles flag is enough: draw does not run
// commitData for it, and the item is not read again.
void BaseDefaultItemRenderer::setStylesField(std::string& field, const std::string& value) {
    if (field == value) return;
    field = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BaseDefaultItemRenderer::setStylesField(double& field, double value) {
    if (field == value) return;  // NaN is never equal: storing it always restyles
    field = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BaseDefaultItemRenderer::setAccessoryPosition(const std::string& value) {
    setStylesField(mAccessoryPosition, value);
}

void BaseDefaultItemRenderer::setLayoutOrder(const std::string& value) {
    setStylesField(mLayoutOrder, value);
}

void BaseDefaultItemRenderer::setAccessoryOffsetX(double value) {
    setStylesField(mAccessoryOffsetX, value);
}

void BaseDefaultItemRenderer::setAccessoryOffsetY(double value) {
    setStylesField(mAccessoryOffsetY, value);
}

void BaseDefaultItemRenderer::setAccessoryGap(double value) {
    setStylesField(mAccessoryGap, value);
}

void BaseDefaultItemRenderer::setLabelField(const std::string& value) {
    setDataField(mLabelField, value);
}

void BaseDefaultItemRenderer::setLabelFunction(ItemFunction value) {
    setDataFunction(mLabelFunction, std::move(value));
}

void BaseDefaultItemRenderer::setIconField(const std::string& value) {
    setDataField(mIconField, value);
}

void BaseDefaultItemRenderer::setIconFunction(ItemFunction value) {
    setDataFunction(mIconFunction, std::move(value));
}

void BaseDefaultItemRenderer::setIconSourceField(const std::string& value) {
    setDataField(mIconSourceField, value);
}

void BaseDefaultItemRenderer::setIconSourceFunction(ItemFunction value) {
    setDataFunction(mIconSourceFunction, std::move(value));
}

void BaseDefaultItemRenderer::setAccessoryField(const std::string& value) {
    setDataField(mAccessoryField, value);
}

void BaseDefaultItemRenderer::setAccessoryFunction(ItemFunction value) {
    setDataFunction(mAccessoryFunction, std::move(value));
}

void BaseDefaultItemRenderer::setAccessorySourceField(const std::string& value) {
    setDataField(mAccessorySourceField, value);
}

void BaseDefaultItemRenderer::setAccessorySourceFunction(ItemFunction value) {
    setDataFunction(mAccessorySourceFunction, std::move(value));
}

void BaseDefaultItemRenderer::setAccessoryLabelField(const std::string& value) {
    setDataField(mAccessoryLabelField, value);
}

void BaseDefaultItemRenderer::setAccessoryLabelFunction(ItemFunction value) {
    setDataFunction(mAccessoryLabelFunction, std::move(value));
}

void BaseDefaultItemRenderer::setIconLoaderFactory(LoaderFactory value) {
    // The factory is asked only when there is no icon loader yet. A loader already made stays in
    // use until replaceIcon drops it.
    mIconLoaderFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BaseDefaultItemRenderer::setAccessoryLoaderFactory(LoaderFactory value) {
    mAccessoryLoaderFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BaseDefaultItemRenderer::setAccessoryLabelFactory(TextRendererFactory value) {
    if (!value && !mAccessoryLabelFactory) return;
    mAccessoryLabelFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

// The bag is made on first use, so the caller never gets null. It is created with the listener
// attached, which means that a later change to one of its entries restyles the renderer.
PropertyProxy* BaseDefaultItemRenderer::accessoryLabelProperties() const {
    if (!mAccessoryLabelProperties) {
        mAccessoryLabelProperties =
            platform::make<PropertyProxy>(mAccessoryLabelPropertiesListener);
    }
    return mAccessoryLabelProperties.get();
}

void BaseDefaultItemRenderer::setAccessoryLabelProperties(const Value& value) {
    // Setting the bag already in use changes nothing, and returning here keeps its listener from
    // being removed and added again.
    if (mAccessoryLabelProperties && value.asObject() == mAccessoryLabelProperties.get()) return;
    // A value that already is a property bag is shared, not copied, so several renderers can
    // follow the same one. Anything else is turned into a new bag.
    Ref<PropertyProxy> next(value.as<PropertyProxy>());
    if (!next) next = PropertyProxy::fromObject(value);
    if (mAccessoryLabelProperties) {
        // The old bag may live on elsewhere; left connected, its changes would go on restyling
        // this renderer.
        mAccessoryLabelProperties->removeOnChangeCallback(mAccessoryLabelPropertiesListener);
    }
    mAccessoryLabelProperties = std::move(next);
    mAccessoryLabelProperties->addOnChangeCallback(mAccessoryLabelPropertiesListener);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BaseDefaultItemRenderer::accessoryLabelProperties_onChange(PropertyProxy*, std::string) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

// The item

bool BaseDefaultItemRenderer::itemHasField(const Value& item, const std::string& field) {
    // Only the item's own properties count. An item that converts to false, such as null, is never
    // looked into.
    return !field.empty() && platform::toBoolean(item) && platform::hasOwnProperty(item, field);
}

std::string BaseDefaultItemRenderer::textOf(const Value& value) {
    // Nothing gives text for null or undefined; an empty text shows nothing.
    return value.isNullish() ? std::string() : platform::toString(value);
}

// The sources are tried in order: the function, the named field, then the whole item as text. With
// the label field "name", a record whose own "name" is "Sword" gives "Sword", and a plain string
// item without such a field gives its own text.
std::string BaseDefaultItemRenderer::itemToLabel(const Value& item) {
    if (mLabelFunction) return textOf(mLabelFunction(item));
    if (itemHasField(item, mLabelField)) return textOf(platform::ownProperty(item, mLabelField));
    if (!item.isNullish()) return textOf(item);
    return {};
}

// A source (function, then field) wins over a ready-made icon (function, then field). A source
// updates the one loader kept in iconImage and returns it, so going from item to item by source
// keeps the same display object. On the other paths replaceIcon disposes a loader left from an
// earlier item.
Ref<DisplayObject> BaseDefaultItemRenderer::itemToIcon(const Value& item) {
    if (mIconSourceFunction) {
        refreshIconSource(mIconSourceFunction(item));
        return iconImage;
    }
    if (itemHasField(item, mIconSourceField)) {
        refreshIconSource(platform::ownProperty(item, mIconSourceField));
        return iconImage;
    }
    if (mIconFunction) return displayObjectOf(mIconFunction(item));
    if (itemHasField(item, mIconField)) {
        return displayObjectOf(platform::ownProperty(item, mIconField));
    }
    return nullptr;
}

// Works like itemToIcon with one more kind in between: an image source comes first, then a text
// for the accessory label, then a ready-made display object. Within each kind the function wins
// over the field. The loader and the label are reused from item to item as long as the same kind
// is chosen.
Ref<DisplayObject> BaseDefaultItemRenderer::itemToAccessory(const Value& item) {
    if (mAccessorySourceFunction) {
        refreshAccessorySource(mAccessorySourceFunction(item));
        return accessoryImage;
    }
    if (itemHasField(item, mAccessorySourceField)) {
        refreshAccessorySource(platform::ownProperty(item, mAccessorySourceField));
        return accessoryImage;
    }
    if (mAccessoryLabelFunction) {
        refreshAccessoryLabel(textOf(mAccessoryLabelFunction(item)));
        return Ref<DisplayObject>(accessoryLabel->asDisplayObject());
    }
    if (itemHasField(item, mAccessoryLabelField)) {
        refreshAccessoryLabel(textOf(platform::ownProperty(item, mAccessoryLabelField)));
        return Ref<DisplayObject>(accessoryLabel->asDisplayObject());
    }
    if (mAccessoryFunction) return displayObjectOf(mAccessoryFunction(item));
    if (itemHasField(item, mAccessoryField)) {
        return displayObjectOf(platform::ownProperty(item, mAccessoryField));
    }
    return nullptr;
}

// Adding and removing must use the same stored listener, or the removal would find nothing.
// Failure is listened to as well as success, since both can change the size the loader takes up.
void BaseDefaultItemRenderer::listenToLoader(ImageLoader* loader, bool listen) {
    if (listen) {
        loader->addEventListener(Event::COMPLETE, mLoaderListener);
        loader->addEventListener("error", mLoaderListener);
    } else {
        loader->removeEventListener(Event::COMPLETE, mLoaderListener);
        loader->removeEventListener("error", mLoaderListener);
    }
}

void BaseDefaultItemRenderer::refreshIconSource(const Value& source) {
    if (!iconImage) {
        iconImage = mIconLoaderFactory ? mIconLoaderFactory() : nullptr;
        // Without a loader there is nothing to return as the icon, so an empty factory, or one
        // that returns null, ends here with an error and not with a null access below.
        if (!iconImage) throw platform::TypeError("The icon loader factory made no image loader");
        listenToLoader(iconImage.get(), true);
    }
    // Undefined is passed on as null, so the loader gets a single value that means "no source".
    iconImage->setSource(source.isUndefined() ? Value(nullptr) : source);
}

void BaseDefaultItemRenderer::refreshAccessorySource(const Value& source) {
    if (!accessoryImage) {
        accessoryImage = mAccessoryLoaderFactory ? mAccessoryLoaderFactory() : nullptr;
        if (!accessoryImage) {
            throw platform::TypeError("The accessory loader factory made no image loader");
        }
        listenToLoader(accessoryImage.get(), true);
    }
    accessoryImage->setSource(source.isUndefined() ? Value(nullptr) : source);
}

void BaseDefaultItemRenderer::refreshAccessoryLabel(const std::string& text) {
    if (!accessoryLabel) {
        // The renderer's own factory comes first and the shared default is the fallback. The one
        // chosen runs only while there is no label; later items just change the text.
        const TextRendererFactory& factory =
            mAccessoryLabelFactory ? mAccessoryLabelFactory : defaultTextRendererFactory;
        if (factory) accessoryLabel = factory();
        if (!accessoryLabel) {
            throw platform::TypeError("The accessory label factory made no text renderer");
        }
        accessoryLabel->nameList()->add(accessoryLabelName);
    }
    accessoryLabel->setText(text);
}

void BaseDefaultItemRenderer::commitData() {
    // An item that converts to false counts as no item, and so does a renderer whose owner is
    // gone: the parts this renderer supplies are then cleared.
    if (platform::toBoolean(mData) && mOwner.alive()) {
        if (mItemHasLabel) mLabel = itemToLabel(mData);
        // The reference returned by itemToIcon lives until the whole statement ends, so the raw
        // pointer stays valid even while replaceIcon lets go of older objects. The same holds for
        // the accessory below.
        if (mItemHasIcon) replaceIcon(itemToIcon(mData).get());
        if (mItemHasAccessory) replaceAccessory(itemToAccessory(mData).get());
    } else {
        if (mItemHasLabel) mLabel.clear();
        if (mItemHasIcon) replaceIcon(nullptr);
        if (mItemHasAccessory) replaceAccessory(nullptr);
    }
}

void BaseDefaultItemRenderer::replaceIcon(DisplayObject* newIcon) {
    // The loader was made here, so it is disposed here once another icon, or none, takes its
    // place. Its listeners go first, so that nothing it sends while being taken down reaches this
    // renderer.
    if (iconImage && iconImage.get() != newIcon) {
        listenToLoader(iconImage.get(), false);
        iconImage->dispose();
        iconImage = nullptr;
    }
    // An icon from the item is detached but not disposed, as the record still holds it and may be
    // shown again; disposeList disposes such objects along with the list. The parent is checked
    // because another container may have taken the icon already, and it must not be pulled out of
    // there.
    if (mItemHasIcon && currentIcon && currentIcon.get() != newIcon &&
        currentIcon->parent() == this) {
        removeChild(currentIcon.get());
        currentIcon = nullptr;
    }
    // The icon shown that another container took meanwhile (the list measuring a new record
    // that holds the same display object in a renderer of its own) comes back.
    if (mItemHasIcon && newIcon && currentIcon.get() == newIcon && newIcon->parent() != this)
        addChild(newIcon);
    setDefaultIcon(newIcon);
}

void BaseDefaultItemRenderer::replaceAccessory(DisplayObject* newAccessory) {
    // For the same accessory the listeners are already in place, so only its parent may need
    // mending.
    if (accessory.get() == newAccessory) {
        // Taken by another container meanwhile (see replaceIcon): it comes back.
        if (newAccessory && newAccessory->parent() != this) addChild(newAccessory);
        return;
    }
    if (accessory) {
        // Removed whatever kind of object it is, although only controls were given listeners. An
        // accessory that lives on in its record would otherwise keep reporting touches and resizes
        // to this renderer.
        accessory->removeEventListener(Event::RESIZE, mAccessoryResizeListener);
        accessory->removeEventListener(TouchEvent::TOUCH, mAccessoryTouchListener);
        if (accessory->parent() == this) removeChild(accessory.get());
    }
    // The label and the loader belong to this renderer, so the one no longer shown is disposed. An
    // accessory that came from the item is only taken off, above.
    if (accessoryLabel && accessoryLabel->asDisplayObject() != newAccessory) {
        accessoryLabel->asDisplayObject()->dispose();
        accessoryLabel = nullptr;
    }
    if (accessoryImage && accessoryImage.get() != newAccessory) {
        listenToLoader(accessoryImage.get(), false);
        accessoryImage->dispose();
        accessoryImage = nullptr;
    }
    accessory = newAccessory;
    if (!newAccessory) return;
    // Only controls are followed for resizes. Touches are followed on controls that are not text
    // renderers, since text is only looked at and must not hold back the owner's scrolling.
    if (dynamic_cast<core::IToolkitControl*>(newAccessory)) {
        if (!dynamic_cast<core::ITextRenderer*>(newAccessory)) {
            newAccessory->addEventListener(TouchEvent::TOUCH, mAccessoryTouchListener);
        }
        newAccessory->addEventListener(Event::RESIZE, mAccessoryResizeListener);
    }
    addChild(newAccessory);
}

void BaseDefaultItemRenderer::refreshAccessoryLabelStyles() {
    // Both may be missing: the label exists only while the accessory is a text, and the bag only
    // once someone has asked for it or set it.
    if (!accessoryLabel || !mAccessoryLabelProperties) return;
    core::applyProperties(*mAccessoryLabelProperties, *accessoryLabel.object());
}

// Validation

void BaseDefaultItemRenderer::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    // The item is read first, so the label, icon and accessory are settled before Button::draw
    // works with them.
    if (dataInvalid) commitData();
    // New data needs the styles too: commitData may just have made a fresh accessory label that
    // has none of the properties yet.
    if (dataInvalid || stylesInvalid) refreshAccessoryLabelStyles();
    Button::draw();
}

void BaseDefaultItemRenderer::dispose() {
    // Taken off before Button::dispose runs, so the accessory, and an icon that this renderer
    // supplied, are no longer its children by then. Objects that belong to the item can go on
    // being used.
    replaceIcon(nullptr);
    replaceAccessory(nullptr);
    if (mStateDelayTimer) {
        mStateDelayTimer->stop();
        mStateDelayTimer->removeEventListener(platform::utils::TimerEvent::TIMER_COMPLETE,
                                              mTimerListener);
        mStateDelayTimer = nullptr;
    }
    Button::dispose();
}

// States and touches

void BaseDefaultItemRenderer::setCurrentState(const std::string& value) {
    // A renderer that can neither toggle nor be selected always stays in the up state, whatever
    // state is asked for, so it shows no reaction to touches.
    const std::string& state =
        !mIsToggle && !isSelectableWithoutToggle ? std::string(STATE_UP) : value;
    if (mUseStateDelayTimer) {
        // While the timer runs, a new state only replaces the waiting one. A quick tap asks for
        // down and then up; when the timer completes, up is applied and down was never shown, so
        // items do not flash when a touch turns into a scroll.
        if (mStateDelayTimer && mStateDelayTimer->running()) {
            mDelayedCurrentState = state;
            mHasDelayedCurrentState = true;
            return;
        }
        // Only down has to wait; with no timer running, any other state is applied at once. If
        // down is already shown, nothing is started.
        if (state == STATE_DOWN) {
            if (mCurrentState == STATE_DOWN) return;
            mDelayedCurrentState = state;
            mHasDelayedCurrentState = true;
            if (mStateDelayTimer) {
                // The timer is made once, for a single run, and reset before each further use so
                // that it can run again.
                mStateDelayTimer->reset();
            } else {
                mStateDelayTimer = platform::make<platform::utils::Timer>(DOWN_STATE_DELAY_MS, 1);
                mStateDelayTimer->addEventListener(platform::utils::TimerEvent::TIMER_COMPLETE,
                                                   mTimerListener);
            }
            mStateDelayTimer->start();
            return;
        }
    }
    Button::setCurrentState(state);
}

void BaseDefaultItemRenderer::stateDelayTimer_timerCompleteHandler(platform::events::Event*) {
    if (!mHasDelayedCurrentState) return;
    // The waiting state is copied and cleared before it is applied, so a state change set off by
    // the call below starts from a clean record.
    const std::string state = mDelayedCurrentState;
    mHasDelayedCurrentState = false;
    mDelayedCurrentState.clear();
    // Goes straight to Button: this class's own setter would take a down state as a new request
    // and start the delay over again.
    Button::setCurrentState(state);
}

// Forgets the waiting state as well as stopping the timer; otherwise a completion that still
// arrived would apply a state nobody wants any more.
void BaseDefaultItemRenderer::stopStateDelayTimer() {
    if (mStateDelayTimer && mStateDelayTimer->running()) mStateDelayTimer->stop();
    mHasDelayedCurrentState = false;
    mDelayedCurrentState.clear();
}

void BaseDefaultItemRenderer::itemRenderer_triggeredHandler(Event*) {
    // Without toggling, a trigger can only select. Triggering a selected item again leaves it
    // selected.
    if (!mIsToggle && isSelectableWithoutToggle) setIsSelected(true);
}

// Gives up the press in progress: the touch is forgotten, a waiting down state is dropped and a
// visible one goes back to up at once. If a touch is being held on the accessory, the scroll
// itself is stopped instead of being allowed to take that touch over, for example from a slider.
void BaseDefaultItemRenderer::handleOwnerScroll() {
    mTouchPointID = -1;
    stopStateDelayTimer();
    if (mCurrentState != STATE_UP) Button::setCurrentState(STATE_UP);
    if (mAccessoryTouchPointID >= 0) {
        if (auto* scroller = dynamic_cast<Scroller*>(mOwner.get())) scroller->stopScrolling();
    }
}

void BaseDefaultItemRenderer::accessory_touchHandler(TouchEvent* event) {
    if (!isEnabled() || !stopScrollingOnAccessoryTouch || !accessory) return;
    // The label and the image loaders only display something, so a touch on them is not tracked
    // and a drag that begins there can scroll the owner.
    if ((accessoryLabel && accessory.get() == accessoryLabel->asDisplayObject()) ||
        accessory.get() == iconImage.get() || accessory.get() == accessoryImage.get()) {
        return;
    }
    TouchEvent::Touches& touches = helperTouches();
    event->getTouches(accessory.get(), {}, touches);
    if (touches.empty()) return;
    // Follows one touch at a time, with a negative id meaning none. If touch 3 begins, its id is
    // stored; touch 5 beginning meanwhile is ignored; when touch 3 ends the id goes back to -1 and
    // the next touch to begin can be taken.
    if (mAccessoryTouchPointID < 0) {
        for (const Ref<Touch>& touch : touches) {
            if (touch->phase() == TouchPhase::BEGAN) {
                mAccessoryTouchPointID = touch->id();
                break;
            }
        }
    } else {
        for (const Ref<Touch>& touch : touches) {
            if (touch->id() != mAccessoryTouchPointID) continue;
            if (touch->phase() == TouchPhase::ENDED) mAccessoryTouchPointID = -1;
            break;
        }
    }
    touches.clear();
}

void BaseDefaultItemRenderer::button_removedFromStageHandler(Event* event) {
    Button::button_removedFromStageHandler(event);
    // Off the stage the end of the touch may never be seen here. A leftover id would make
    // handleOwnerScroll stop every later scroll.
    mAccessoryTouchPointID = -1;
}

void BaseDefaultItemRenderer::accessory_resizeHandler(Event*) {
    // Measuring and layout validate the accessory, which can resize it. Reacting to that would
    // invalidate the size in the middle of working it out.
    if (!mIgnoreAccessoryResizes) invalidate(INVALIDATION_FLAG_SIZE);
}

void BaseDefaultItemRenderer::loader_completeOrErrorHandler(Event*) {
    invalidate(INVALIDATION_FLAG_SIZE);
}

// Measurement and content layout

bool BaseDefaultItemRenderer::iconInLayout() const {
    return currentIcon && effectiveIconPosition() != ICON_POSITION_MANUAL;
}

bool BaseDefaultItemRenderer::accessoryInLayout() const {
    // A position outside the four sides is placed as "manual": left where a layout put it, its
    // offsets would be added again on every layout.
    return accessory && isSide(mAccessoryPosition);
}

// Limits the label to what the icon, the accessory and the paddings leave over. For a width of
// 200, paddings of 10, a gap of 5, an icon of 20 on the left and an accessory of 30 on the right,
// this is 200 - 25 - 35 - 20 = 120. Measuring starts from the explicit width or, if there is none,
// from the maximum width; layout starts from the actual width.
void BaseDefaultItemRenderer::refreshMaxLabelWidth(bool forMeasurement) {
    if (!hasLabel()) return;
    double width =
        forMeasurement ? (std::isnan(explicitWidth) ? maxWidth() : explicitWidth) : actualWidth;
    // The accessory has to be validated before its width is read below, or the label would be
    // limited by an outdated size.
    validateIfControl(accessory.get());
    // An infinite gap means "push apart to the edges" and cannot be subtracted, so the smaller
    // padding stands in for it as the least distance.
    const double sideGap = mGap == kInfinity ? minOf(mPaddingLeft, mPaddingRight) : mGap;
    if (currentIcon && isHorizontalIconSide(effectiveIconPosition())) {
        width -= sideGap + currentIcon->width();
    }
    if (accessory && isHorizontalSide(mAccessoryPosition)) {
        const double accessoryGap =
            std::isnan(mAccessoryGap) || mAccessoryGap == kInfinity ? sideGap : mAccessoryGap;
        width -= accessoryGap + accessory->width();
    }
    labelTextRenderer->setMaxWidth(width - mPaddingLeft - mPaddingRight);
}

// An explicit size of NaN means "not set", and only such a side is measured. With both sides set
// there is nothing to do.
bool BaseDefaultItemRenderer::autoSizeIfNeeded() {
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    double newWidth = explicitWidth;
    double newHeight = explicitHeight;
    {
        // The guard covers the measuring only: its block ends before setSizeInternal is called.
        ResizeGuard guard(mIgnoreAccessoryResizes);
        refreshMaxLabelWidth(true);
        Point& labelSize = helperPoint();
        labelTextRenderer->measureText(&labelSize);
        validateIfControl(accessory.get());
        validateIfControl(currentIcon.get());
        // The order matters when the two sit on different axes. Take a label of 40, an icon of 20
        // on the left with a gap of 5, and an accessory of 60 on top. Icon first gives the larger
        // of 65 and 60, so 65; accessory first gives the larger of 40 and 60, plus 25, so 85.
        const bool accessoryFirst = mLayoutOrder == LAYOUT_ORDER_LABEL_ACCESSORY_ICON;
        if (needsWidth) {
            // NaN stands for "no content yet". It lasts through the additions only if there is no
            // label, icon or accessory of known width, and then the skin's original width is used,
            // or 0 without one. With content the skin is a minimum: content of 95 with a skin of
            // 120 gives 120.
            newWidth = hasLabel() ? labelSize.x : kNaN;
            const double gap = mGap == kInfinity ? minOf(mPaddingLeft, mPaddingRight) : mGap;
            if (accessoryFirst) {
                newWidth = addIconWidth(addAccessoryWidth(newWidth, gap), gap);
            } else {
                newWidth = addAccessoryWidth(addIconWidth(newWidth, gap), gap);
            }
            newWidth += mPaddingLeft + mPaddingRight;
            if (std::isnan(newWidth)) {
                newWidth = mOriginalSkinWidth;
            } else if (!std::isnan(mOriginalSkinWidth)) {
                newWidth = maxOf(newWidth, mOriginalSkinWidth);
            }
            if (std::isnan(newWidth)) newWidth = 0;
        }
        if (needsHeight) {
            newHeight = hasLabel() ? labelSize.y : kNaN;
            const double gap = mGap == kInfinity ? minOf(mPaddingTop, mPaddingBottom) : mGap;
            if (accessoryFirst) {
                newHeight = addIconHeight(addAccessoryHeight(newHeight, gap), gap);
            } else {
                newHeight = addAccessoryHeight(addIconHeight(newHeight, gap), gap);
            }
            newHeight += mPaddingTop + mPaddingBottom;
            if (std::isnan(newHeight)) {
                newHeight = mOriginalSkinHeight;
            } else if (!std::isnan(mOriginalSkinHeight)) {
                newHeight = maxOf(newHeight, mOriginalSkinHeight);
            }
            if (std::isnan(newHeight)) newHeight = 0;
        }
    }
    return setSizeInternal(newWidth, newHeight, false);
}

// An icon beside the label adds its width and the gap; one above, below or placed by hand only has
// to fit, so the larger width counts. An icon whose width is still NaN is left out, as it would
// turn the whole sum into NaN.
double BaseDefaultItemRenderer::addIconWidth(double width, double gap) {
    if (!currentIcon || std::isnan(currentIcon->width())) return width;
    if (std::isnan(width)) width = 0;
    if (isHorizontalIconSide(effectiveIconPosition())) return width + (currentIcon->width() + gap);
    return maxOf(width, currentIcon->width());
}

// The counterpart for height: here an icon at the top or bottom adds to the height, and at any
// other position it only has to fit.
double BaseDefaultItemRenderer::addIconHeight(double height, double gap) {
    const std::string& position = effectiveIconPosition();
    if (!currentIcon || std::isnan(currentIcon->height())) return height;
    if (std::isnan(height)) height = 0;
    if (position == ICON_POSITION_TOP || position == ICON_POSITION_BOTTOM) {
        return height + (currentIcon->height() + gap);
    }
    return maxOf(height, currentIcon->height());
}

double BaseDefaultItemRenderer::addAccessoryWidth(double width, double gap) {
    if (!accessory || std::isnan(accessory->width())) return width;
    if (std::isnan(width)) width = 0;
    if (!isHorizontalSide(mAccessoryPosition)) return maxOf(width, accessory->width());
    // NaN takes the gap passed in, in which the caller has already replaced infinity. An infinite
    // accessory gap becomes the smallest of both paddings and mGap: with paddings of 10 and 8 and
    // an mGap of 5, this is 5.
    double used = std::isnan(mAccessoryGap) ? gap : mAccessoryGap;
    if (used == kInfinity) used = minOf(minOf(mPaddingLeft, mPaddingRight), mGap);
    return width + (accessory->width() + used);
}

double BaseDefaultItemRenderer::addAccessoryHeight(double height, double gap) {
    if (!accessory || std::isnan(accessory->height())) return height;
    if (std::isnan(height)) height = 0;
    if (!isVerticalSide(mAccessoryPosition)) return maxOf(height, accessory->height());
    double used = std::isnan(mAccessoryGap) ? gap : mAccessoryGap;
    if (used == kInfinity) used = minOf(minOf(mPaddingTop, mPaddingBottom), mGap);
    return height + (accessory->height() + used);
}

// Places the label first (or the icon, or the accessory, if it is the first one present), then
// sets the others around it. The offsets come last. Every part laid out here gets a fresh position
// before its offset is added, so repeated layouts give the same result.
void BaseDefaultItemRenderer::layoutContent() {
    ResizeGuard guard(mIgnoreAccessoryResizes);
    refreshMaxLabelWidth(false);
    DisplayObject* label = nullptr;
    if (hasLabel()) {
        labelTextRenderer->validate();
        label = labelDisplay();
    }
    validateIfControl(accessory.get());
    validateIfControl(currentIcon.get());
    // An infinite gap is kept as it is here, unlike in measuring, because positionRelativeToOthers
    // uses it to push things to the edges.
    const double accessoryGap = std::isnan(mAccessoryGap) ? mGap : mAccessoryGap;
    const bool iconPlaced = iconInLayout();
    const bool accessoryPlaced = accessoryInLayout();
    DisplayObject* icon = currentIcon.get();
    static const std::string kNone;
    if (label) {
        positionSingleChild(label);
        if (iconPlaced && accessoryPlaced) {
            if (mLayoutOrder == LAYOUT_ORDER_LABEL_ACCESSORY_ICON) {
                // Without a second neighbour the last two arguments play no part: wherever they
                // decide something, relativeTo2 is tested as well.
                positionRelativeToOthers(accessory.get(), label, nullptr, mAccessoryPosition,
                                         accessoryGap, kNone, 0);
                // A copy, because positionRelativeToOthers knows only the four plain sides. A
                // baseline side would be placed nowhere, so it is turned into its plain side.
                std::string iconSide = effectiveIconPosition();
                if (iconSide == ICON_POSITION_LEFT_BASELINE) iconSide = ICON_POSITION_LEFT;
                if (iconSide == ICON_POSITION_RIGHT_BASELINE) iconSide = ICON_POSITION_RIGHT;
                positionRelativeToOthers(icon, label, accessory.get(), iconSide, mGap,
                                         mAccessoryPosition, accessoryGap);
            } else {
                // In this order the label and icon are placed as a pair first, and the accessory
                // then goes beside the pair. The icon's side and gap are passed along so that an
                // icon already pushed to an edge can be left there.
                positionLabelAndIcon();
                positionRelativeToOthers(accessory.get(), label, icon, mAccessoryPosition,
                                         accessoryGap, effectiveIconPosition(), mGap);
            }
        } else if (iconPlaced) {
            positionLabelAndIcon();
        } else if (accessoryPlaced) {
            positionRelativeToOthers(accessory.get(), label, nullptr, mAccessoryPosition,
                                     accessoryGap, kNone, 0);
        }
    } else if (iconPlaced) {
        positionSingleChild(icon);
        if (accessoryPlaced) {
            positionRelativeToOthers(accessory.get(), icon, nullptr, mAccessoryPosition,
                                     accessoryGap, kNone, 0);
        }
    } else if (accessoryPlaced) {
        positionSingleChild(accessory.get());
    }

    if (accessory) {
        // A fresh start at the padding; without it the offsets below would add up from one layout
        // to the next.
        if (!accessoryPlaced) {
            accessory->setX(mPaddingLeft);
            accessory->setY(mPaddingTop);
        }
        accessory->setX(accessory->x() + mAccessoryOffsetX);
        accessory->setY(accessory->y() + mAccessoryOffsetY);
    }
    if (icon) {
        if (!iconPlaced) {
            icon->setX(mPaddingLeft);
            icon->setY(mPaddingTop);
        }
        icon->setX(icon->x() + mIconOffsetX);
        icon->setY(icon->y() + mIconOffsetY);
    }
    if (label) {
        label->setX(label->x() + mLabelOffsetX);
        label->setY(label->y() + mLabelOffsetY);
    }
}

// Puts `object` on one side of one or two objects already placed, and moves those to make room.
// `position` and `gap` belong to `object`; `otherPosition` and `otherGap` tell how the two
// neighbours were set against each other. The sizes of all three must be valid before the call,
// since they are read but never computed here.
void BaseDefaultItemRenderer::positionRelativeToOthers(
    DisplayObject* object, DisplayObject* relativeTo, DisplayObject* relativeTo2,
    const std::string& position, double gap, const std::string& otherPosition, double otherGap) {
    const double W = actualWidth;
    const double H = actualHeight;
    const double T = mPaddingTop;
    const double R = mPaddingRight;
    const double B = mPaddingBottom;
    const double L = mPaddingLeft;

    // The neighbours are handled as one box. One at x 40 with a width of 60 and one at x 10 with a
    // width of 20 make a box from 10 to 100, 90 wide.
    double boxLeft = relativeTo->x();
    double boxTop = relativeTo->y();
    double boxWidth = relativeTo->width();
    double boxHeight = relativeTo->height();
    if (relativeTo2) {
        boxLeft = minOf(relativeTo->x(), relativeTo2->x());
        boxTop = minOf(relativeTo->y(), relativeTo2->y());
        boxWidth =
            maxOf(relativeTo->x() + relativeTo->width(), relativeTo2->x() + relativeTo2->width()) -
            boxLeft;
        boxHeight = maxOf(relativeTo->y() + relativeTo->height(),
                          relativeTo2->y() + relativeTo2->height()) -
                    boxTop;
    }
    double newLeft = boxLeft;
    double newTop = boxTop;
    const bool infiniteGap = gap == kInfinity;
    const double w = object->width();
    const double h = object->height();

    if (position == ACCESSORY_POSITION_TOP) {
        // With an infinite gap the two go to opposite edges: the object to the top padding, the
        // box to the bottom one. The other three sides work the same way.
        if (infiniteGap) {
            object->setY(T);
            newTop = H - B - boxHeight;
        } else {
            // The box moves by as much of the object's height and gap as keeps the whole group
            // aligned: all of it when aligned to the top, half when in the middle, none at the
            // bottom, where the space above is free.
            const double step = h + gap;
            if (mVerticalAlign == VERTICAL_ALIGN_TOP) {
                newTop += step;
            } else if (mVerticalAlign == VERTICAL_ALIGN_MIDDLE) {
                newTop += step / 2;
            }
            // Two neighbours may already fill the space, so the box is held far enough down for
            // the object to stay inside the top padding. With a padding of 10, a height of 20 and
            // a gap of 5, the box starts at 35 or lower and the object at 10 or lower.
            if (relativeTo2) newTop = maxOf(newTop, T + h + gap);
            object->setY(newTop - h - gap);
        }
    } else if (position == ACCESSORY_POSITION_BOTTOM) {
        if (infiniteGap) {
            object->setY(H - B - h);
            newTop = T;
        } else {
            // The mirror image of the top side: the box moves up, and aligned to the top it does
            // not need to move at all.
            const double step = h + gap;
            if (mVerticalAlign == VERTICAL_ALIGN_BOTTOM) {
                newTop -= step;
            } else if (mVerticalAlign == VERTICAL_ALIGN_MIDDLE) {
                newTop -= step / 2;
            }
            if (relativeTo2) newTop = minOf(newTop, H - B - h - boxHeight - gap);
            object->setY(newTop + boxHeight + gap);
        }
    } else if (position == ACCESSORY_POSITION_LEFT) {
        if (infiniteGap) {
            object->setX(L);
            newLeft = W - R - boxWidth;
        } else {
            // Take a centred box at x 70, 60 wide, in a width of 200 with paddings of 10, and an
            // object of 20 with a gap of 10. The step is 30, so the box moves to 85 and the object
            // goes to 85 - 10 - 20 = 55. The group runs from 55 to 145 and is centred again.
            const double step = w + gap;
            if (mHorizontalAlign == HORIZONTAL_ALIGN_LEFT) {
                newLeft += step;
            } else if (mHorizontalAlign == HORIZONTAL_ALIGN_CENTER) {
                newLeft += step / 2;
            }
            if (relativeTo2) newLeft = maxOf(newLeft, L + w + gap);
            object->setX(newLeft - gap - w);
        }
    } else if (position == ACCESSORY_POSITION_RIGHT) {
        if (infiniteGap) {
            object->setX(W - R - w);
            newLeft = L;
        } else {
            const double step = w + gap;
            if (mHorizontalAlign == HORIZONTAL_ALIGN_RIGHT) {
                newLeft -= step;
            } else if (mHorizontalAlign == HORIZONTAL_ALIGN_CENTER) {
                newLeft -= step / 2;
            }
            // Keeps the object's right edge within the right padding, as the left side does for
            // its own edge.
            if (relativeTo2) newLeft = minOf(newLeft, W - R - w - boxWidth - gap);
            object->setX(newLeft + boxWidth + gap);
        }
    } else {
        return;  // not a side: nothing is placed and the group stays
    }

    // The shift of the box is applied to each neighbour, so the distance between them stays the
    // same unless one is held at an edge below.
    const double dx = newLeft - boxLeft;
    const double dy = newTop - boxTop;
    const bool otherInfinite = otherGap == kInfinity;
    const bool sameSide = position == otherPosition;
    const bool oppositeSides =
        (position == ACCESSORY_POSITION_LEFT && otherPosition == ACCESSORY_POSITION_RIGHT) ||
        (position == ACCESSORY_POSITION_RIGHT && otherPosition == ACCESSORY_POSITION_LEFT) ||
        (position == ACCESSORY_POSITION_TOP && otherPosition == ACCESSORY_POSITION_BOTTOM) ||
        (position == ACCESSORY_POSITION_BOTTOM && otherPosition == ACCESSORY_POSITION_TOP);
    // A neighbour that an infinite gap has already pushed to an edge must stay there. If both
    // sides are the same, that is the first neighbour, at the far edge from the object. If they
    // are opposite, it is the second one.
    if (!(relativeTo2 && otherInfinite && sameSide)) {
        relativeTo->setX(relativeTo->x() + dx);
        relativeTo->setY(relativeTo->y() + dy);
    }
    if (relativeTo2 && !(otherInfinite && oppositeSides)) {
        relativeTo2->setX(relativeTo2->x() + dx);
        relativeTo2->setY(relativeTo2->y() + dy);
    }

    // With both gaps infinite, two of the three sit at the edges and the third is centred in the
    // free space between them. On opposite sides the third is the first neighbour; on the same
    // side it is the second.
    if (relativeTo2 && infiniteGap && otherInfinite) {
        const std::string& p = position;
        const std::string& o = otherPosition;
        if (p == ACCESSORY_POSITION_RIGHT && o == ACCESSORY_POSITION_LEFT) {
            // With relativeTo2 at 10 and 20 wide, the object at 170 and relativeTo 60 wide, this
            // gives 10 + (170 - 10 + 20 - 60) / 2 = 70. That leaves 40 free on each side. The
            // other branches use the same sum with the roles exchanged.
            relativeTo->setX(
                relativeTo2->x() +
                (object->x() - relativeTo2->x() + relativeTo2->width() - relativeTo->width()) / 2);
        } else if (p == ACCESSORY_POSITION_LEFT && o == ACCESSORY_POSITION_RIGHT) {
            relativeTo->setX(
                object->x() +
                (relativeTo2->x() - object->x() + object->width() - relativeTo->width()) / 2);
        } else if (p == ACCESSORY_POSITION_RIGHT && o == ACCESSORY_POSITION_RIGHT) {
            relativeTo2->setX(
                relativeTo->x() +
                (object->x() - relativeTo->x() + relativeTo->width() - relativeTo2->width()) / 2);
        } else if (p == ACCESSORY_POSITION_LEFT && o == ACCESSORY_POSITION_LEFT) {
            relativeTo2->setX(
                object->x() +
                (relativeTo->x() - object->x() + object->width() - relativeTo2->width()) / 2);
        } else if (p == ACCESSORY_POSITION_BOTTOM && o == ACCESSORY_POSITION_TOP) {
            relativeTo->setY(relativeTo2->y() + (object->y() - relativeTo2->y() +
                                                 relativeTo2->height() - relativeTo->height()) /
                                                    2);
        } else if (p == ACCESSORY_POSITION_TOP && o == ACCESSORY_POSITION_BOTTOM) {
            relativeTo->setY(
                object->y() +
                (relativeTo2->y() - object->y() + object->height() - relativeTo->height()) / 2);
        } else if (p == ACCESSORY_POSITION_BOTTOM && o == ACCESSORY_POSITION_BOTTOM) {
            relativeTo2->setY(
                relativeTo->y() +
                (object->y() - relativeTo->y() + relativeTo->height() - relativeTo2->height()) / 2);
        } else if (p == ACCESSORY_POSITION_TOP && o == ACCESSORY_POSITION_TOP) {
            relativeTo2->setY(
                object->y() +
                (relativeTo->y() - object->y() + object->height() - relativeTo2->height()) / 2);
        }
    }

    // So far only the axis of `position` has been set; the other one follows the button's
    // alignment within the paddings. Any alignment that is neither edge counts as the middle: in a
    // height of 100 with paddings of 10, an object 20 high goes to 10 + (80 - 20) / 2 = 40.
    if (isHorizontalSide(position)) {
        if (mVerticalAlign == VERTICAL_ALIGN_TOP) {
            object->setY(T);
        } else if (mVerticalAlign == VERTICAL_ALIGN_BOTTOM) {
            object->setY(H - B - object->height());
        } else {
            object->setY(T + (H - T - B - object->height()) / 2);
        }
    } else {
        if (mHorizontalAlign == HORIZONTAL_ALIGN_LEFT) {
            object->setX(L);
        } else if (mHorizontalAlign == HORIZONTAL_ALIGN_RIGHT) {
            object->setX(W - R - object->width());
        } else {
            object->setX(L + (W - L - R - object->width()) / 2);
        }
    }
}

}  // namespace toolkit::controls::renderers
