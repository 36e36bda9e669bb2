/*
 * Runs a push button: touches and the space key move it between states, and the state and
 * selection pick the skin, icon and label style shown. A style setter stores its value and raises
 * an invalidation flag; draw later reads the flags, renews the parts concerned, measures, and lays
 * out. That order matters, because measuring needs the current label, icon and skin, and layout
 * needs the final size. mTouchPointID is shared by the input handlers: it holds the id of the
 * pressing touch, KEYBOARD_TOUCH_ID while the space key presses, and -1 when nothing does.
 */
#include "toolkit/controls/Button.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Event.h"
#include "engine/events/KeyboardEvent.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "toolkit/core/Numbers.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/core/TokenList.h"
#include "toolkit/skins/StateWithToggleValueSelector.h"
#include "toolkit/utils/minMax.h"

namespace toolkit::controls {

using toolkit::utils::maxOf;
using toolkit::utils::minOf;

using engine::display::DisplayObject;
using engine::events::Event;
using engine::events::KeyboardEvent;
using engine::events::Touch;
using engine::events::TouchEvent;
using engine::events::TouchPhase;
using platform::Function;
using platform::Object;
using platform::Ref;
using platform::Value;
using platform::geom::Point;
using toolkit::core::PropertyProxy;
using toolkit::skins::StateWithToggleValueSelector;

namespace {

constexpr uint32_t kEscape = 27;
constexpr uint32_t kSpace = 32;

bool sameNumber(double a, double b) {
    return a == b;  // NaN never counts as equal: setting NaN always invalidates
}

// The touches of one event on one button. One vector serves every button, so a touch event
// allocates nothing here; it is emptied before any event leaves the button.
TouchEvent::Touches& buttonHelperTouches() {
    static TouchEvent::Touches touches;
    return touches;
}

// Decides what effectiveIconPosition lets through. A new position needs an entry here as well as a
// branch in positionLabelAndIcon, or it is laid out as "left".
bool isKnownIconPosition(std::string_view value) {
    return value == Button::ICON_POSITION_TOP || value == Button::ICON_POSITION_RIGHT ||
           value == Button::ICON_POSITION_BOTTOM || value == Button::ICON_POSITION_LEFT ||
           value == Button::ICON_POSITION_MANUAL || value == Button::ICON_POSITION_LEFT_BASELINE ||
           value == Button::ICON_POSITION_RIGHT_BASELINE;
}

}  // namespace

// NaN as the original skin size means "not measured yet"; refreshSkin fills it in from the first
// skin shown. mStateNames is the list setCurrentState checks against, so a state missing from it
// cannot be entered.
Button::Button()
    : mOriginalSkinWidth(kNaN),
      mOriginalSkinHeight(kNaN),
      mStateNames{STATE_UP, STATE_DOWN, STATE_HOVER, STATE_DISABLED},
      mSkinSelector(platform::make<StateWithToggleValueSelector>()),
      mLabelPropertiesSelector(platform::make<StateWithToggleValueSelector>()),
      mIconSelector(platform::make<StateWithToggleValueSelector>()) {
    // Weak: the bags may outlive the button, which holds them.
    mChildPropertiesListener = Function::weak(this, &Button::childProperties_onChange);
    setIsQuickHitAreaEnabled(true);
    addEventListener(TouchEvent::TOUCH, Function::bind(this, &Button::button_touchHandler));
    addEventListener(Event::REMOVED_FROM_STAGE,
                     Function::bind(this, &Button::button_removedFromStageHandler));
}

Button::~Button() = default;

// Built once, on first use, on top of the base control's table, and shared by all buttons. It is
// what makes these properties reachable by name.
const platform::PropertyTable& Button::propertyTable() {
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(&ToolkitControl::propertyTable());
        using C = Button;
        t.add<C>("currentState", &C::currentState, &C::setCurrentState)
            .add<C>("label", &C::label, &C::setLabel)
            .add<C>("isToggle", &C::isToggle, &C::setIsToggle)
            .add<C>("isSelected", &C::isSelected, &C::setIsSelected)
            .add<C>("iconPosition", &C::iconPosition, &C::setIconPosition)
            .add<C>("horizontalAlign", &C::horizontalAlign, &C::setHorizontalAlign)
            .add<C>("verticalAlign", &C::verticalAlign, &C::setVerticalAlign)
            .add<C>("gap", &C::gap, &C::setGap)
            .add<C>("padding", &C::padding, &C::setPadding)
            .add<C>("paddingTop", &C::paddingTop, &C::setPaddingTop)
            .add<C>("paddingRight", &C::paddingRight, &C::setPaddingRight)
            .add<C>("paddingBottom", &C::paddingBottom, &C::setPaddingBottom)
            .add<C>("paddingLeft", &C::paddingLeft, &C::setPaddingLeft)
            .add<C>("labelOffsetX", &C::labelOffsetX, &C::setLabelOffsetX)
            .add<C>("labelOffsetY", &C::labelOffsetY, &C::setLabelOffsetY)
            .add<C>("iconOffsetX", &C::iconOffsetX, &C::setIconOffsetX)
            .add<C>("iconOffsetY", &C::iconOffsetY, &C::setIconOffsetY)
            .add<C>("autoFlatten", &C::autoFlatten, &C::setAutoFlatten);
        // This one is a plain field with no getter and setter pair, so its entry is made by hand.
        // Writing it raises no flag: the touch handler reads it at the next move of a pressing
        // touch.
        platform::Property keepDown;
        keepDown.get = [](const Object& o) {
            return Value(static_cast<const C&>(o).keepDownStateOnRollOut);
        };
        keepDown.set = [](Object& o, const Value& v) {
            static_cast<C&>(o).keepDownStateOnRollOut = platform::toBoolean(v);
        };
        t.add("keepDownStateOnRollOut", std::move(keepDown));

        using Getter = DisplayObject* (C::*)() const;
        using Setter = void (C::*)(DisplayObject*);
        const std::tuple<const char*, Getter, Setter> displayObjects[] = {
            {"defaultSkin", &C::defaultSkin, &C::setDefaultSkin},
            {"defaultSelectedSkin", &C::defaultSelectedSkin, &C::setDefaultSelectedSkin},
            {"upSkin", &C::upSkin, &C::setUpSkin},
            {"downSkin", &C::downSkin, &C::setDownSkin},
            {"hoverSkin", &C::hoverSkin, &C::setHoverSkin},
            {"disabledSkin", &C::disabledSkin, &C::setDisabledSkin},
            {"selectedUpSkin", &C::selectedUpSkin, &C::setSelectedUpSkin},
            {"selectedDownSkin", &C::selectedDownSkin, &C::setSelectedDownSkin},
            {"selectedHoverSkin", &C::selectedHoverSkin, &C::setSelectedHoverSkin},
            {"selectedDisabledSkin", &C::selectedDisabledSkin, &C::setSelectedDisabledSkin},
            {"defaultIcon", &C::defaultIcon, &C::setDefaultIcon},
            {"defaultSelectedIcon", &C::defaultSelectedIcon, &C::setDefaultSelectedIcon},
            {"upIcon", &C::upIcon, &C::setUpIcon},
            {"downIcon", &C::downIcon, &C::setDownIcon},
            {"hoverIcon", &C::hoverIcon, &C::setHoverIcon},
            {"disabledIcon", &C::disabledIcon, &C::setDisabledIcon},
            {"selectedUpIcon", &C::selectedUpIcon, &C::setSelectedUpIcon},
            {"selectedDownIcon", &C::selectedDownIcon, &C::setSelectedDownIcon},
            {"selectedHoverIcon", &C::selectedHoverIcon, &C::setSelectedHoverIcon},
            {"selectedDisabledIcon", &C::selectedDisabledIcon, &C::setSelectedDisabledIcon},
        };
        for (const auto& [name, getter, setter] : displayObjects) t.add<C>(name, getter, setter);

        using BagGetter = PropertyProxy* (C::*)() const;
        using BagSetter = void (C::*)(const Value&);
        // These setters take a Value while the getters return a PropertyProxy, so the entries are
        // put together by hand below. Reading one of them by name creates the bag if it does not
        // exist yet, as bag() does.
        const std::tuple<const char*, BagGetter, BagSetter> bags[] = {
            {"defaultLabelProperties", &C::defaultLabelProperties, &C::setDefaultLabelProperties},
            {"defaultSelectedLabelProperties", &C::defaultSelectedLabelProperties,
             &C::setDefaultSelectedLabelProperties},
            {"upLabelProperties", &C::upLabelProperties, &C::setUpLabelProperties},
            {"downLabelProperties", &C::downLabelProperties, &C::setDownLabelProperties},
            {"hoverLabelProperties", &C::hoverLabelProperties, &C::setHoverLabelProperties},
            {"disabledLabelProperties", &C::disabledLabelProperties,
             &C::setDisabledLabelProperties},
            {"selectedUpLabelProperties", &C::selectedUpLabelProperties,
             &C::setSelectedUpLabelProperties},
            {"selectedDownLabelProperties", &C::selectedDownLabelProperties,
             &C::setSelectedDownLabelProperties},
            {"selectedHoverLabelProperties", &C::selectedHoverLabelProperties,
             &C::setSelectedHoverLabelProperties},
            {"selectedDisabledLabelProperties", &C::selectedDisabledLabelProperties,
             &C::setSelectedDisabledLabelProperties},
        };
        for (const auto& bag : bags) {
            // The member pointers are copied into the lambdas, which outlive the local array.
            const BagGetter getter = std::get<1>(bag);
            const BagSetter setter = std::get<2>(bag);
            platform::Property p;
            p.get = [getter](const Object& o) {
                return Value((static_cast<const C&>(o).*getter)());
            };
            p.set = [setter](Object& o, const Value& v) { (static_cast<C&>(o).*setter)(v); };
            t.add(std::get<0>(bag), std::move(p));
        }
        return t;
    }();
    return table;
}

