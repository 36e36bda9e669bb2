#pragma once

#include <string>
#include <string_view>

#include "engine/events/EventDispatcher.h"
#include "platform/PropertyTable.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace engine::core {
class RenderSupport;
}
namespace engine::filters {
class FragmentFilter;
}
namespace engine::events {
class TouchEvent;
}

namespace engine::display {

class DisplayObjectContainer;

// The base of everything in the display tree: placement (position, pivot, scale, skew,
// rotation) turned into a cached matrix, alpha, visibility, touchability, blend mode, name,
// filter and the link to the parent container. Drawing and measuring are the subclasses' part.
//
// Objects listening for "enterFrame" keep themselves in the stage's frame-listener list while
// they are on the stage. Accessors that subclasses override (the stage refuses to be moved,
// controls resize themselves) are virtual.
class DisplayObject : public events::EventDispatcher {
public:
    static constexpr double TWO_PI = 6.283185307179586;

    ~DisplayObject() override;
    PLATFORM_CLASS_NAME("engine.display::DisplayObject")

    // Properties by name (tweens): placement, alpha, size, flags, name and blend mode.
    const platform::PropertyTable* properties() const override;
    static const platform::PropertyTable& propertyTable();

    // Drops the filter's resources and every listener. Harmless twice.
    virtual void dispose();
    void removeFromParent(bool dispose = false);
    // The matrix that maps this object's coordinates into those of `targetSpace` (null: the
    // space above the topmost ancestor, that ancestor's own transform included). Throws
    // ArgumentError for an object of another tree.
    platform::geom::Matrix getTransformationMatrix(
        const DisplayObject* targetSpace, platform::geom::Matrix* resultMatrix = nullptr) const;
    // Abstract: throws AbstractMethodError unless a subclass measures itself.
    virtual platform::geom::Rectangle getBounds(
        const DisplayObject* targetSpace, platform::geom::Rectangle* resultRect = nullptr) const;
    // The object under a point in this object's space, or null. A hit test for a touch
    // ignores invisible and untouchable objects.
    virtual DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false);
    // Between this object's space and the space of its topmost ancestor (the stage's space
    // for an object on the stage).
    platform::geom::Point localToGlobal(const platform::geom::Point& localPoint,
                                        platform::geom::Point* resultPoint = nullptr) const;
    platform::geom::Point globalToLocal(const platform::geom::Point& globalPoint,
                                        platform::geom::Point* resultPoint = nullptr) const;
    // Abstract: throws AbstractMethodError unless a subclass draws itself.
    virtual void render(core::RenderSupport& support, double parentAlpha);
    // Not transparent, visible and not scaled to nothing.
    // Read for every child of every frame: the fields themselves, as the runtime reads them.
    bool hasVisibleArea() const {
        return mAlpha != 0.0 && mVisible && mScaleX != 0.0 && mScaleY != 0.0;
    }
    // Puts the pivot at a side or the centre of the object's own bounds.
    void alignPivot(std::string_view hAlign = "center", std::string_view vAlign = "center");
    // For the containers: refuses a parent that would make a cycle.
    void setParent(DisplayObjectContainer* value);

    // The cached placement matrix (read it, do not keep it).
    const platform::geom::Matrix& transformationMatrix() const;
    // Takes the matrix as it is and derives position, scale, skew and rotation from it.
    virtual void setTransformationMatrix(const platform::geom::Matrix& matrix);
    virtual bool useHandCursor() const { return mUseHandCursor; }
    virtual void setUseHandCursor(bool value);
    platform::geom::Rectangle bounds() const;
    // The width and height of the bounds in the parent's space; setting one scales the object.
    virtual double width() const;
    virtual void setWidth(double value);
    virtual double height() const;
    virtual void setHeight(double value);

