#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Function.h"
#include "platform/Value.h"
#include "platform/geom/Point.h"
#include "toolkit/controls/Button.h"

namespace engine::events {
class Event;
class TouchEvent;
}  // namespace engine::events
namespace platform::utils {
class Timer;
}
namespace platform::events {
class Event;
}

namespace toolkit::controls {
class ImageLoader;
}

namespace toolkit::controls::renderers {

// A button that shows one data item: its label, icon and accessory (a second display object
// beside the label) come from the item through field names or functions. On top of the button:
// the pressed look appears only after a short delay (and not at all when the owner starts to
// scroll first), a tap selects without the button being a toggle, a touch held on the accessory
// can stop the owner's scrolling, and the owner's scrolling cancels a press.
//
// Display objects that come from items are borrowed: the renderer takes them off itself when the
// item changes or when it is disposed, and never disposes them. It disposes only the picture
// loaders and the accessory text it made itself.
class BaseDefaultItemRenderer : public Button {
public:
    static constexpr const char* DEFAULT_CHILD_NAME_ACCESSORY_LABEL =
        "toolkit-item-renderer-accessory-label";
    static constexpr const char* ACCESSORY_POSITION_TOP = "top";
    static constexpr const char* ACCESSORY_POSITION_RIGHT = "right";
    static constexpr const char* ACCESSORY_POSITION_BOTTOM = "bottom";
    static constexpr const char* ACCESSORY_POSITION_LEFT = "left";
    static constexpr const char* ACCESSORY_POSITION_MANUAL = "manual";
    static constexpr const char* LAYOUT_ORDER_LABEL_ACCESSORY_ICON = "labelAccessoryIcon";
    static constexpr const char* LAYOUT_ORDER_LABEL_ICON_ACCESSORY = "labelIconAccessory";
    static constexpr int32_t DOWN_STATE_DELAY_MS = 250;

    // item -> value: a label or accessory text, an icon or accessory display object, or a
    // picture source (a texture or a URL).
    using ItemFunction = std::function<platform::Value(const platform::Value&)>;
    using LoaderFactory = std::function<platform::Ref<ImageLoader>()>;

    static platform::Ref<ImageLoader> defaultLoaderFactory();

    BaseDefaultItemRenderer();
    ~BaseDefaultItemRenderer() override;
    PLATFORM_CLASS_NAME("toolkit.controls.renderers::BaseDefaultItemRenderer")

    const platform::PropertyTable* properties() const override;
    static const platform::PropertyTable& propertyTable();

    // Takes off (never disposes) the icon and accessory of the item, disposes the renderer's own
    // loaders, accessory text and delay timer, then the children.
    void dispose() override;

    // Every state change goes through here: the delay of "down" and the states a renderer that
    // cannot be selected never shows.
    void setCurrentState(const std::string& value) override;

    // Loose equality: the object already held changes nothing.
    virtual const platform::Value& data() const { return mData; }
    virtual void setData(const platform::Value& value);
    virtual bool useStateDelayTimer() const { return mUseStateDelayTimer; }
    virtual void setUseStateDelayTimer(bool value) { mUseStateDelayTimer = value; }
    virtual bool itemHasLabel() const { return mItemHasLabel; }
    virtual void setItemHasLabel(bool value);
    virtual bool itemHasIcon() const { return mItemHasIcon; }
    virtual void setItemHasIcon(bool value);
    virtual bool itemHasAccessory() const { return mItemHasAccessory; }
    virtual void setItemHasAccessory(bool value);
    // "top", "right", "bottom", "left" or "manual"; any other text is kept and placed as
    // "manual".
    virtual const std::string& accessoryPosition() const { return mAccessoryPosition; }
    virtual void setAccessoryPosition(const std::string& value);
    virtual const std::string& layoutOrder() const { return mLayoutOrder; }
    virtual void setLayoutOrder(const std::string& value);
    virtual double accessoryOffsetX() const { return mAccessoryOffsetX; }
    virtual void setAccessoryOffsetX(double value);
    virtual double accessoryOffsetY() const { return mAccessoryOffsetY; }
    virtual void setAccessoryOffsetY(double value);
    // NaN: the button's gap; positive infinity: the accessory goes to the renderer's edge.
    virtual double accessoryGap() const { return mAccessoryGap; }
    virtual void setAccessoryGap(double value);

