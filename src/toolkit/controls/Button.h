#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "platform/Value.h"
#include "toolkit/core/FocusableControl.h"
#include "toolkit/core/ITextRenderer.h"
#include "toolkit/core/IToggle.h"
#include "toolkit/core/ToolkitControl.h"

namespace engine::events {
class KeyboardEvent;
class TouchEvent;
}  // namespace engine::events

namespace toolkit::core {
class PropertyProxy;
}

namespace toolkit::skins {
class StateWithToggleValueSelector;
}

namespace toolkit::controls {

// The push and toggle button. It shows the skin and icon chosen for its state ("up", "down",
// "hover", "disabled") and selection, and a label made by a text renderer whose style comes from
// the property bag of that state. It follows one touch at a time: "MOUSEDOWN" when a touch
// begins on it, "triggered" when the followed touch ends over it, then (for a toggle) a flip of
// `isSelected`, which sends "change". With focus, the space key presses it and escape cancels.
//
// Sizing and placement of skin, label and icon (`autoSizeIfNeeded`, `scaleSkin`, `layoutContent`,
// `refreshMaxLabelWidth`, `positionSingleChild`, `positionLabelAndIcon`) are overridable: list
// item renderers build on them.
class Button : public core::FocusableControl, public virtual core::IToggle {
public:
    static constexpr const char* MOUSEDOWN = "MOUSEDOWN";
    static constexpr const char* MOUSEUP = "MOUSEUP";
    static constexpr const char* MOUSEMOVE = "MOUSEMOVE";
    static constexpr const char* DEFAULT_CHILD_NAME_LABEL = "toolkit-button-label";
    static constexpr const char* ALTERNATE_NAME_CALL_TO_ACTION_BUTTON =
        "toolkit-call-to-action-button";
    static constexpr const char* ALTERNATE_NAME_QUIET_BUTTON = "toolkit-quiet-button";
    static constexpr const char* ALTERNATE_NAME_DANGER_BUTTON = "toolkit-danger-button";
    static constexpr const char* ALTERNATE_NAME_BACK_BUTTON = "toolkit-back-button";
    static constexpr const char* ALTERNATE_NAME_FORWARD_BUTTON = "toolkit-forward-button";
    static constexpr const char* STATE_UP = "up";
    static constexpr const char* STATE_DOWN = "down";
    static constexpr const char* STATE_HOVER = "hover";
    static constexpr const char* STATE_DISABLED = "disabled";
    static constexpr const char* ICON_POSITION_TOP = "top";
    static constexpr const char* ICON_POSITION_RIGHT = "right";
    static constexpr const char* ICON_POSITION_BOTTOM = "bottom";
    static constexpr const char* ICON_POSITION_LEFT = "left";
    static constexpr const char* ICON_POSITION_MANUAL = "manual";
    static constexpr const char* ICON_POSITION_LEFT_BASELINE = "leftBaseline";
    static constexpr const char* ICON_POSITION_RIGHT_BASELINE = "rightBaseline";
    static constexpr const char* HORIZONTAL_ALIGN_LEFT = "left";
    static constexpr const char* HORIZONTAL_ALIGN_CENTER = "center";
    static constexpr const char* HORIZONTAL_ALIGN_RIGHT = "right";
    static constexpr const char* VERTICAL_ALIGN_TOP = "top";
    static constexpr const char* VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr const char* VERTICAL_ALIGN_BOTTOM = "bottom";
    // The id followed while the space key holds the button down.
    static constexpr int32_t KEYBOARD_TOUCH_ID = 2147483647;

    using DisplayObject = engine::display::DisplayObject;
    // Chooses the skin or icon: (button, state, the one shown now).
    using StateToDisplayObjectFunction =
        std::function<platform::Ref<DisplayObject>(Button*, const std::string&, DisplayObject*)>;
    // Chooses the label's property bag: (button, state).
    using StateToLabelPropertiesFunction =
        std::function<platform::Ref<core::PropertyProxy>(Button*, const std::string&)>;

    Button();
    ~Button() override;
    PLATFORM_CLASS_NAME("toolkit.controls::Button")

    const platform::PropertyTable* properties() const override;
    static const platform::PropertyTable& propertyTable();

    // Disabling goes to "disabled" (untouchable first, the followed touch dropped after);
    // enabling from "disabled" goes back to "up".
    void setIsEnabled(bool value) override;

    const std::string& currentState() const { return mCurrentState; }
    // ArgumentError "Invalid state: <value>." for a name outside `stateNames`.
    virtual void setCurrentState(const std::string& value);
    const std::vector<std::string>& stateNames() const { return mStateNames; }