    virtual double x() const { return mX; }
    virtual void setX(double value);
    virtual double y() const { return mY; }
    virtual void setY(double value);
    virtual double pivotX() const { return mPivotX; }
    virtual void setPivotX(double value);
    virtual double pivotY() const { return mPivotY; }
    virtual void setPivotY(double value);
    virtual double scaleX() const { return mScaleX; }
    virtual void setScaleX(double value);
    virtual double scaleY() const { return mScaleY; }
    virtual void setScaleY(double value);
    // Angles in radians, kept in -pi ... pi.
    virtual double skewX() const { return mSkewX; }
    virtual void setSkewX(double value);
    virtual double skewY() const { return mSkewY; }
    virtual void setSkewY(double value);
    virtual double rotation() const { return mRotation; }
    virtual void setRotation(double value);
    // Kept in 0 ... 1.
    virtual double alpha() const { return mAlpha; }
    virtual void setAlpha(double value);
    virtual bool visible() const { return mVisible; }
    virtual void setVisible(bool value) { mVisible = value; }
    virtual bool touchable() const { return mTouchable; }
    virtual void setTouchable(bool value) { mTouchable = value; }
    // A blend mode name; "auto" takes the parent's.
    virtual const std::string& blendMode() const { return mBlendMode; }
    virtual void setBlendMode(std::string value) { mBlendMode = std::move(value); }
    virtual const std::string& name() const { return mName; }
    virtual void setName(std::string value) { mName = std::move(value); }
    virtual filters::FragmentFilter* filter() const;
    // Setting a new filter does not dispose the old one.
    virtual void setFilter(filters::FragmentFilter* value);

    DisplayObjectContainer* parent() const { return mParent; }
    // The topmost ancestor; this object when it has no parent.
    DisplayObject* base() const;
    // The child of the stage that holds this object; null off the stage and for the stage.
    DisplayObject* root() const;
    // The stage at the top of this object's tree, or null.
    DisplayObjectContainer* stage() const;
    // True for the stage, the root of the display tree the engine draws.
    virtual bool isStage() const { return false; }

    // The stage whose frame-listener list takes objects listening for "enterFrame": the
    // current engine's stage. Without one, objects register with the stage they are on.
    static DisplayObjectContainer* currentStage();
    static void setCurrentStage(DisplayObjectContainer* stage);

    // Listening for "enterFrame" also registers the object for frame events while on the stage.
    void addEventListener(std::string_view type, platform::Function listener) override;
    void removeEventListener(std::string_view type, const platform::Function& listener) override;
    void removeEventListeners(std::string_view type = {}) override;
    // A "removedFromStage" event reaches nobody when the object is not on a stage.
    void dispatchEvent(events::Event* event) override;

protected:
    // Abstract: only subclasses are made.
    DisplayObject();
    events::EventDispatcher* bubbleParent() const override;

private:
    friend class DisplayObjectContainer;

    // Throws ArgumentError when `parent` is this object or one of its descendants.
    void refuseCycle(const DisplayObjectContainer* parent) const;
    static double normalizeAngle(double angle);
    static bool isEquivalent(double a, double b, double epsilon = 0.0001);
    void addEnterFrameListenerToStage();
    void removeEnterFrameListenerFromStage();
    // The listeners that keep the frame registration in step with the stage membership.
    platform::Function stageEntryHook();
    platform::Function stageExitHook();
    void removeFrameHooks();
    void onTouch(events::TouchEvent* event);

    // What drawing reads of every object each frame comes first and together (position,
    // scale, alpha, flags, matrix, filter, blend mode), so that a frame touches as few cache
    // lines of each object as it can; the name and parent come last.
    double mX = 0.0;
    double mY = 0.0;
    double mScaleX = 1.0;
    double mScaleY = 1.0;
    double mAlpha = 1.0;
    bool mVisible = true;
    bool mTouchable = true;
    bool mUseHandCursor = false;
    mutable bool mOrientationChanged = false;

protected:
    // Set by Image alone: its container hands it to the batch without virtual calls.
    bool mDrawsAsImage = false;

private:
    // Set by the container's search for hidden images this frame (see DisplayObjectContainer).
    bool mHidden = false;
    mutable platform::geom::Matrix mTransformationMatrix;
    platform::Ref<filters::FragmentFilter> mFilter;
    double mPivotX = 0.0;
    double mPivotY = 0.0;
    double mSkewX = 0.0;
    double mSkewY = 0.0;
    double mRotation = 0.0;
    std::string mBlendMode = "auto";
    std::string mName;
    DisplayObjectContainer* mParent = nullptr;
};

}  // namespace engine::display