    // Field names (empty: no field) and functions (empty: none). Functions cannot be compared,
    // so setting one always refreshes.
    virtual const std::string& labelField() const { return mLabelField; }
    virtual void setLabelField(const std::string& value);
    virtual void setLabelFunction(ItemFunction value);
    virtual const std::string& iconField() const { return mIconField; }
    virtual void setIconField(const std::string& value);
    virtual void setIconFunction(ItemFunction value);
    virtual const std::string& iconSourceField() const { return mIconSourceField; }
    virtual void setIconSourceField(const std::string& value);
    virtual void setIconSourceFunction(ItemFunction value);
    virtual const std::string& accessoryField() const { return mAccessoryField; }
    virtual void setAccessoryField(const std::string& value);
    virtual void setAccessoryFunction(ItemFunction value);
    virtual const std::string& accessorySourceField() const { return mAccessorySourceField; }
    virtual void setAccessorySourceField(const std::string& value);
    virtual void setAccessorySourceFunction(ItemFunction value);
    virtual const std::string& accessoryLabelField() const { return mAccessoryLabelField; }
    virtual void setAccessoryLabelField(const std::string& value);
    virtual void setAccessoryLabelFunction(ItemFunction value);
    virtual void setIconLoaderFactory(LoaderFactory value);
    virtual void setAccessoryLoaderFactory(LoaderFactory value);
    // Empty: the controls' default text renderer factory.
    virtual void setAccessoryLabelFactory(TextRendererFactory value);
    // Made on first read; writing takes a bag, or any object whose properties are copied into a
    // new bag (null: an empty one).
    virtual core::PropertyProxy* accessoryLabelProperties() const;
    virtual void setAccessoryLabelProperties(const platform::Value& value);

    // The item's label text, icon and accessory. The icon and accessory may make or update the
    // renderer's own loader or accessory text.
    virtual std::string itemToLabel(const platform::Value& item);
    virtual platform::Ref<engine::display::DisplayObject> itemToIcon(const platform::Value& item);
    virtual platform::Ref<engine::display::DisplayObject> itemToAccessory(
        const platform::Value& item);

    // A tap selects a renderer that is not a toggle.
    bool isSelectableWithoutToggle = true;
    // Follow touches on the accessory so that the owner stops scrolling under them.
    bool stopScrollingOnAccessoryTouch = true;

    engine::display::DisplayObject* accessoryForTesting() const { return accessory.get(); }
    ImageLoader* iconLoaderForTesting() const { return iconImage.get(); }
    core::ITextRenderer* accessoryLabelForTesting() const { return accessoryLabel.get(); }
    int32_t accessoryTouchPointID() const { return mAccessoryTouchPointID; }

    virtual void itemRenderer_triggeredHandler(engine::events::Event* event);
    virtual void stateDelayTimer_timerCompleteHandler(platform::events::Event* event);
    virtual void accessory_touchHandler(engine::events::TouchEvent* event);
    virtual void accessory_resizeHandler(engine::events::Event* event);
    virtual void loader_completeOrErrorHandler(engine::events::Event* event);
    virtual void accessoryLabelProperties_onChange(core::PropertyProxy* proxy, std::string name);
    void button_removedFromStageHandler(engine::events::Event* event) override;

protected:
    void draw() override;
    bool autoSizeIfNeeded() override;
    void layoutContent() override;
    void refreshMaxLabelWidth(bool forMeasurement) override;