    const std::string& label() const { return mLabel; }
    virtual void setLabel(const std::string& value);
    bool isToggle() const { return mIsToggle; }
    void setIsToggle(bool value) { mIsToggle = value; }
    bool isSelected() const override { return mIsSelected; }
    // A change invalidates "selected" and sends "change".
    void setIsSelected(bool value) override;

    // Any text is kept; layout treats unknown positions as "left" and unknown alignments as
    // centred.
    const std::string& iconPosition() const { return mIconPosition; }
    void setIconPosition(const std::string& value);
    const std::string& horizontalAlign() const { return mHorizontalAlign; }
    void setHorizontalAlign(const std::string& value);
    const std::string& verticalAlign() const { return mVerticalAlign; }
    void setVerticalAlign(const std::string& value);
    // Positive infinity pushes label and icon to opposite sides.
    double gap() const { return mGap; }
    void setGap(double value);
    // Reads the top padding; writes all four.
    double padding() const { return mPaddingTop; }
    void setPadding(double value);
    double paddingTop() const { return mPaddingTop; }
    void setPaddingTop(double value);
    double paddingRight() const { return mPaddingRight; }
    void setPaddingRight(double value);
    double paddingBottom() const { return mPaddingBottom; }
    void setPaddingBottom(double value);
    double paddingLeft() const { return mPaddingLeft; }
    void setPaddingLeft(double value);
    double labelOffsetX() const { return mLabelOffsetX; }
    void setLabelOffsetX(double value);
    double labelOffsetY() const { return mLabelOffsetY; }
    void setLabelOffsetY(double value);
    double iconOffsetX() const { return mIconOffsetX; }
    void setIconOffsetX(double value);
    double iconOffsetY() const { return mIconOffsetY; }
    void setIconOffsetY(double value);

    // Setting a function always restyles (functions cannot be compared); an empty one gives the
    // choice back to the properties by state.
    void setStateToSkinFunction(StateToDisplayObjectFunction value);
    void setStateToIconFunction(StateToDisplayObjectFunction value);
    void setStateToLabelPropertiesFunction(StateToLabelPropertiesFunction value);
    // Makes the label renderer; empty: the controls' default factory.
    void setLabelFactory(TextRendererFactory value);

    bool autoFlatten() const { return mAutoFlatten; }
    // Unflattens; flattens again when true (and after each validation from then on).
    void setAutoFlatten(bool value);

    // Skins by state; a getter gives its own entry (null when unset), without fallback.
    DisplayObject* defaultSkin() const;
    void setDefaultSkin(DisplayObject* value);
    DisplayObject* defaultSelectedSkin() const;
    void setDefaultSelectedSkin(DisplayObject* value);
    DisplayObject* upSkin() const { return entry(Family::Skin, STATE_UP, false); }
    void setUpSkin(DisplayObject* v) { setEntry(Family::Skin, STATE_UP, false, v); }
    DisplayObject* downSkin() const { return entry(Family::Skin, STATE_DOWN, false); }
    void setDownSkin(DisplayObject* v) { setEntry(Family::Skin, STATE_DOWN, false, v); }
    DisplayObject* hoverSkin() const { return entry(Family::Skin, STATE_HOVER, false); }
    void setHoverSkin(DisplayObject* v) { setEntry(Family::Skin, STATE_HOVER, false, v); }
    DisplayObject* disabledSkin() const { return entry(Family::Skin, STATE_DISABLED, false); }
    void setDisabledSkin(DisplayObject* v) { setEntry(Family::Skin, STATE_DISABLED, false, v); }
    DisplayObject* selectedUpSkin() const { return entry(Family::Skin, STATE_UP, true); }
    void setSelectedUpSkin(DisplayObject* v) { setEntry(Family::Skin, STATE_UP, true, v); }
    DisplayObject* selectedDownSkin() const { return entry(Family::Skin, STATE_DOWN, true); }
    void setSelectedDownSkin(DisplayObject* v) { setEntry(Family::Skin, STATE_DOWN, true, v); }
    DisplayObject* selectedHoverSkin() const { return entry(Family::Skin, STATE_HOVER, true); }
    void setSelectedHoverSkin(DisplayObject* v) { setEntry(Family::Skin, STATE_HOVER, true, v); }
    DisplayObject* selectedDisabledSkin() const {
        return entry(Family::Skin, STATE_DISABLED, true);
    }
    void setSelectedDisabledSkin(DisplayObject* v) {
        setEntry(Family::Skin, STATE_DISABLED, true, v);
    }

