#pragma once

#include <functional>
#include <string>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "toolkit/controls/IScrollBar.h"
#include "toolkit/core/ToolkitControl.h"

namespace engine::display {
class Quad;
}
namespace engine::events {
class Event;
class TouchEvent;
}  // namespace engine::events
namespace platform::geom {
struct Point;
}
namespace platform::utils {
class Timer;
class TimerEvent;
}  // namespace platform::utils

namespace toolkit::core {
class PropertyProxy;
}

namespace toolkit::controls {

class Button;

// A scroll bar without track skins: a draggable thumb whose length shows how much of the range
// one page covers, over an invisible track that pages the value towards a held finger and keeps
// paging while the finger stays down.
class SimpleScrollBar : public core::ToolkitControl, public virtual IScrollBar {
public:
    static constexpr const char* DIRECTION_HORIZONTAL = "horizontal";
    static constexpr const char* DIRECTION_VERTICAL = "vertical";
    static constexpr const char* INVALIDATION_FLAG_THUMB_FACTORY = "thumbFactory";
    static constexpr const char* DEFAULT_CHILD_NAME_THUMB = "toolkit-simple-scroll-bar-thumb";

    using ThumbFactory = std::function<platform::Ref<Button>()>;
    static platform::Ref<Button> defaultThumbFactory();

    SimpleScrollBar();
    ~SimpleScrollBar() override;
    // Stops the page repeat and lets go of a held touch, then disposes the bar.
    void dispose() override;
    PLATFORM_CLASS_NAME("toolkit.controls::SimpleScrollBar")

    const platform::PropertyTable* properties() const override;
    static const platform::PropertyTable& propertyTable();

    // When true, values assigned to `value` are clamped into [minimum, maximum].
    bool clampToRange = false;
    // When false, a thumb drag sends one "change" at its end instead of one per move.
    bool liveDragging = true;
    bool isDragging = false;

    virtual const std::string& direction() const { return mDirection; }
    virtual void setDirection(std::string value);
    double value() const override { return mValue; }
    // Throws ArgumentError when clamping with the maximum below the minimum.
    void setValue(double value) override;
    double minimum() const override { return mMinimum; }
    void setMinimum(double value) override;
    double maximum() const override { return mMaximum; }
    void setMaximum(double value) override;
    double step() const override { return mStep; }
    void setStep(double value) override { mStep = value; }
    double page() const override { return mPage; }
    void setPage(double value) override;
    // Reads the top padding; writes all four.
    virtual double padding() const { return mPaddingTop; }
    virtual void setPadding(double value);
    virtual double paddingTop() const { return mPaddingTop; }
    virtual void setPaddingTop(double value);
    virtual double paddingRight() const { return mPaddingRight; }
    virtual void setPaddingRight(double value);
    virtual double paddingBottom() const { return mPaddingBottom; }
    virtual void setPaddingBottom(double value);
    virtual double paddingLeft() const { return mPaddingLeft; }
    virtual void setPaddingLeft(double value);
    // Seconds between page steps while the track is held.
    virtual double repeatDelay() const { return mRepeatDelay; }
    virtual void setRepeatDelay(double value);
    virtual const ThumbFactory& thumbFactory() const { return mThumbFactory; }
    virtual void setThumbFactory(ThumbFactory value);
    virtual const std::string& customThumbName() const { return mCustomThumbName; }
    virtual void setCustomThumbName(std::string value);
    // Made on first read. Assigning copies a plain object into a fresh bag; null gives an empty
    // bag.
    virtual core::PropertyProxy* thumbProperties() const;
    virtual void setThumbProperties(const platform::Value& value);

    // The value a thumb at that place (in the bar's coordinates) stands for.
    virtual double locationToValue(const platform::geom::Point& location);
    // Moves the value one page towards the held finger's value.
    virtual void adjustPage();
    virtual void startRepeatTimer(std::function<void()> action);
    virtual void thumbProperties_onChange(core::PropertyProxy* proxy, std::string name);
    virtual void removedFromStageHandler(engine::events::Event* event);
    virtual void track_touchHandler(engine::events::TouchEvent* event);
    virtual void thumb_touchHandler(engine::events::TouchEvent* event);
    virtual void repeatTimer_timerHandler(platform::utils::TimerEvent* event);

    Button* thumbForTesting() const { return mThumb.get(); }
    engine::display::Quad* trackForTesting() const { return mTrack.get(); }
    platform::utils::Timer* repeatTimerForTesting() const { return mRepeatTimer.get(); }

protected:
    void initialize() override;
    void draw() override;
    virtual bool autoSizeIfNeeded();
    virtual void createThumb();
    virtual void refreshThumbStyles();
    virtual void layout();

    std::string thumbName = DEFAULT_CHILD_NAME_THUMB;
    double thumbOriginalWidth;
    double thumbOriginalHeight;

private:
    void setAndInvalidate(double& field, double value, const char* flag);

    platform::Ref<Button> mThumb;
    platform::Ref<engine::display::Quad> mTrack;
    std::string mDirection = DIRECTION_HORIZONTAL;
    double mValue = 0;
    double mMinimum = 0;
    double mMaximum = 0;
    double mStep = 0;
    double mPage = 0;
    double mPaddingTop = 0;
    double mPaddingRight = 0;
    double mPaddingBottom = 0;
    double mPaddingLeft = 0;
    std::function<void()> mCurrentRepeatAction;
    platform::Ref<platform::utils::Timer> mRepeatTimer;
    double mRepeatDelay = 0.05;
    ThumbFactory mThumbFactory;
    std::string mCustomThumbName;
    mutable platform::Ref<core::PropertyProxy> mThumbProperties;
    platform::Function mThumbPropertiesListener;
    int32_t mTouchPointID = -1;
    double mTouchStartX = 0;
    double mTouchStartY = 0;
    double mThumbStartX = 0;
    double mThumbStartY = 0;
    double mTouchValue = 0;
};

}  // namespace toolkit::controls