    virtual double addIconWidth(double width, double gap);
    virtual double addAccessoryWidth(double width, double gap);
    virtual double addIconHeight(double height, double gap);
    virtual double addAccessoryHeight(double height, double gap);
    virtual void commitData();
    virtual void replaceIcon(engine::display::DisplayObject* newIcon);
    virtual void replaceAccessory(engine::display::DisplayObject* newAccessory);
    virtual void refreshAccessoryLabelStyles();
    virtual void refreshIconSource(const platform::Value& source);
    virtual void refreshAccessorySource(const platform::Value& source);
    virtual void refreshAccessoryLabel(const std::string& text);
    // Places `object` beside `relativeTo` (and `relativeTo2`) on the side `position`, moving the
    // group to keep it aligned; infinite gaps spread the children to the edges.
    virtual void positionRelativeToOthers(engine::display::DisplayObject* object,
                                          engine::display::DisplayObject* relativeTo,
                                          engine::display::DisplayObject* relativeTo2,
                                          const std::string& position, double gap,
                                          const std::string& otherPosition, double otherGap);
    // The owner stopped the press by scrolling: forget the touch, drop the delayed state, show
    // "up", and stop the owner when a finger holds the accessory.
    virtual void handleOwnerScroll();

    std::string accessoryLabelName = DEFAULT_CHILD_NAME_ACCESSORY_LABEL;
    platform::Ref<ImageLoader> iconImage;
    platform::Ref<ImageLoader> accessoryImage;
    core::InterfaceRef<core::ITextRenderer> accessoryLabel;
    platform::Ref<engine::display::DisplayObject> accessory;
    platform::Value mData = nullptr;
    platform::Ref<platform::utils::Timer> mStateDelayTimer;
    bool mItemHasLabel = true;
    bool mItemHasIcon = true;
    bool mItemHasAccessory = true;
    bool mIgnoreAccessoryResizes = false;
    // The control the renderer belongs to (a list); without one no item is shown. Weak: the
    // owner holds its renderers.
    platform::WeakRef<core::ToolkitControl> mOwner;

private:
    // Whether the item has that field (a non-empty name, a truthy item, an own property).
    static bool itemHasField(const platform::Value& item, const std::string& field);
    static std::string textOf(const platform::Value& value);
    // The accessory takes part in the side layout (a named side, not "manual" or unknown).
    bool accessoryInLayout() const;
    bool iconInLayout() const;
    void listenToLoader(ImageLoader* loader, bool listen);
    void setDataField(std::string& field, const std::string& value);
    void setDataFunction(ItemFunction& field, ItemFunction value);
    void setStylesField(std::string& field, const std::string& value);
    void setStylesField(double& field, double value);
    void stopStateDelayTimer();

    std::string mDelayedCurrentState;
    bool mHasDelayedCurrentState = false;
    bool mUseStateDelayTimer = true;
    std::string mAccessoryPosition = ACCESSORY_POSITION_RIGHT;
    std::string mLayoutOrder = LAYOUT_ORDER_LABEL_ICON_ACCESSORY;
    double mAccessoryOffsetX = 0;
    double mAccessoryOffsetY = 0;
    double mAccessoryGap;
    int32_t mAccessoryTouchPointID = -1;
    std::string mLabelField = "label";
    ItemFunction mLabelFunction;
    std::string mIconField = "icon";
    ItemFunction mIconFunction;
    std::string mIconSourceField = "iconSource";
    ItemFunction mIconSourceFunction;
    std::string mAccessoryField = "accessory";
    ItemFunction mAccessoryFunction;
    std::string mAccessorySourceField = "accessorySource";
    ItemFunction mAccessorySourceFunction;
    std::string mAccessoryLabelField = "accessoryLabel";
    ItemFunction mAccessoryLabelFunction;
    LoaderFactory mIconLoaderFactory;
    LoaderFactory mAccessoryLoaderFactory;
    TextRendererFactory mAccessoryLabelFactory;
    mutable platform::Ref<core::PropertyProxy> mAccessoryLabelProperties;
    platform::Function mAccessoryLabelPropertiesListener;
    platform::Function mTimerListener;
    platform::Function mAccessoryTouchListener;
    platform::Function mAccessoryResizeListener;
    platform::Function mLoaderListener;
};

}  // namespace toolkit::controls::renderers