    // Icons by state, like the skins.
    DisplayObject* defaultIcon() const;
    void setDefaultIcon(DisplayObject* value);
    DisplayObject* defaultSelectedIcon() const;
    void setDefaultSelectedIcon(DisplayObject* value);
    DisplayObject* upIcon() const { return entry(Family::Icon, STATE_UP, false); }
    void setUpIcon(DisplayObject* v) { setEntry(Family::Icon, STATE_UP, false, v); }
    DisplayObject* downIcon() const { return entry(Family::Icon, STATE_DOWN, false); }
    void setDownIcon(DisplayObject* v) { setEntry(Family::Icon, STATE_DOWN, false, v); }
    DisplayObject* hoverIcon() const { return entry(Family::Icon, STATE_HOVER, false); }
    void setHoverIcon(DisplayObject* v) { setEntry(Family::Icon, STATE_HOVER, false, v); }
    DisplayObject* disabledIcon() const { return entry(Family::Icon, STATE_DISABLED, false); }
    void setDisabledIcon(DisplayObject* v) { setEntry(Family::Icon, STATE_DISABLED, false, v); }
    DisplayObject* selectedUpIcon() const { return entry(Family::Icon, STATE_UP, true); }
    void setSelectedUpIcon(DisplayObject* v) { setEntry(Family::Icon, STATE_UP, true, v); }
    DisplayObject* selectedDownIcon() const { return entry(Family::Icon, STATE_DOWN, true); }
    void setSelectedDownIcon(DisplayObject* v) { setEntry(Family::Icon, STATE_DOWN, true, v); }
    DisplayObject* selectedHoverIcon() const { return entry(Family::Icon, STATE_HOVER, true); }
    void setSelectedHoverIcon(DisplayObject* v) { setEntry(Family::Icon, STATE_HOVER, true, v); }
    DisplayObject* selectedDisabledIcon() const {
        return entry(Family::Icon, STATE_DISABLED, true);
    }
    void setSelectedDisabledIcon(DisplayObject* v) {
        setEntry(Family::Icon, STATE_DISABLED, true, v);
    }

    // The label's property bags by state. Reading always gives a live bag (made on first
    // read); a change inside any bag restyles the label. Writing takes a bag, or any object
    // whose properties are copied into a new bag (null: an empty one), and always restyles.
    core::PropertyProxy* defaultLabelProperties() const;
    void setDefaultLabelProperties(const platform::Value& value);
    core::PropertyProxy* defaultSelectedLabelProperties() const;
    void setDefaultSelectedLabelProperties(const platform::Value& value);
    core::PropertyProxy* upLabelProperties() const { return bag(STATE_UP, false); }
    void setUpLabelProperties(const platform::Value& v) { setBag(STATE_UP, false, v); }
    core::PropertyProxy* downLabelProperties() const { return bag(STATE_DOWN, false); }
    void setDownLabelProperties(const platform::Value& v) { setBag(STATE_DOWN, false, v); }
    core::PropertyProxy* hoverLabelProperties() const { return bag(STATE_HOVER, false); }
    void setHoverLabelProperties(const platform::Value& v) { setBag(STATE_HOVER, false, v); }
    core::PropertyProxy* disabledLabelProperties() const { return bag(STATE_DISABLED, false); }
    void setDisabledLabelProperties(const platform::Value& v) { setBag(STATE_DISABLED, false, v); }
    core::PropertyProxy* selectedUpLabelProperties() const { return bag(STATE_UP, true); }
    void setSelectedUpLabelProperties(const platform::Value& v) { setBag(STATE_UP, true, v); }
    core::PropertyProxy* selectedDownLabelProperties() const { return bag(STATE_DOWN, true); }
    void setSelectedDownLabelProperties(const platform::Value& v) { setBag(STATE_DOWN, true, v); }
    core::PropertyProxy* selectedHoverLabelProperties() const { return bag(STATE_HOVER, true); }
    void setSelectedHoverLabelProperties(const platform::Value& v) { setBag(STATE_HOVER, true, v); }
    core::PropertyProxy* selectedDisabledLabelProperties() const {
        return bag(STATE_DISABLED, true);
    }
    void setSelectedDisabledLabelProperties(const platform::Value& v) {
        setBag(STATE_DISABLED, true, v);
    }

    // What is shown now.
    core::ITextRenderer* labelTextRendererForTesting() const { return labelTextRenderer.get(); }
    DisplayObject* currentSkinForTesting() const { return currentSkin.get(); }
    DisplayObject* currentIconForTesting() const { return currentIcon.get(); }
    int32_t touchPointID() const { return mTouchPointID; }

