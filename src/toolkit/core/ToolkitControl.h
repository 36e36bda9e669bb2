#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Sprite.h"
#include "platform/Function.h"
#include "platform/geom/Rectangle.h"
#include "toolkit/core/IToolkitControl.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/layout/ILayoutDisplayObject.h"

namespace engine::events {
class Event;
}

namespace toolkit::layout {
class ILayoutData;
}

namespace toolkit::core {

class IFocusDisplayObject;
class IFocusManager;
class ITextEditor;
class ITextRenderer;
class TokenList;
class ValidationQueue;

// The base of every UI control: a sprite that draws lazily. Setters name what changed with an
// invalidation flag and queue the control; once a frame the validation queue calls `draw()`,
// which reads the flags (`isInvalid`) and rebuilds only what they name. The first arrival on the
// stage runs `initialize()` once. A control's size is its actual size (measured by its own
// `draw()` through `setSizeInternal`, or set from outside), within minimum and maximum limits;
// its bounds are that size, not its children's. It also keeps the hooks for layouts (layout
// data, inclusion) and for focus (dormant unless the control is an IFocusDisplayObject).
class ToolkitControl : public engine::display::Sprite,
                       public virtual IToolkitControl,
                       public virtual layout::ILayoutDisplayObject {
public:
    static constexpr const char* INVALIDATION_FLAG_ALL = "all";
    static constexpr const char* INVALIDATION_FLAG_STATE = "state";
    static constexpr const char* INVALIDATION_FLAG_SIZE = "size";
    static constexpr const char* INVALIDATION_FLAG_STYLES = "styles";
    static constexpr const char* INVALIDATION_FLAG_SKIN = "skin";
    static constexpr const char* INVALIDATION_FLAG_LAYOUT = "layout";
    static constexpr const char* INVALIDATION_FLAG_DATA = "data";
    static constexpr const char* INVALIDATION_FLAG_SCROLL = "scroll";
    static constexpr const char* INVALIDATION_FLAG_SELECTED = "selected";
    static constexpr const char* INVALIDATION_FLAG_FOCUS = "focus";
    static constexpr const char* INVALIDATION_FLAG_TEXT_RENDERER = "textRenderer";
    static constexpr const char* INVALIDATION_FLAG_TEXT_EDITOR = "textEditor";
    static constexpr const char* ILLEGAL_WIDTH_ERROR = "A component's width cannot be NaN.";
    static constexpr const char* ILLEGAL_HEIGHT_ERROR = "A component's height cannot be NaN.";

    // Make the text renderers and editors of controls that need one: by default a new
    // bitmap-font text renderer and a new native-field text editor.
    using TextRendererFactory = std::function<InterfaceRef<ITextRenderer>()>;
    using TextEditorFactory = std::function<InterfaceRef<ITextEditor>()>;
    static TextRendererFactory defaultTextRendererFactory;
    static TextEditorFactory defaultTextEditorFactory;

    // The one queue all controls share.
    static ValidationQueue* VALIDATION_QUEUE();

    ToolkitControl();
    ~ToolkitControl() override;
    PLATFORM_CLASS_NAME("toolkit.core::ToolkitControl")

    const platform::PropertyTable* properties() const override;
    static const platform::PropertyTable& propertyTable();

    engine::events::EventDispatcher* asEventDispatcher() override { return this; }
    engine::display::DisplayObject* asDisplayObject() override { return this; }

    // The names of the name list joined by single spaces; writing splits them again.
    const std::string& name() const override;
    void setName(std::string value) override;
    TokenList* nameList() const override { return mNameList.get(); }

    virtual bool isQuickHitAreaEnabled() const { return mIsQuickHitAreaEnabled; }
    virtual void setIsQuickHitAreaEnabled(bool value) { mIsQuickHitAreaEnabled = value; }
    bool isInitialized() const override { return mIsInitialized; }
    bool isEnabled() const override { return mIsEnabled; }
    void setIsEnabled(bool value) override;

    // The actual size; setting one sets the explicit size (NaN: measure) and never scales.
    double width() const override { return actualWidth; }
    void setWidth(double value) override;
    double height() const override { return actualHeight; }
    void setHeight(double value) override;

    virtual double minTouchWidth() const { return mMinTouchWidth; }
    virtual void setMinTouchWidth(double value);
    virtual double minTouchHeight() const { return mMinTouchHeight; }
    virtual void setMinTouchHeight(double value);
    // NaN throws ArgumentError ("minWidth cannot be NaN" and so on) and changes nothing.
    double minWidth() const override { return mMinWidth; }
    void setMinWidth(double value) override;
    double minHeight() const override { return mMinHeight; }
    void setMinHeight(double value) override;
    double maxWidth() const override { return mMaxWidth; }
    void setMaxWidth(double value) override;
    double maxHeight() const override { return mMaxHeight; }
    void setMaxHeight(double value) override;

    bool includeInLayout() const override { return mIncludeInLayout; }
    void setIncludeInLayout(bool value) override;
    layout::ILayoutData* layoutData() const override { return mLayoutData.get(); }
    void setLayoutData(InterfaceRef<layout::ILayoutData> value) override;

    // Focus hooks. Each setter throws IllegalOperationError unless the control is an
    // IFocusDisplayObject.
    virtual IFocusManager* focusManager() const { return mFocusManager.get(); }
    virtual void setFocusManager(InterfaceRef<IFocusManager> value);
    virtual bool isFocusEnabled() const { return mIsFocusEnabled; }
    virtual void setIsFocusEnabled(bool value);
    virtual IFocusDisplayObject* nextTabFocus() const { return mNextTabFocus.get(); }
    virtual void setNextTabFocus(InterfaceRef<IFocusDisplayObject> value);
    virtual IFocusDisplayObject* previousTabFocus() const { return mPreviousTabFocus.get(); }
    virtual void setPreviousTabFocus(InterfaceRef<IFocusDisplayObject> value);
    virtual engine::display::DisplayObject* focusIndicatorSkin() const {
        return mFocusIndicatorSkin.get();
    }
    virtual void setFocusIndicatorSkin(engine::display::DisplayObject* value);
    // Reads the top padding; writes all four.
    virtual double focusPadding() const { return mFocusPaddingTop; }
    virtual void setFocusPadding(double value);
    virtual double focusPaddingTop() const { return mFocusPaddingTop; }
    virtual void setFocusPaddingTop(double value);
    virtual double focusPaddingRight() const { return mFocusPaddingRight; }
    virtual void setFocusPaddingRight(double value);
    virtual double focusPaddingBottom() const { return mFocusPaddingBottom; }
    virtual void setFocusPaddingBottom(double value);
    virtual double focusPaddingLeft() const { return mFocusPaddingLeft; }
    virtual void setFocusPaddingLeft(double value);

    // Records the flag ("all", empty or a name) and queues the control when it is on the stage
    // and initialised. Flags set while the control draws count for its next drawing.
    virtual void invalidate(std::string_view flag = INVALIDATION_FLAG_ALL);
    // Without a flag: whether any flag is set; "all" invalidates every flag.
    virtual bool isInvalid(std::string_view flag = {}) const;
    // Draws now when on the stage, initialised and invalid. An error from `draw()` still ends
    // the validation (the flags are cleared), then goes on to the caller.
    void validate() override;
    // Sets both explicit sizes (NaN: measure), also when they are unchanged.
    void setSize(double width, double height) override;
    virtual void showFocus();
    virtual void hideFocus();

    // The control's own rectangle, in any space; children reaching out do not widen it.
    platform::geom::Rectangle getBounds(
        const DisplayObject* targetSpace,
        platform::geom::Rectangle* resultRect = nullptr) const override;
    // With the quick hit area on: the control itself inside its hit area (centred on the
    // control and at least the minimum touch size), children not tested.
    DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false) override;