// Lets code that holds just an Object reach the table, in the way refreshLabelStyles asks a text
// renderer for its own.
const platform::PropertyTable* Button::properties() const {
    return &propertyTable();
}

// Disabling also forgets the touch in progress, so its release cannot trigger the button after it
// is enabled again. Enabling goes back to "up" only from "disabled"; a state that was set by hand
// in the meantime is kept.
void Button::setIsEnabled(bool value) {
    if (isEnabled() == value) return;
    ToolkitControl::setIsEnabled(value);
    if (!value) {
        setTouchable(false);
        setCurrentState(STATE_DISABLED);
        mTouchPointID = -1;
    } else {
        if (mCurrentState == STATE_DISABLED) setCurrentState(STATE_UP);
        setTouchable(true);
    }
}

// An unknown name throws before anything has changed. A valid one just raises the state flag; the
// skin, icon and label style follow at the next draw.
void Button::setCurrentState(const std::string& value) {
    if (mCurrentState == value) return;
    if (std::find(mStateNames.begin(), mStateNames.end(), value) == mStateNames.end()) {
        throw platform::ArgumentError("Invalid state: " + value + ".");
    }
    mCurrentState = value;
    invalidate(INVALIDATION_FLAG_STATE);
}

void Button::setLabel(const std::string& value) {
    if (mLabel == value) return;
    mLabel = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

// CHANGE goes out after the field is set, so listeners read the new value. Setting the present
// value sends nothing, which ends the round when two controls copy their selection to each other.
void Button::setIsSelected(bool value) {
    if (mIsSelected == value) return;
    mIsSelected = value;
    invalidate(INVALIDATION_FLAG_SELECTED);
    dispatchEventWith(Event::CHANGE);
}

// Shared body of the numeric style setters. The field comes in by reference, and an unchanged
// number raises no flag and so costs no redraw.
void Button::setStyle(double& field, double value) {
    if (sameNumber(field, value)) return;
    field = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setStyle(std::string& field, const std::string& value) {
    if (field == value) return;
    field = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setIconPosition(const std::string& value) {
    setStyle(mIconPosition, value);
}

void Button::setHorizontalAlign(const std::string& value) {
    setStyle(mHorizontalAlign, value);
}

void Button::setVerticalAlign(const std::string& value) {
    setStyle(mVerticalAlign, value);
}

void Button::setGap(double value) {
    setStyle(mGap, value);
}

// Sets the four sides one by one, so a later call for a single side overrides this. Sides that
// already have the value raise no flag.
void Button::setPadding(double value) {
    setPaddingTop(value);
    setPaddingRight(value);
    setPaddingBottom(value);
    setPaddingLeft(value);
}

void Button::setPaddingTop(double value) {
    setStyle(mPaddingTop, value);
}

void Button::setPaddingRight(double value) {
    setStyle(mPaddingRight, value);
}

void Button::setPaddingBottom(double value) {
    setStyle(mPaddingBottom, value);
}

void Button::setPaddingLeft(double value) {
    setStyle(mPaddingLeft, value);
}

void Button::setLabelOffsetX(double value) {
    setStyle(mLabelOffsetX, value);
}

void Button::setLabelOffsetY(double value) {
    setStyle(mLabelOffsetY, value);
}

void Button::setIconOffsetX(double value) {
    setStyle(mIconOffsetX, value);
}

void Button::setIconOffsetY(double value) {
    setStyle(mIconOffsetY, value);
}

// Two functions are not compared, so passing a non-empty one invalidates even if it is the one
// already set; just clearing an empty one is skipped. While a function is set, refreshSkin asks it
// instead of the selector.
void Button::setStateToSkinFunction(StateToDisplayObjectFunction value) {
    if (!value && !mStateToSkinFunction) return;
    mStateToSkinFunction = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setStateToIconFunction(StateToDisplayObjectFunction value) {
    if (!value && !mStateToIconFunction) return;
    mStateToIconFunction = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setStateToLabelPropertiesFunction(StateToLabelPropertiesFunction value) {
    if (!value && !mStateToLabelPropertiesFunction) return;
    mStateToLabelPropertiesFunction = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

// A new factory has its own flag because the renderer must be replaced, not just restyled: draw
// answers it with createLabel and then gives the new renderer its text and styles again.
void Button::setLabelFactory(TextRendererFactory value) {
    if (!value && !mLabelFactory) return;
    mLabelFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

// Takes effect at once rather than at the next draw. Any flattened form is dropped first,
// whichever way the setting goes; while it is on, draw renews the flattened form at its end.
void Button::setAutoFlatten(bool value) {
    if (mAutoFlatten == value) return;
    mAutoFlatten = value;
    unflatten();
    if (mAutoFlatten) flatten();
}

// Serves skins and icons, which are both display objects. Label properties have a selector of
// their own, reached through bag and setBag.
StateWithToggleValueSelector& Button::selector(Family family) const {
    return family == Family::Skin ? *mSkinSelector : *mIconSelector;
}

// The unchecked cast relies on these two selectors holding display objects, which the typed
// setters of this class see to. Storing another kind of object there would break it.
DisplayObject* Button::entry(Family family, std::string_view state, bool isSelected) const {
    return static_cast<DisplayObject*>(selector(family).getValueForState(state, isSelected));
}

void Button::setEntry(Family family, std::string_view state, bool isSelected,
                      DisplayObject* value) {
    StateWithToggleValueSelector& values = selector(family);
    // Objects are compared by identity, so storing the same skin again raises no flag, even if its
    // own look has changed since.
    if (values.getValueForState(state, isSelected) == value) return;
    values.setValueForState(value, state, isSelected);
    invalidate(INVALIDATION_FLAG_STYLES);
}

DisplayObject* Button::defaultSkin() const {
    return static_cast<DisplayObject*>(mSkinSelector->defaultValue.get());
}

void Button::setDefaultSkin(DisplayObject* value) {
    if (mSkinSelector->defaultValue.get() == value) return;
    mSkinSelector->defaultValue = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

DisplayObject* Button::defaultSelectedSkin() const {
    return static_cast<DisplayObject*>(mSkinSelector->defaultSelectedValue.get());
}

void Button::setDefaultSelectedSkin(DisplayObject* value) {
    if (mSkinSelector->defaultSelectedValue.get() == value) return;
    mSkinSelector->defaultSelectedValue = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

DisplayObject* Button::defaultIcon() const {
    return static_cast<DisplayObject*>(mIconSelector->defaultValue.get());
}

void Button::setDefaultIcon(DisplayObject* value) {
    if (mIconSelector->defaultValue.get() == value) return;
    mIconSelector->defaultValue = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

DisplayObject* Button::defaultSelectedIcon() const {
    return static_cast<DisplayObject*>(mIconSelector->defaultSelectedValue.get());
}

void Button::setDefaultSelectedIcon(DisplayObject* value) {
    if (mIconSelector->defaultSelectedValue.get() == value) return;
    mIconSelector->defaultSelectedValue = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

namespace {

// The bag slot of one state, or of a default when the state is empty.
Object* bagSlot(const StateWithToggleValueSelector& values, std::string_view state,
                bool isSelected) {
    if (!state.empty()) return values.getValueForState(state, isSelected);
    return isSelected ? values.defaultSelectedValue.get() : values.defaultValue.get();
}

// Must choose the slot exactly as bagSlot does; otherwise setBag would unhook the listener from
// one bag and replace another.
void storeBag(StateWithToggleValueSelector& values, std::string_view state, bool isSelected,
              Ref<PropertyProxy> bag) {
    if (!state.empty()) {
        values.setValueForState(std::move(bag), state, isSelected);
    } else if (isSelected) {
        values.defaultSelectedValue = std::move(bag);
    } else {
        values.defaultValue = std::move(bag);
    }
}

}  // namespace

// Creates the bag on first access, so callers can set properties on the result without a null
// check. The method can be const because the selector is held by pointer. The selector owns the
// bag, so the returned pointer is good until setBag replaces that slot. The listener given to a
// new bag makes later edits of it invalidate the button.
PropertyProxy* Button::bag(std::string_view state, bool isSelected) const {
    StateWithToggleValueSelector& values = *mLabelPropertiesSelector;
    if (auto* existing = dynamic_cast<PropertyProxy*>(bagSlot(values, state, isSelected))) {
        return existing;
    }
    auto created = platform::make<PropertyProxy>(mChildPropertiesListener);
    PropertyProxy* result = created.get();
    storeBag(values, state, isSelected, std::move(created));
    return result;
}

// A PropertyProxy is taken as it is and thus may be shared with other owners; another value is
// converted by fromObject.
void Button::setBag(std::string_view state, bool isSelected, const Value& value) {
    Ref<PropertyProxy> next(value.as<PropertyProxy>());
    if (!next) next = PropertyProxy::fromObject(value);
    StateWithToggleValueSelector& values = *mLabelPropertiesSelector;
    if (auto* old = dynamic_cast<PropertyProxy*>(bagSlot(values, state, isSelected))) {
        // The old bag may live on elsewhere and must stop invalidating this button. Removing
        // before adding also covers the case where the same bag is set again: in the other order
        // it would end up without the listener.
        old->removeOnChangeCallback(mChildPropertiesListener);
    }
    next->addOnChangeCallback(mChildPropertiesListener);
    storeBag(values, state, isSelected, std::move(next));
    invalidate(INVALIDATION_FLAG_STYLES);
}

PropertyProxy* Button::defaultLabelProperties() const {
    return bag({}, false);
}

void Button::setDefaultLabelProperties(const Value& value) {
    setBag({}, false, value);
}

PropertyProxy* Button::defaultSelectedLabelProperties() const {
    return bag({}, true);
}

void Button::setDefaultSelectedLabelProperties(const Value& value) {
    setBag({}, true, value);
}

// Whichever property changed, the whole bag is applied again at the next draw by
// refreshLabelStyles.
void Button::childProperties_onChange(PropertyProxy*, std::string) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

DisplayObject* Button::labelDisplay() const {
    return labelTextRenderer ? labelTextRenderer->asDisplayObject() : nullptr;
}

const std::string& Button::effectiveIconPosition() const {
    // An unknown position has no layout of its own; taken as "left" it cannot leave the icon
    // where a former layout put it (and move it by the offset again on every layout).
    static const std::string left = ICON_POSITION_LEFT;
    return isKnownIconPosition(mIconPosition) ? mIconPosition : left;
}

// Turns the raised flags into work, from the parts that others depend on to those that depend on
// them.
void Button::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool selectedInvalid = isInvalid(INVALIDATION_FLAG_SELECTED);
    const bool textRendererInvalid = isInvalid(INVALIDATION_FLAG_TEXT_RENDERER);
    const bool focusInvalid = isInvalid(INVALIDATION_FLAG_FOCUS);
    const bool looksInvalid = stylesInvalid || stateInvalid || selectedInvalid;

    // The steps below use the renderer without a null check, so the text renderer flag has to be
    // raised by the time of the first draw. A fresh renderer knows neither text nor styles, which
    // is why this flag also leads to refreshLabelData and refreshLabelStyles.
    if (textRendererInvalid) createLabel();
    if (textRendererInvalid || dataInvalid) refreshLabelData();
    if (looksInvalid) {
        refreshSkin();
        refreshIcon();
    }
    if (textRendererInvalid || looksInvalid) refreshLabelStyles();
    // The call stands on the left of the ||, so it runs even when the size flag is already raised.
    // Its result joins the flag because a size found here needs the skin scaled and the content
    // laid out in this same pass.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    if (looksInvalid || sizeInvalid) scaleSkin();
    if (textRendererInvalid || looksInvalid || dataInvalid || sizeInvalid) layoutContent();
    if (sizeInvalid || focusInvalid) refreshFocusIndicator();
    if (mAutoFlatten) {
        // Comes last, so that the flattened form is made from children already in their final
        // places.
        unflatten();
        flatten();
    }
}

// Removes the former renderer before making the new one, so if a throw follows, the button is left
// without a label. The button's own factory goes before the shared default.
void Button::createLabel() {
    if (labelTextRenderer) {
        removeChild(labelDisplay(), true);
        labelTextRenderer = nullptr;
    }
    const TextRendererFactory& factory = mLabelFactory ? mLabelFactory : defaultTextRendererFactory;
    if (!factory)
        throw platform::TypeError("The button has no text renderer factory for its label");
    labelTextRenderer = factory();
    if (!labelTextRenderer) throw platform::TypeError("The label factory made no text renderer");
    labelTextRenderer->nameList()->add(labelName);
    addChild(labelDisplay());
}

// A button without a label keeps its renderer but hides it, so the rest of draw can go on using
// it.
void Button::refreshLabelData() {
    labelTextRenderer->setText(mLabel);
    labelDisplay()->setVisible(hasLabel());
}

// Puts a new skin or icon in place of the shown one, or just removes the old one when next is
// null. An unchanged object is left alone and keeps its place among the children. The skin goes in
// at index 0 to lie behind the label and icon; an icon is added on top.
void Button::replaceChild(Ref<DisplayObject>& current, DisplayObject* next, bool atBottom) {
    if (current.get() == next) return;
    if (current) removeChild(current.get());
    current = next;
    if (!current) return;
    if (atBottom) {
        addChildAt(current.get(), 0);
    } else {
        addChild(current.get());
    }
}

// The old skin is passed along so that the function or the selector can reuse it. The local
// reference keeps it alive until the swap is over.
void Button::refreshSkin() {
    const Ref<DisplayObject> old = currentSkin;
    Ref<DisplayObject> next =
        mStateToSkinFunction ? mStateToSkinFunction(this, mCurrentState, old.get())
                             : Ref<DisplayObject>(static_cast<DisplayObject*>(
                                   mSkinSelector->updateValue(this, mCurrentState, old.get())));
    replaceChild(currentSkin, next.get(), true);
    // Measured once, before scaleSkin stretches the skin. autoSizeIfNeeded takes this size as the
    // minimum, so measuring a stretched skin later would keep the button from shrinking again. A
    // toolkit control is validated first to bring its size up to date.
    if (currentSkin && (std::isnan(mOriginalSkinWidth) || std::isnan(mOriginalSkinHeight))) {
        if (auto* control = dynamic_cast<core::IToolkitControl*>(currentSkin.get())) {
            control->validate();
        }
        mOriginalSkinWidth = currentSkin->width();
        mOriginalSkinHeight = currentSkin->height();
    }
}

// Works like refreshSkin, but the icon is not measured or scaled: it keeps its own size, which
// autoSizeIfNeeded and the layout read directly.
void Button::refreshIcon() {
    const Ref<DisplayObject> old = currentIcon;
    Ref<DisplayObject> next =
        mStateToIconFunction ? mStateToIconFunction(this, mCurrentState, old.get())
                             : Ref<DisplayObject>(static_cast<DisplayObject*>(
                                   mIconSelector->updateValue(this, mCurrentState, old.get())));
    replaceChild(currentIcon, next.get(), false);
}

// Copies the properties for the current state onto the renderer. Nothing is reset first, so a
// property set for one state stays until another bag names it: if the "down" bag sets a colour,
// the "up" bag has to set it too to bring the old one back.
void Button::refreshLabelStyles() {
    const Ref<PropertyProxy> properties =
        mStateToLabelPropertiesFunction
            ? mStateToLabelPropertiesFunction(this, mCurrentState)
            : Ref<PropertyProxy>(dynamic_cast<PropertyProxy*>(
                  mLabelPropertiesSelector->updateValue(this, mCurrentState, nullptr)));
    if (!properties) return;
    Object& renderer = *labelTextRenderer.object();
    const platform::PropertyTable* table = renderer.properties();
    if (!table) return;
    // Index 0 serves as both the start and the end mark of the walk, so an empty bag ends it at
    // once.
    for (int32_t i = properties->nextNameIndex(0); i != 0; i = properties->nextNameIndex(i)) {
        const std::string name = properties->nextName(i);
        // Names the renderer does not have are skipped.
        if (table->find(name)) platform::setProperty(renderer, name, properties->nextValue(i));
    }
}

// Works out the dimensions that were not set explicitly, which NaN marks, and passes explicit ones
// through untouched. The result is that of setSizeInternal, which draw takes to mean that the size
// changed.
bool Button::autoSizeIfNeeded() {
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    // The width limit has to be set before measuring, since the measured text can depend on it.
    refreshMaxLabelWidth(true);
    const Point labelSize = labelTextRenderer->measureText();
    if (auto* control = dynamic_cast<core::IToolkitControl*>(currentIcon.get())) {
        control->validate();
    }
    const std::string& position = effectiveIconPosition();
    const bool hasIcon = static_cast<bool>(currentIcon);
    double newWidth = explicitWidth;
    if (needsWidth) {
        // NaN stands for "no content" and survives the adding of the padding below. A button with
        // neither label nor icon therefore gets the skin's width alone: with a skin of 80 and
        // paddings of 10 it is 80 wide.
        newWidth = kNaN;
        if (hasIcon && hasLabel()) {
            if (position != ICON_POSITION_TOP && position != ICON_POSITION_BOTTOM &&
                position != ICON_POSITION_MANUAL) {
                // An infinite gap means that icon and label are pushed to opposite sides, which
                // gives no usable width, so the smaller padding stands in as the least gap. With
                // paddings 10 and 14, an icon of 16 and a label of 60, the width is 16 + 10 + 60 +
                // 24 = 110; a skin originally 120 wide raises it to 120.
                const double gap = mGap == kInfinity ? minOf(mPaddingLeft, mPaddingRight) : mGap;
                newWidth = (currentIcon->width() + gap) + labelSize.x;
            } else {
                newWidth = maxOf(currentIcon->width(), labelSize.x);
            }
        } else if (hasIcon) {
            newWidth = currentIcon->width();
        } else if (hasLabel()) {
            newWidth = labelSize.x;
        }
        newWidth = newWidth + (mPaddingLeft + mPaddingRight);
        if (std::isnan(newWidth)) {
            newWidth = std::isnan(mOriginalSkinWidth) ? 0 : mOriginalSkinWidth;
        } else if (!std::isnan(mOriginalSkinWidth)) {
            newWidth = maxOf(newWidth, mOriginalSkinWidth);
        }
    }
    double newHeight = explicitHeight;
    if (needsHeight) {
        newHeight = kNaN;
        if (hasIcon && hasLabel()) {
            // Here the stacked positions add up and the others take the taller part, the reverse
            // of the width. An icon of 16 above a label of 20 with a gap of 4 and paddings of 6
            // gives 40 + 12 = 52.
            if (position == ICON_POSITION_TOP || position == ICON_POSITION_BOTTOM) {
                const double gap = mGap == kInfinity ? minOf(mPaddingTop, mPaddingBottom) : mGap;
                newHeight = (currentIcon->height() + gap) + labelSize.y;
            } else {
                newHeight = maxOf(currentIcon->height(), labelSize.y);
            }
        } else if (hasIcon) {
            newHeight = currentIcon->height();
        } else if (hasLabel()) {
            newHeight = labelSize.y;
        }
        newHeight = newHeight + (mPaddingTop + mPaddingBottom);
        if (std::isnan(newHeight)) {
            newHeight = std::isnan(mOriginalSkinHeight) ? 0 : mOriginalSkinHeight;
        } else if (!std::isnan(mOriginalSkinHeight)) {
            newHeight = maxOf(newHeight, mOriginalSkinHeight);
        }
    }
    return setSizeInternal(newWidth, newHeight, false);
}

// Stretches the skin over the whole button. Sizes are compared first, so a skin that already fits
// is not set again.
void Button::scaleSkin() {
    if (!currentSkin) return;
    currentSkin->setX(0);
    currentSkin->setY(0);
    if (currentSkin->width() != actualWidth) currentSkin->setWidth(actualWidth);
    if (currentSkin->height() != actualHeight) currentSkin->setHeight(actualHeight);
}

// Limits the label to the room left beside the padding and a side icon. It is called twice per
// full draw: for measuring, when the final width is unknown and the explicit or maximum width is
// used, and again in layoutContent with the actual width.
void Button::refreshMaxLabelWidth(bool forMeasurement) {
    if (!hasLabel()) return;
    const double available =
        forMeasurement ? (std::isnan(explicitWidth) ? maxWidth() : explicitWidth) : actualWidth;
    const std::string& position = effectiveIconPosition();
    if (currentIcon &&
        (position == ICON_POSITION_LEFT || position == ICON_POSITION_LEFT_BASELINE ||
         position == ICON_POSITION_RIGHT || position == ICON_POSITION_RIGHT_BASELINE)) {
        const double gap = mGap == kInfinity ? minOf(mPaddingLeft, mPaddingRight) : mGap;
        // With 200 available, paddings of 10, an icon of 16 and a gap of 4, the label may take
        // 160. An icon above, below or placed by hand takes no width from it, which leaves 180.
        labelTextRenderer->setMaxWidth(available - mPaddingLeft - mPaddingRight -
                                       currentIcon->width() - gap);
    } else {
        labelTextRenderer->setMaxWidth(available - mPaddingLeft - mPaddingRight);
    }
}

// Sizes come first and positions after: the icon and label are validated so that their widths and
// heights are current when the positioning methods read them.
void Button::layoutContent() {
    if (auto* control = dynamic_cast<core::IToolkitControl*>(currentIcon.get())) {
        control->validate();
    }
    refreshMaxLabelWidth(false);
    const std::string& position = effectiveIconPosition();
    DisplayObject* label = labelDisplay();
    if (hasLabel()) {
        labelTextRenderer->validate();
        // Places the label as if it were alone. positionLabelAndIcon starts from this position and
        // moves the label aside for the icon.
        positionSingleChild(label);
        if (currentIcon && position != ICON_POSITION_MANUAL) positionLabelAndIcon();
    } else if (currentIcon && position != ICON_POSITION_MANUAL) {
        positionSingleChild(currentIcon.get());
    }
    if (currentIcon) {
        if (position == ICON_POSITION_MANUAL) {
            currentIcon->setX(mPaddingLeft);
            currentIcon->setY(mPaddingTop);
        }
        // Offsets are added to the current position, so x and y must have been set afresh above or
        // they would add up from one layout to the next. They come last because the icon is placed
        // relative to the label; an offset of the label therefore does not drag the icon along.
        currentIcon->setX(currentIcon->x() + mIconOffsetX);
        currentIcon->setY(currentIcon->y() + mIconOffsetY);
    }
    if (hasLabel()) {
        label->setX(label->x() + mLabelOffsetX);
        label->setY(label->y() + mLabelOffsetY);
    }
}

// Aligns one object within the padding; alignment values other than the two tested ones centre it.
void Button::positionSingleChild(DisplayObject* displayObject) {
    const double w = displayObject->width();
    if (mHorizontalAlign == HORIZONTAL_ALIGN_LEFT) {
        displayObject->setX(mPaddingLeft);
    } else if (mHorizontalAlign == HORIZONTAL_ALIGN_RIGHT) {
        displayObject->setX((actualWidth - mPaddingRight) - w);
    } else {
        // With a width of 200, paddings 10 and 30 and an object 60 wide, x is 10 + (200 - 10 - 30
        // - 60) / 2 = 60. It is the middle of the padded area, not of the button.
        displayObject->setX(mPaddingLeft + ((actualWidth - mPaddingLeft) - mPaddingRight - w) / 2);
    }
    const double h = displayObject->height();
    if (mVerticalAlign == VERTICAL_ALIGN_TOP) {
        displayObject->setY(mPaddingTop);
    } else if (mVerticalAlign == VERTICAL_ALIGN_BOTTOM) {
        displayObject->setY((actualHeight - mPaddingBottom) - h);
    } else {
        displayObject->setY(mPaddingTop + ((actualHeight - mPaddingTop) - mPaddingBottom - h) / 2);
    }
}

// Needs the label already placed by positionSingleChild and the icon at its final size. It works
// in two steps: first along the axis on which the two sit side by side, then across it. The gap g
// may be infinite and must not enter the sums, so the pushed-apart case is handled separately in
// each branch.
void Button::positionLabelAndIcon() {
    DisplayObject* label = labelDisplay();
    DisplayObject* icon = currentIcon.get();
    const std::string& position = effectiveIconPosition();
    const double W = actualWidth;
    const double H = actualHeight;
    const double T = mPaddingTop;
    const double R = mPaddingRight;
    const double B = mPaddingBottom;
    const double L = mPaddingLeft;
    const double g = mGap;
    const bool pushedApart = g == kInfinity;

    // Along the icon's side: the label moves over to make room, then the icon sits beside it.
    if (position == ICON_POSITION_TOP) {
        if (pushedApart) {
            icon->setY(T);
            label->setY((H - B) - label->height());
        } else {
            // A label aligned to the top gives way by the full icon height plus gap, and a centred
            // one by half, which keeps the pair centred. A label at the bottom stays, since the
            // icon goes above it.
            if (mVerticalAlign == VERTICAL_ALIGN_TOP) {
                label->setY(label->y() + (icon->height() + g));
            } else if (mVerticalAlign == VERTICAL_ALIGN_MIDDLE) {
                label->setY(label->y() + (icon->height() + g) / 2);
            }
            icon->setY((label->y() - icon->height()) - g);
        }
    } else if (position == ICON_POSITION_RIGHT || position == ICON_POSITION_RIGHT_BASELINE) {
        if (pushedApart) {
            label->setX(L);
            icon->setX((W - R) - icon->width());
        } else {
            // With right alignment, a width of 200, paddings of 10, a label of 60, an icon of 16
            // and a gap of 4, the label moves from 130 to 110. The icon then lands at 174 and ends
            // at 190, right at the padding.
            if (mHorizontalAlign == HORIZONTAL_ALIGN_RIGHT) {
                label->setX(label->x() - (icon->width() + g));
            } else if (mHorizontalAlign == HORIZONTAL_ALIGN_CENTER) {
                label->setX(label->x() - (icon->width() + g) / 2);
            }
            icon->setX((label->x() + label->width()) + g);
        }
    } else if (position == ICON_POSITION_BOTTOM) {
        if (pushedApart) {
            label->setY(T);
            icon->setY((H - B) - icon->height());
        } else {
            // Mirrors the top case: a label at the bottom makes full room below itself, while one
            // at the top stays where it is.
            if (mVerticalAlign == VERTICAL_ALIGN_BOTTOM) {
                label->setY(label->y() - (icon->height() + g));
            } else if (mVerticalAlign == VERTICAL_ALIGN_MIDDLE) {
                label->setY(label->y() - (icon->height() + g) / 2);
            }
            icon->setY((label->y() + label->height()) + g);
        }
    } else if (position == ICON_POSITION_LEFT || position == ICON_POSITION_LEFT_BASELINE) {
        if (pushedApart) {
            icon->setX(L);
            label->setX((W - R) - label->width());
        } else {
            // Centred in a width of 200 with paddings of 10, a label of 60 starts at 70. An icon
            // of 16 and a gap of 4 move it to 80 and put the icon at 60, so the pair covers 60 to
            // 140 and its middle is still 100.
            if (mHorizontalAlign == HORIZONTAL_ALIGN_LEFT) {
                label->setX(label->x() + (g + icon->width()));
            } else if (mHorizontalAlign == HORIZONTAL_ALIGN_CENTER) {
                label->setX(label->x() + (g + icon->width()) / 2);
            }
            icon->setX((label->x() - g) - icon->width());
        }
    }

    // Across it: the label keeps its own place, the icon follows the alignment or the baseline.
    if (position == ICON_POSITION_LEFT || position == ICON_POSITION_RIGHT) {
        if (mVerticalAlign == VERTICAL_ALIGN_TOP) {
            icon->setY(T);
        } else if (mVerticalAlign == VERTICAL_ALIGN_BOTTOM) {
            icon->setY((H - B) - icon->height());
        } else {
            icon->setY(T + ((H - T) - B - icon->height()) / 2);
        }
    } else if (position == ICON_POSITION_LEFT_BASELINE ||
               position == ICON_POSITION_RIGHT_BASELINE) {
        // Sets the icon's bottom edge on the text's baseline: with the label at 20, a baseline of
        // 15 and an icon 16 high, y is 19 and the icon ends at 35.
        icon->setY((label->y() + labelTextRenderer->baseline()) - icon->height());
    } else if (position == ICON_POSITION_TOP || position == ICON_POSITION_BOTTOM) {
        if (mHorizontalAlign == HORIZONTAL_ALIGN_LEFT) {
            icon->setX(L);
        } else if (mHorizontalAlign == HORIZONTAL_ALIGN_RIGHT) {
            icon->setX((W - R) - icon->width());
        } else {
            icon->setX(L + ((W - L) - R - icon->width()) / 2);
        }
    }
}

// TRIGGERED goes out before a toggle flips, so its listeners still read the old isSelected; CHANGE
// follows from setIsSelected.
void Button::trigger() {
    dispatchEventWith(Event::TRIGGERED);
    if (mIsToggle) setIsSelected(!mIsSelected);
}

// Has two modes. While no touch holds the button, it looks for one that begins or hovers; once
// mTouchPointID is set, it follows that touch alone until it ends, and other fingers have no
// effect.
void Button::button_touchHandler(TouchEvent* event) {
    if (!isEnabled()) return;
    TouchEvent::Touches& touches = buttonHelperTouches();
    event->getTouches(this, {}, touches);
    // An event without touches on this button means that the pointer has left it, which ends the
    // hover look.
    if (touches.empty()) {
        setCurrentState(STATE_UP);
        return;
    }
    if (mTouchPointID >= 0) {
        // Held by a reference of its own, because the shared vector is emptied before the touch is
        // used.
        Ref<Touch> touch;
        for (const Ref<Touch>& candidate : touches) {
            if (candidate->id() == mTouchPointID) {
                touch = candidate;
                break;
            }
        }
        touches.clear();
        if (!touch) {
            setCurrentState(STATE_UP);
            return;
        }
        // Over the button only when nothing lies above it at that point.
        DisplayObject* hit =
            stage() ? stage()->hitTest(Point(touch->globalX(), touch->globalY()), true) : nullptr;
        const bool isOver = hit && contains(hit);
        if (touch->phase() == TouchPhase::MOVED) {
            // keepDownStateOnRollOut affects the look alone: a release outside the button still
            // triggers nothing, since the branch for ENDED tests isOver itself.
            setCurrentState(isOver || keepDownStateOnRollOut ? STATE_DOWN : STATE_UP);
        } else if (touch->phase() == TouchPhase::ENDED) {
            // Released before any event goes out, so listeners find the button free for a new
            // press.
            mTouchPointID = -1;
            // A touch the application ended (it left the foreground) is no release.
            if (isOver && !touch->cancelled()) {
                // The hover look returns only if a hovering pointer has been seen before; after a
                // plain finger touch the button goes back to "up". The state is set before
                // trigger, so a listener that disables the button has the last word on it.
                setCurrentState(mIsHoverSupported ? STATE_HOVER : STATE_UP);
                trigger();
            } else {
                setCurrentState(STATE_UP);
            }
        }
        return;
    }
    for (const Ref<Touch>& candidate : touches) {
        if (candidate->phase() == TouchPhase::BEGAN) {
            // The id is copied because clearing the vector may destroy the touch that candidate
            // refers to. For the same reason the method returns from inside the loop instead of
            // going on with it.
            const int32_t id = candidate->id();
            touches.clear();
            dispatchEventWith(MOUSEDOWN);
            setCurrentState(STATE_DOWN);
            mTouchPointID = id;
            return;
        }
        if (candidate->phase() == TouchPhase::HOVER) {
            touches.clear();
            setCurrentState(STATE_HOVER);
            // Remembered for later releases, which then end in "hover" instead of "up".
            mIsHoverSupported = true;
            return;
        }
    }
    touches.clear();
}

// A press cannot be completed off the stage, so it is dropped here; otherwise the button would
// come back looking pressed and waiting for an old touch.
void Button::button_removedFromStageHandler(Event*) {
    mTouchPointID = -1;
    setCurrentState(isEnabled() ? STATE_UP : STATE_DISABLED);
}

// Listens for keys on the stage while the button has the focus. The listeners are weak, so the
// stage does not keep the button alive through them.
void Button::focusInHandler(Event* event) {
    ToolkitControl::focusInHandler(event);
    if (!stage()) return;
    stage()->addEventListener(KeyboardEvent::KEY_DOWN,
                              Function::weak(this, &Button::stage_keyDownHandler));
    stage()->addEventListener(KeyboardEvent::KEY_UP,
                              Function::weak(this, &Button::stage_keyUpHandler));
}

void Button::focusOutHandler(Event* event) {
    ToolkitControl::focusOutHandler(event);
    if (!stage()) return;
    // Removal works with newly made Function objects, so it relies on two weak functions of the
    // same object and method being equal. Object and method must match those in focusInHandler.
    stage()->removeEventListener(KeyboardEvent::KEY_DOWN,
                                 Function::weak(this, &Button::stage_keyDownHandler));
    stage()->removeEventListener(KeyboardEvent::KEY_UP,
                                 Function::weak(this, &Button::stage_keyUpHandler));
}

// Escape gives up a press, whether by touch or by key, so that the release that follows does not
// trigger.
void Button::stage_keyDownHandler(KeyboardEvent* event) {
    if (event->keyCode() == kEscape) {
        mTouchPointID = -1;
        setCurrentState(STATE_UP);
    }
    // Space is ignored while a touch holds the button, so the two kinds of press do not mix.
    if (mTouchPointID >= 0 || event->keyCode() != kSpace) return;
    mTouchPointID = KEYBOARD_TOUCH_ID;
    setCurrentState(STATE_DOWN);
}

// Triggers on release, and only if the press began here: a space key pressed before the button had
// the focus, or given up with Escape, leaves mTouchPointID different from KEYBOARD_TOUCH_ID.
void Button::stage_keyUpHandler(KeyboardEvent* event) {
    if (mTouchPointID != KEYBOARD_TOUCH_ID || event->keyCode() != kSpace) return;
    mTouchPointID = -1;
    setCurrentState(STATE_UP);
    trigger();
}

}  // namespace toolkit::controls
