/*
 * Turns touches, mouse wheel turns, scroll bar changes and direct calls into two scroll positions,
 * one per axis, at which a view port is seen through the scroller's window. Requests such as
 * scrollToPosition() wait in the pending fields until a validation, while animated motion runs
 * through one tween per axis. Work common to both directions is written once against Axis, a
 * bundle of references that horizontalAxis() and verticalAxis() bind to the fields of their
 * direction. The overridable methods keep separate horizontal and vertical names, so a subclass
 * can change one direction alone. Pointers returned by the getters are borrowed; the owning
 * references stay in the fields.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Transitions.h"
#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "platform/geom/Rectangle.h"
#include "toolkit/controls/IScrollBar.h"
#include "toolkit/controls/supportClasses/IViewPort.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/core/ToolkitControl.h"

namespace engine::display {
// Forward declarations are enough here because these types appear only as pointers or inside Ref;
// a source file that calls their methods has to include their headers.
class DisplayObject;
class Quad;
}  // namespace engine::display
namespace engine::animation {
class Tween;
}
namespace engine::core {
class Engine;
}
namespace engine::events {
class Event;
class TouchEvent;
}  // namespace engine::events
namespace platform::events {
class MouseEvent;
}
namespace toolkit::core {
class PropertyProxy;
}

namespace toolkit::controls {

// Shows a larger content, its view port, through a window of its own size: clips it, moves it by
// the two scroll positions, derives the scroll ranges, page counts and page indices from the view
// port's measured size, keeps up to two scroll bars in step and reports each change of position
// or range with "scroll". Its own size is the explicit one or the view port's plus the paddings
// and fixed bars.
class Scroller : public core::ToolkitControl {
public:
    // The string constants are character pointers, so == between two of them compares addresses.
    // Against a std::string, as the policy and mode fields are, == compares the text.
    static constexpr const char* INVALIDATION_FLAG_SCROLL_BAR_RENDERER = "scrollBarRenderer";
    static constexpr const char* INVALIDATION_FLAG_PENDING_SCROLL = "pendingScroll";
    static constexpr const char* INVALIDATION_FLAG_CLIPPING = "clipping";
    static constexpr const char* SCROLL_POLICY_AUTO = "auto";
    static constexpr const char* SCROLL_POLICY_ON = "on";
    static constexpr const char* SCROLL_POLICY_OFF = "off";
    static constexpr const char* SCROLL_BAR_DISPLAY_MODE_FLOAT = "float";
    static constexpr const char* SCROLL_BAR_DISPLAY_MODE_FIXED = "fixed";
    static constexpr const char* SCROLL_BAR_DISPLAY_MODE_NONE = "none";
    static constexpr const char* INTERACTION_MODE_TOUCH = "touch";
    static constexpr const char* INTERACTION_MODE_MOUSE = "mouse";
    // Motion: a finger must move 0.04 inch before an axis drags; a paged release faster than 5
    // inches per second goes on to the next page; a throw slows by friction per millisecond.
    static constexpr double MINIMUM_DRAG_DISTANCE = 0.04;
    // Release speeds reach the throw methods in pixels per millisecond, so they need converting
    // before they can be held against this limit. At 200 pixels per inch, 1.2 pixels per
    // millisecond is 1200 per second, or 6 inches per second, which is above 5.
    static constexpr double MINIMUM_PAGE_VELOCITY = 5;
    static constexpr double MINIMUM_VELOCITY = 0.02;
    // Applied once per millisecond, 0.998 leaves 0.998^1000, about 13.5 percent, of the speed
    // after one second. A speed of 1 falls to 0.02 after ln(0.02) / ln(0.998), about 1954 ms.
    // Small changes matter: 0.999 would stretch that to about 3910 ms.
    static constexpr double FRICTION = 0.998;
    // Brakes far harder than FRICTION: at one factor per millisecond, a speed of 1 is down to 0.02
    // after about 76 ms.
    static constexpr double EXTRA_FRICTION = 0.95;
    // Heavier than any saved sample, so the latest movement has the largest say. With four saved
    // samples the weights add up to 2.33 + 2 + 1.66 + 1.33 + 1 = 8.32, and the current velocity
    // counts for 28 percent of a weighted mean.
    static constexpr double CURRENT_VELOCITY_WEIGHT = 2.33;
    static constexpr double VELOCITY_WEIGHTS[] = {2, 1.66, 1.33, 1};
    // Must not exceed the length of VELOCITY_WEIGHTS. That array has four entries, so a fifth
    // saved sample would have no weight and index 4 would read past its end.
    static constexpr int32_t MAXIMUM_SAVED_VELOCITY_COUNT = 4;
    static constexpr const char* DEFAULT_CHILD_NAME_HORIZONTAL_SCROLL_BAR =
        "toolkit-scroller-horizontal-scroll-bar";
    static constexpr const char* DEFAULT_CHILD_NAME_VERTICAL_SCROLL_BAR =
        "toolkit-scroller-vertical-scroll-bar";

    using ScrollBarFactory = std::function<core::InterfaceRef<IScrollBar>()>;
    // Has the signature of ScrollBarFactory and needs no scroller instance, so it can stand in
    // wherever a factory is expected.
    static core::InterfaceRef<IScrollBar> defaultHorizontalScrollBarFactory();
    static core::InterfaceRef<IScrollBar> defaultVerticalScrollBarFactory();

    Scroller();
    ~Scroller() override;
    PLATFORM_CLASS_NAME("toolkit.controls::Scroller")

    const platform::PropertyTable* properties() const override;
    // The static table belongs to this class alone and can be reached without an object; the
    // virtual properties() is the one that answers for the real class of an instance.
    static const platform::PropertyTable& propertyTable();

    // Stops every motion at once (touch, animations, bar fades, wheel): a disposed scroller
    // finishes, throws and validates nothing more. Then disposes its children.
    void dispose() override;

    // Catches touches on the empty parts of the scroller.
    engine::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                            bool forTouch = false) override;

    // Null while no view port is set. The scroller gives up its own reference when another view
    // port is set, so a caller who wants to reuse the old one must hold a reference before the
    // change.
    virtual supportClasses::IViewPort* viewPort() const { return mViewPort.get(); }
    // The old view port is taken off (not disposed); the new one goes below everything.
    virtual void setViewPort(core::InterfaceRef<supportClasses::IViewPort> value);
    virtual bool snapToPages() const { return mSnapToPages; }
    virtual void setSnapToPages(bool value);
    virtual void setHorizontalScrollBarFactory(ScrollBarFactory value);
    virtual const std::string& customHorizontalScrollBarName() const {
        return mCustomHorizontalScrollBarName;
    }
    virtual void setCustomHorizontalScrollBarName(std::string value);
    // Callable on a const scroller although the bag may have to be made first; that is why the bag
    // fields are mutable.
    virtual core::PropertyProxy* horizontalScrollBarProperties() const;
    virtual void setHorizontalScrollBarProperties(const platform::Value& value);
    virtual void setVerticalScrollBarFactory(ScrollBarFactory value);
    virtual const std::string& customVerticalScrollBarName() const {
        return mCustomVerticalScrollBarName;
    }
    virtual void setCustomVerticalScrollBarName(std::string value);
    virtual core::PropertyProxy* verticalScrollBarProperties() const;
    virtual void setVerticalScrollBarProperties(const platform::Value& value);
    // The step in use; NaN throws ArgumentError.
    virtual double horizontalScrollStep() const { return actualHorizontalScrollStep; }
    virtual void setHorizontalScrollStep(double value);
    // Not clamped: positions outside the range serve the elastic edges. NaN throws.
    virtual double horizontalScrollPosition() const { return mHorizontalScrollPosition; }
    virtual void setHorizontalScrollPosition(double value);
    virtual double maxHorizontalScrollPosition() const { return mMaxHorizontalScrollPosition; }
    virtual int32_t horizontalPageIndex() const;
    virtual int32_t horizontalPageCount() const { return mHorizontalPageCount; }
    virtual const std::string& horizontalScrollPolicy() const { return mHorizontalScrollPolicy; }
    virtual void setHorizontalScrollPolicy(std::string value);
    virtual double verticalScrollStep() const { return actualVerticalScrollStep; }
    virtual void setVerticalScrollStep(double value);
    virtual double verticalScrollPosition() const { return mVerticalScrollPosition; }
    virtual void setVerticalScrollPosition(double value);
    virtual double maxVerticalScrollPosition() const { return mMaxVerticalScrollPosition; }
    virtual int32_t verticalPageIndex() const;
    virtual int32_t verticalPageCount() const { return mVerticalPageCount; }
    virtual const std::string& verticalScrollPolicy() const { return mVerticalScrollPolicy; }
    virtual void setVerticalScrollPolicy(std::string value);
    virtual bool clipContent() const { return mClipContent; }
    virtual void setClipContent(bool value);
    virtual bool hasElasticEdges() const { return mHasElasticEdges; }
    // Only stores the flag and requests no validation: it governs later motion and moves nothing
    // at the time of the call.
    virtual void setHasElasticEdges(bool value) { mHasElasticEdges = value; }
    virtual const std::string& scrollBarDisplayMode() const { return mScrollBarDisplayMode; }
    virtual void setScrollBarDisplayMode(std::string value);
    virtual const std::string& interactionMode() const { return mInteractionMode; }
    virtual void setInteractionMode(std::string value);
    virtual engine::display::DisplayObject* backgroundSkin() const { return mBackgroundSkin.get(); }
    // Takes a plain pointer but keeps the skin in a Ref field, so the scroller holds on to it
    // after the call.
    virtual void setBackgroundSkin(engine::display::DisplayObject* value);
    virtual engine::display::DisplayObject* backgroundDisabledSkin() const {
        return mBackgroundDisabledSkin.get();
    }
    virtual void setBackgroundDisabledSkin(engine::display::DisplayObject* value);
    // Reports the top padding alone, so it speaks for all four sides only while they are equal.
    // With a left padding of 10 and a top padding of 0 it returns 0.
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
    virtual bool snapScrollPositionsToPixels() const { return mSnapScrollPositionsToPixels; }
    // Turning it on rounds both positions at once.
    virtual void setSnapScrollPositionsToPixels(bool value);
    // Each later write into the bag is applied to the scroller at once. Assigning a bag (or a
    // plain object, copied) applies its names once.
    virtual core::PropertyProxy* scrollerProperties() const;
    virtual void setScrollerProperties(const platform::Value& value);

    // Motion settings, read when used; reachable by name for style bags. An ease is a
    // transition's name in the engine's table (a wrong name fails when an animation starts) or
    // a function (`engine::animation::TransitionFunction` inside a value); another value throws
    // TypeError.
    virtual double elasticity() const { return mElasticity; }
    virtual void setElasticity(double value) { mElasticity = value; }
    virtual double hideScrollBarAnimationDuration() const {
        return mHideScrollBarAnimationDuration;
    }
    virtual void setHideScrollBarAnimationDuration(double value) {
        mHideScrollBarAnimationDuration = value;
    }
    virtual const platform::Value& hideScrollBarAnimationEase() const {
        return mHideScrollBarAnimationEase;
    }
    virtual void setHideScrollBarAnimationEase(const platform::Value& value);
    // Not virtual, unlike the overload that takes a Value. A subclass that overrides only the
    // Value version also hides this one by name unless it adds a using declaration.
    void setHideScrollBarAnimationEase(engine::animation::Transition value);
    virtual double elasticSnapDuration() const { return mElasticSnapDuration; }
    virtual void setElasticSnapDuration(double value) { mElasticSnapDuration = value; }
    virtual double pageThrowDuration() const { return mPageThrowDuration; }
    virtual void setPageThrowDuration(double value) { mPageThrowDuration = value; }
    virtual double mouseWheelScrollDuration() const { return mMouseWheelScrollDuration; }
    virtual void setMouseWheelScrollDuration(double value) { mMouseWheelScrollDuration = value; }
    virtual const platform::Value& throwEase() const { return mThrowEase; }
    virtual void setThrowEase(const platform::Value& value);
    void setThrowEase(engine::animation::Transition value);
    // A touch held on the content, a bar being dragged or a scroll animation running.
    virtual bool isScrolling() const;
    // Stops the animations where they are and freezes the held touch until the next one.
    virtual void stopScrolling();
    // Carried out in the next validation; NaN leaves an axis where it is.
    virtual void scrollToPosition(double horizontalScrollPosition, double verticalScrollPosition,
                                  double animationDuration = 0);
    // Carried out in the next validation; a negative index leaves an axis where it is.
    virtual void scrollToPageIndex(int32_t horizontalPageIndex, int32_t verticalPageIndex,
                                   double animationDuration = 0);
    virtual void throwTo(double targetHorizontalScrollPosition, double targetVerticalScrollPosition,
                         double duration = 0.5);
    // The default duration is the literal 0.5 and does not follow pageThrowDuration(): after
    // setPageThrowDuration(1), throwToPage(2) still passes 0.5. Default arguments come from the
    // static type at the call, so an override should repeat the same ones. The -1 defaults stand
    // for no page, as in the pending index fields.
    virtual void throwToPage(int32_t targetHorizontalPageIndex = -1,
                             int32_t targetVerticalPageIndex = -1, double duration = 0.5);

    virtual void viewPort_resizeHandler(engine::events::Event* event);
    virtual void scrollerProperties_onChange(core::PropertyProxy* proxy, std::string name);
    // One listener field serves the bags of both bars, so the proxy argument is what tells which
    // bag was written.
    virtual void childProperties_onChange(core::PropertyProxy* proxy, std::string name);

    virtual void touchHandler(engine::events::TouchEvent* event);
    virtual void enterFrameHandler(engine::events::Event* event);
    // Works from the stage because a finger can leave the scroller's bounds in the middle of a
    // drag.
    virtual void stage_touchHandler(engine::events::TouchEvent* event);
    virtual void horizontalScrollBar_changeHandler(engine::events::Event* event);
    virtual void verticalScrollBar_changeHandler(engine::events::Event* event);
    virtual void horizontalScrollBar_beginInteractionHandler(engine::events::Event* event);
    virtual void horizontalScrollBar_endInteractionHandler(engine::events::Event* event);
    virtual void verticalScrollBar_beginInteractionHandler(engine::events::Event* event);
    virtual void verticalScrollBar_endInteractionHandler(engine::events::Event* event);
    // The four tween completion methods are virtual and have the type that Axis and hideBar() take
    // as a member pointer. A call through such a pointer still selects the override, so a subclass
    // version runs when the tween ends.
    virtual void horizontalAutoScrollTween_onComplete();
    virtual void verticalAutoScrollTween_onComplete();
    virtual void horizontalScrollBarHideTween_onComplete();
    virtual void verticalScrollBarHideTween_onComplete();
    virtual void horizontalScrollBar_touchHandler(engine::events::TouchEvent* event);
    virtual void verticalScrollBar_touchHandler(engine::events::TouchEvent* event);
    // Receives a platform event where the other handlers receive engine events, so the two kinds
    // of event and their methods must not be mixed up in shared code.
    virtual void nativeStage_mouseWheelHandler(platform::events::MouseEvent* event);
    virtual void scroller_addedToStageHandler(engine::events::Event* event);
    virtual void scroller_removedFromStageHandler(engine::events::Event* event);

    // The accessors for tests return borrowed pointers, null while the matching field is empty. A
    // tween pointer may become stale as soon as the motion ends.
    engine::display::Quad* touchBlockerForTesting() const { return mTouchBlocker.get(); }
    engine::animation::Tween* verticalAutoScrollTweenForTesting() const {
        return mVerticalAutoScrollTween.get();
    }
    IScrollBar* horizontalScrollBarForTesting() const { return horizontalScrollBar.get(); }
    IScrollBar* verticalScrollBarForTesting() const { return verticalScrollBar.get(); }

protected:
    // A disposed scroller draws nothing when a validation queued before its disposal comes.
    void draw() override;
    bool isDisposed() const { return mIsDisposed; }
    virtual bool autoSizeIfNeeded();
    virtual void createScrollBars();
    virtual void refreshBackgroundSkin();
    virtual void refreshScrollBarStyles();
    virtual void refreshEnabled();
    // Measuring is split in two because fixed bars and the view port's room depend on each other.
    // Take a window of 100 by 100, bars 10 thick and content of 95 by 120: the height overflows,
    // the vertical bar leaves a width of 90, and now 95 overflows as well, so the second bar is
    // needed too.
    virtual void refreshViewPortBoundsWithoutFixedScrollBars();
    virtual void refreshViewPortBoundsWithFixedScrollBars();
    virtual void refreshScrollValues(bool isScrollInvalid);
    virtual void refreshScrollBarValues();
    virtual void showOrHideScrollBars();
    virtual void calculateViewPortOffsets(bool forceScrollBars = false,
                                          bool useActualBounds = false);
    virtual void layoutChildren();
    virtual void refreshClipRect();
    virtual void refreshInteractionModeEvents();
    virtual void updateHorizontalScrollFromTouchPosition(double touchX);
    virtual void updateVerticalScrollFromTouchPosition(double touchY);
    virtual void finishScrollingHorizontally();
    virtual void finishScrollingVertically();
    virtual void throwHorizontally(double pixelsPerMS);
    virtual void throwVertically(double pixelsPerMS);
    virtual void hideHorizontalScrollBar(double delay = 0);
    virtual void hideVerticalScrollBar(double delay = 0);
    virtual void handlePendingScroll();

    // Kept apart from the custom name: a subclass can change this default for its own kind of
    // scroller without occupying the name that a user may set.
    std::string horizontalScrollBarName = DEFAULT_CHILD_NAME_HORIZONTAL_SCROLL_BAR;
    std::string verticalScrollBarName = DEFAULT_CHILD_NAME_VERTICAL_SCROLL_BAR;
    core::InterfaceRef<IScrollBar> horizontalScrollBar;
    core::InterfaceRef<IScrollBar> verticalScrollBar;
    // A plain flag without a guard object, so code that turns it on has to turn it off on each way
    // out, exceptions included.
    bool ignoreViewPortResizing = false;
    double actualHorizontalScrollStep = 1;
    // What the caller asked for, while the actual step is the one the getter reports. Two fields
    // are needed so that a computed step never overwrites the request.
    double explicitHorizontalScrollStep;
    double actualVerticalScrollStep = 1;
    double explicitVerticalScrollStep;
    double originalBackgroundWidth;
    double originalBackgroundHeight;
    // Does not own the skin. The two Ref fields keep the skins alive, so this pointer must be
    // brought up to date before a replaced skin can be used through it.
    engine::display::DisplayObject* currentBackgroundSkin = nullptr;
    // A touch dragging the content (below 0: none).
    int32_t touchPointID = -1;
    // Zero is a real page, so "nothing pending" has to be a negative index.
    int32_t pendingHorizontalPageIndex = -1;
    int32_t pendingVerticalPageIndex = -1;
    // "Nothing pending" is NaN here, because a negative number is a legal position at the elastic
    // edges. NaN is unequal to everything, itself included, so it has to be tested with isnan and
    // not with ==.
    double pendingHorizontalScrollPosition;
    double pendingVerticalScrollPosition;
    double pendingScrollDuration;

private:
    double inchesToUnits() const;
    double pageWidth() const;
    double pageHeight() const;
    bool insideVisibleRegion(double x, double y) const;
    // Takes the field itself by reference, so that the stopped tween can also be released from it
    // and the field then reads as no animation.
    void stopTween(platform::Ref<engine::animation::Tween>& tween);
    // Needs the hide tween as well as the bar: a fade still running would go on to make the bar
    // invisible again.
    void showBar(IScrollBar* bar, platform::Ref<engine::animation::Tween>& hideTween);
    void hideBar(IScrollBar* bar, platform::Ref<engine::animation::Tween>& hideTween, double delay,
                 void (Scroller::*onComplete)());
    void endHeldTouch();
    // The parameter touchPointID hides the member of the same name. Inside, it means the touch
    // held on that bar, not the one dragging the content.
    void scrollBarTouch(engine::events::TouchEvent* event, IScrollBar* bar, int32_t& touchPointID,
                        platform::Ref<engine::animation::Tween>& hideTween, bool horizontal);
    double pageThrowTarget(double position, double pixelsPerMS, double page, double maximum) const;
    // Gives back two results: the target as the return value and the matching time through
    // duration, which the caller must pass on together to get the intended throw.
    double glideTarget(double position, double velocity, double maximum, double& duration) const;
    void setPaddingField(double& field, double value);
    void setBarProperties(platform::Ref<core::PropertyProxy>& bag, const platform::Value& value);
    void applyScrollBarStyles(IScrollBar* bar, core::PropertyProxy* bag);
    void removeScrollBar(core::InterfaceRef<IScrollBar>& bar);
    core::InterfaceRef<IScrollBar> makeScrollBar(const ScrollBarFactory& factory,
                                                 const std::string& name, bool horizontal);
    // Works by name, through the same property names that style bags use.
    void applyToSelf(core::PropertyProxy& bag, const std::string& name);

    // The state of one axis, so that one piece of code serves both. The overridable per-axis
    // members (position setter, finishing, throwing) are still called by their own names.
    struct Axis {
        // References bind this bundle to one scroller, so it must not outlive it. Passing it as
        // const does not protect the fields: position and the other non-const references can still
        // be written. Initialise the members in declared order, as neighbours of the same type,
        // such as position and maxPosition, can be swapped without a compile error.
        bool horizontal;
        const char* positionName;
        double& position;
        double& maxPosition;
        int32_t& pageIndex;
        int32_t& pageCount;
        int32_t& pendingPageIndex;
        const std::string& policy;
        double& actualStep;
        // Const, unlike actualStep: shared code may read the request but can only change the step
        // derived from it.
        const double& explicitStep;
        core::InterfaceRef<IScrollBar>& bar;
        const ScrollBarFactory& barFactory;
        // Comes with barName, so shared code can choose between the user's name and the default
        // one without knowing the direction.
        const std::string& customBarName;
        const std::string& barName;
        platform::Ref<engine::animation::Tween>& autoScrollTween;
        platform::Ref<engine::animation::Tween>& hideTween;
        double& targetPosition;
        bool& isDragging;
        double& startTouch;
        const double& currentTouch;
        double& startPosition;
        // Pointing to the virtual method, and not to a fixed function, keeps overrides in force
        // when the shared code starts the tween.
        void (Scroller::*autoScrollComplete)();
    };
    Axis horizontalAxis();
    Axis verticalAxis();
    // Routes to the position setter of the axis by its own name, so a subclass that overrides that
    // setter sees changes made by the shared code too.
    void setAxisPosition(const Axis& axis, double value);
    void finishAxis(const Axis& axis);
    void throwAxisTo(const Axis& axis, double target, double duration);
    void createScrollBar(const Axis& axis);
    void refreshScrollBarValues(const Axis& axis);
    // units converts the drag distance from inches: at 200 units per inch, the 0.04 inch threshold
    // is 8 units. The other axis is passed because the start of a drag can depend on what that
    // axis is already doing.
    void beginDragIfMoved(const Axis& axis, const Axis& other, double units);
    void dragAxis(const Axis& axis, double touch);
    void throwAxis(const Axis& axis, double pixelsPerMS);
    void animateAxisTo(const Axis& axis, double target, double duration,
                       engine::core::Engine* engine);
    // Takes both axes because one coming to rest does not mean the scroller has: the other may
    // still be dragged or animated.
    void finishScrollingAxis(const Axis& axis, const Axis& other);
    // The message is passed in so that the error for NaN can name the property the caller really
    // set.
    void setStepField(double& field, double value, const char* nanMessage);
    void setPositionField(double& field, double value, const char* nanMessage);
    void setPolicyField(std::string& field, std::string value);
    void setBarNameField(std::string& field, std::string value);
    core::PropertyProxy* barProperties(platform::Ref<core::PropertyProxy>& bag) const;
    // The parameter isScrolling hides the method of that name and refers to the flag of a single
    // bar, so the two bars can be held and released independently.
    void barInteraction(bool& isScrolling, bool begin);

    // The four offsets have no initialiser, so calculateViewPortOffsets() has to run before layout
    // or page sizes read them.
    double mTopViewPortOffset;
    double mRightViewPortOffset;
    double mBottomViewPortOffset;
    double mLeftViewPortOffset;
    bool mHasHorizontalScrollBar = false;
    bool mHasVerticalScrollBar = false;
    // Remembered size of the view port, against which a later measurement can be compared.
    double mLastViewPortWidth = 0;
    double mLastViewPortHeight = 0;
    bool mHasViewPortBoundsChanged = false;
    bool mIsDrawing = false;
    platform::Ref<engine::display::Quad> mTouchBlocker;
    core::InterfaceRef<supportClasses::IViewPort> mViewPort;
    platform::Function mViewPortResizeListener;
    bool mSnapToPages = false;
    // Starts empty, and calling an empty std::function throws std::bad_function_call, so it has to
    // be tested before use.
    ScrollBarFactory mHorizontalScrollBarFactory;
    std::string mCustomHorizontalScrollBarName;
    mutable platform::Ref<core::PropertyProxy> mHorizontalScrollBarProperties;
    ScrollBarFactory mVerticalScrollBarFactory;
    std::string mCustomVerticalScrollBarName;
    mutable platform::Ref<core::PropertyProxy> mVerticalScrollBarProperties;
    platform::Function mChildPropertiesListener;
    double mHorizontalScrollPosition = 0;
    double mMaxHorizontalScrollPosition = 0;
    int32_t mHorizontalPageIndex = 0;
    // Starts at 1 so that page index 0 is valid even before anything has been measured.
    int32_t mHorizontalPageCount = 1;
    std::string mHorizontalScrollPolicy = SCROLL_POLICY_AUTO;
    double mVerticalScrollPosition = 0;
    double mMaxVerticalScrollPosition = 0;
    int32_t mVerticalPageIndex = 0;
    int32_t mVerticalPageCount = 1;
    std::string mVerticalScrollPolicy = SCROLL_POLICY_AUTO;
    bool mClipContent = true;
    bool mHasElasticEdges = true;
    std::string mScrollBarDisplayMode = SCROLL_BAR_DISPLAY_MODE_FLOAT;
    std::string mInteractionMode = INTERACTION_MODE_TOUCH;
    platform::Ref<engine::display::DisplayObject> mBackgroundSkin;
    platform::Ref<engine::display::DisplayObject> mBackgroundDisabledSkin;
    double mPaddingTop = 0;
    double mPaddingRight = 0;
    double mPaddingBottom = 0;
    double mPaddingLeft = 0;
    bool mSnapScrollPositionsToPixels = false;
    mutable platform::Ref<core::PropertyProxy> mScrollerProperties;
    platform::Function mScrollerPropertiesListener;
    platform::geom::Rectangle mClipRect;
    // Positions at the start of a drag are kept with the touch point, so a drag can be worked out
    // from its start and small errors do not add up from move to move.
    double mStartTouchX, mStartTouchY;
    double mStartHorizontalScrollPosition, mStartVerticalScrollPosition;
    double mCurrentTouchX, mCurrentTouchY;
    // Velocity is distance over elapsed time, so two samples that share one time give nothing to
    // divide by.
    int32_t mPreviousTouchTime = 0;
    double mPreviousTouchX, mPreviousTouchY;
    double mVelocityX = 0;
    double mVelocityY = 0;
    // Each axis has its own history, bounded by MAXIMUM_SAVED_VELOCITY_COUNT. Samples left from an
    // earlier touch would distort the speed of the next throw.
    std::vector<double> mPreviousVelocityX;
    std::vector<double> mPreviousVelocityY;
    bool mIsDraggingHorizontally = false;
    bool mIsDraggingVertically = false;
    platform::Ref<engine::animation::Tween> mHorizontalAutoScrollTween;
    platform::Ref<engine::animation::Tween> mVerticalAutoScrollTween;
    // Where the running animation is headed, which differs from the current position until it
    // ends. It means something only while the tween of the axis exists.
    double mTargetHorizontalScrollPosition;
    double mTargetVerticalScrollPosition;
    platform::Ref<engine::animation::Tween> mHorizontalScrollBarHideTween;
    platform::Ref<engine::animation::Tween> mVerticalScrollBarHideTween;
    bool mHorizontalScrollBarIsScrolling = false;
    bool mVerticalScrollBarIsScrolling = false;
    bool mIsScrollingStopped = false;
    // Listeners are held as fields so that the value that was registered is still at hand when it
    // has to be removed.
    platform::Function mEnterFrameListener;
    platform::Function mStageTouchListener;
    platform::Function mMouseWheelListener;
    // Each bar tracks its own touch, apart from touchPointID, so a finger on a bar is not mistaken
    // for one dragging the content.
    int32_t mHorizontalScrollBarTouchPointID = -1;
    int32_t mVerticalScrollBarTouchPointID = -1;
    platform::Function mTouchListener;
    // Keeps nothing alive, so it must be cleared before the stage it points to can go away.
    engine::display::DisplayObject* mTouchStage = nullptr;
    // Disposal does not end the object's lifetime: references may keep it, and queued validations
    // or callbacks can still arrive. Such entry points have to ask isDisposed() first.
    bool mIsDisposed = false;
    double mElasticity = 0.33;
    double mHideScrollBarAnimationDuration = 0.2;
    // Both ease fields are a Value and not a Transition so that one field can hold either a name
    // or a function.
    platform::Value mHideScrollBarAnimationEase = "easeOut";
    double mElasticSnapDuration = 0.24;
    double mPageThrowDuration = 0.5;
    double mMouseWheelScrollDuration = 0.35;
    platform::Value mThrowEase = "easeOut";
};

}  // namespace toolkit::controls