    // With focus the button listens to the stage's keys.
    void focusInHandler(engine::events::Event* event) override;
    void focusOutHandler(engine::events::Event* event) override;
    virtual void button_removedFromStageHandler(engine::events::Event* event);
    virtual void button_touchHandler(engine::events::TouchEvent* event);
    virtual void stage_keyDownHandler(engine::events::KeyboardEvent* event);
    virtual void stage_keyUpHandler(engine::events::KeyboardEvent* event);
    // A property bag changed: restyle.
    void childProperties_onChange(core::PropertyProxy* proxy, std::string name);

    // A touch that begins, leaves the button and comes back keeps "down".
    bool keepDownStateOnRollOut = false;

protected:
    void draw() override;
    // Measures a side without an explicit size from label, icon, paddings, gap and the first
    // skin's size; true when the size changed.
    virtual bool autoSizeIfNeeded();
    virtual void createLabel();
    virtual void refreshLabelData();
    virtual void refreshSkin();
    virtual void refreshIcon();
    virtual void refreshLabelStyles();
    // Stretches the skin over the button.
    virtual void scaleSkin();
    // Places label and icon inside the paddings, then adds the offsets.
    virtual void layoutContent();
    // The label's width limit: measuring, the explicit or maximum width; laying out, the width.
    virtual void refreshMaxLabelWidth(bool forMeasurement);
    // Places one child by the alignments.
    virtual void positionSingleChild(DisplayObject* displayObject);
    // Places label and icon together, after `positionSingleChild(label)`.
    virtual void positionLabelAndIcon();

    // The label renderer's display object.
    DisplayObject* labelDisplay() const;
    bool hasLabel() const { return !mLabel.empty(); }
    // "left" for a position outside the seven names.
    const std::string& effectiveIconPosition() const;

    std::string labelName = DEFAULT_CHILD_NAME_LABEL;
    core::InterfaceRef<core::ITextRenderer> labelTextRenderer;
    platform::Ref<DisplayObject> currentSkin;
    platform::Ref<DisplayObject> currentIcon;
    int32_t mTouchPointID = -1;
    bool mIsHoverSupported = false;
    std::string mCurrentState = STATE_UP;
    std::string mLabel;
    bool mIsToggle = false;
    bool mIsSelected = false;
    std::string mIconPosition = ICON_POSITION_LEFT;
    double mGap = 0;
    std::string mHorizontalAlign = HORIZONTAL_ALIGN_CENTER;
    std::string mVerticalAlign = VERTICAL_ALIGN_MIDDLE;
    double mPaddingTop = 0;
    double mPaddingRight = 0;
    double mPaddingBottom = 0;
    double mPaddingLeft = 0;
    double mLabelOffsetX = 0;
    double mLabelOffsetY = 0;
    double mIconOffsetX = 0;
    double mIconOffsetY = 0;
    double mOriginalSkinWidth;
    double mOriginalSkinHeight;

private:
    enum class Family { Skin, Icon };

    DisplayObject* entry(Family family, std::string_view state, bool isSelected) const;
    void setEntry(Family family, std::string_view state, bool isSelected, DisplayObject* value);
    core::PropertyProxy* bag(std::string_view state, bool isSelected) const;
    void setBag(std::string_view state, bool isSelected, const platform::Value& value);
    skins::StateWithToggleValueSelector& selector(Family family) const;
    // Swaps the shown skin or icon for the new one: below everything or on top.
    void replaceChild(platform::Ref<DisplayObject>& current, DisplayObject* next, bool atBottom);
    void setStyle(double& field, double value);
    void setStyle(std::string& field, const std::string& value);
    // The release that ends a press: "triggered", then a toggle flips.
    void trigger();

    std::vector<std::string> mStateNames;
    StateToDisplayObjectFunction mStateToSkinFunction;
    StateToDisplayObjectFunction mStateToIconFunction;
    StateToLabelPropertiesFunction mStateToLabelPropertiesFunction;
    platform::Ref<skins::StateWithToggleValueSelector> mSkinSelector;
    TextRendererFactory mLabelFactory;
    platform::Ref<skins::StateWithToggleValueSelector> mLabelPropertiesSelector;
    platform::Ref<skins::StateWithToggleValueSelector> mIconSelector;
    bool mAutoFlatten = false;
    platform::Function mChildPropertiesListener;
};

}  // namespace toolkit::controls