    virtual void focusInHandler(engine::events::Event* event);
    virtual void focusOutHandler(engine::events::Event* event);
    virtual void toolkitControl_flattenHandler(engine::events::Event* event);
    virtual void initialize_addedToStageHandler(engine::events::Event* event);
    virtual void layoutData_changeHandler(engine::events::Event* event);

    // For tests: a new, empty queue (the old one leaves its juggler), the default factories as
    // they start (the bitmap-font renderer, the native-field editor) and the text renderers' shared
    // state.
    static void resetForTesting();

protected:
    // Clamps an unspecified dimension to the limits (an explicit one is taken as it is), applies
    // the size and the hit area; dispatches "resize" when the size changed, invalidating "size"
    // if allowed. NaN throws ArgumentError before anything changes.
    virtual bool setSizeInternal(double width, double height, bool canInvalidate);
    // Once, on the first arrival on the stage; subclasses create their children here.
    virtual void initialize() {}
    // Subclasses rebuild what the flags name.
    virtual void draw() {}
    // Puts the focus indicator on top (when focus is shown) or takes it away, inset by the
    // paddings.
    virtual void refreshFocusIndicator();

    double explicitWidth;
    double actualWidth = 0;
    double explicitHeight;
    double actualHeight = 0;

private:
    void finishValidation();
    void requireFocusDisplayObject(const char* message) const;
    // Stores a different value and invalidates the flag.
    void setAndInvalidate(double& field, double value, const char* flag);
    static void addFlag(std::vector<std::string>& flags, std::string_view flag);

    platform::Ref<TokenList> mNameList;
    mutable std::string mNameText;
    bool mIsQuickHitAreaEnabled = false;
    platform::geom::Rectangle mHitArea;
    bool mIsInitialized = false;
    bool mIsAllInvalid = false;
    std::vector<std::string> mInvalidationFlags;
    std::vector<std::string> mDelayedInvalidationFlags;
    bool mIsEnabled = true;
    double mMinTouchWidth = 0;
    double mMinTouchHeight = 0;
    double mMinWidth = 0;
    double mMinHeight = 0;
    double mMaxWidth;
    double mMaxHeight;
    bool mIncludeInLayout = true;
    InterfaceRef<layout::ILayoutData> mLayoutData;
    platform::Function mLayoutDataListener;
    InterfaceRef<IFocusManager> mFocusManager;
    bool mIsFocusEnabled = true;
    InterfaceRef<IFocusDisplayObject> mNextTabFocus;
    InterfaceRef<IFocusDisplayObject> mPreviousTabFocus;
    platform::Ref<engine::display::DisplayObject> mFocusIndicatorSkin;
    double mFocusPaddingTop = 0;
    double mFocusPaddingRight = 0;
    double mFocusPaddingBottom = 0;
    double mFocusPaddingLeft = 0;
    bool mHasFocus = false;
    bool mShowFocus = false;
    bool mIsValidating = false;
    int32_t mInvalidateCount = 0;
};

}  // namespace toolkit::core
