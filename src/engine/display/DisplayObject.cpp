/*
 * Stores placement as plain numbers, builds a matrix from them on demand, and chains such matrices
 * along the parent links to convert between coordinate spaces. Placement setters mark the matrix
 * stale and the next read rebuilds it, so several changes cost one rebuild. Measuring and drawing
 * throw here, so sizes, hit tests and pivot alignment need a subclass that overrides getBounds.
 * Listener calls are intercepted to tie "enterFrame" listening to a stage's frame list. The same
 * parent link also drives stage lookup and event bubbling.
 */
#include "engine/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/errors/AbstractMethodError.h"
#include "engine/events/Event.h"
#include "engine/events/TouchEvent.h"
#include "engine/filters/FragmentFilter.h"
#include "engine/utils/HAlign.h"
#include "engine/utils/MatrixUtil.h"
#include "engine/utils/VAlign.h"
#include "platform/Error.h"
#include "platform/ui/Mouse.h"

namespace engine::display {

using events::Event;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {
// A function-local static is built on first use, so it does not depend on initialization order
// between source files. The weak reference does not keep the stage alive.
platform::WeakRef<DisplayObjectContainer>& currentStageRef() {
    static platform::WeakRef<DisplayObjectContainer> stage;
    return stage;
}
}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() = default;

const platform::PropertyTable* DisplayObject::properties() const {
    return &propertyTable();
}

// Built once, on the first call, and shared afterwards. The entries point to virtual accessors, so
// a name such as "width" reaches a subclass's override without a table of its own.
const platform::PropertyTable& DisplayObject::propertyTable() {
    static const platform::PropertyTable table = [] {
        using D = DisplayObject;
        platform::PropertyTable t;
        t.add<D>("x", &D::x, &D::setX)
            .add<D>("y", &D::y, &D::setY)
            .add<D>("pivotX", &D::pivotX, &D::setPivotX)
            .add<D>("pivotY", &D::pivotY, &D::setPivotY)
            .add<D>("scaleX", &D::scaleX, &D::setScaleX)
            .add<D>("scaleY", &D::scaleY, &D::setScaleY)
            .add<D>("skewX", &D::skewX, &D::setSkewX)
            .add<D>("skewY", &D::skewY, &D::setSkewY)
            .add<D>("rotation", &D::rotation, &D::setRotation)
            .add<D>("alpha", &D::alpha, &D::setAlpha)
            .add<D>("width", &D::width, &D::setWidth)
            .add<D>("height", &D::height, &D::setHeight)
            .add<D>("visible", &D::visible, &D::setVisible)
            .add<D>("touchable", &D::touchable, &D::setTouchable)
            .add<D>("useHandCursor", &D::useHandCursor, &D::setUseHandCursor)
            .add<D>("blendMode", &D::blendMode, &D::setBlendMode)
            .add<D>("name", &D::name, &D::setName);
        return t;
    }();
    return table;
}

void DisplayObject::dispose() {
    // The filter's resources are released but the reference to it stays, so filter() returns the
    // same object afterwards.
    if (mFilter) mFilter->dispose();
    removeEventListeners();
}

void DisplayObject::removeFromParent(bool dispose) {
    // With a parent, disposal is handed to removeChildAt along with the removal; only a parentless
    // object is disposed directly.
    if (mParent) {
        const int32_t index = mParent->getChildIndex(this);
        if (index != -1) mParent->removeChildAt(index, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace,
                                              Matrix* resultMatrix) const {
    Matrix result;
    if (targetSpace == this) {
        // identity
    } else if (targetSpace == mParent || (!targetSpace && !mParent)) {
        result = transformationMatrix();
    } else if (!targetSpace || targetSpace == base()) {
        // Each step appends the next ancestor's matrix, so the innermost transform applies first.
        // The walk stops before the target's own matrix; with a null target it runs off the top
        // and therefore includes the topmost ancestor's matrix.
        for (const DisplayObject* o = this; o != targetSpace; o = o->mParent) {
            result.concat(o->transformationMatrix());
        }
    } else if (targetSpace->mParent == this) {
        // For a direct child, the child's matrix maps into this space, so its inverse maps the
        // other way.
        result = targetSpace->getTransformationMatrix(this);
        result.invert();
    } else {
        const DisplayObject* common = nullptr;
        // The outer loop climbs from the target, so the first match is the nearest common
        // ancestor, and the matrices above it, which would cancel out, are not multiplied.
        for (const DisplayObject* t = targetSpace; t && !common; t = t->mParent) {
            for (const DisplayObject* o = this; o; o = o->mParent) {
                if (o == t) {
                    common = t;
                    break;
                }
            }
        }
        if (!common) throw platform::ArgumentError("Object not connected to target");
        for (const DisplayObject* o = this; o != common; o = o->mParent) {
            result.concat(o->transformationMatrix());
        }
        if (common != targetSpace) {
            Matrix targetToCommon;
            for (const DisplayObject* o = targetSpace; o != common; o = o->mParent) {
                targetToCommon.concat(o->transformationMatrix());
            }
            // Going down to the target is the inverse of coming up from it. With this object at x
            // = 10 and the target at x = 4 under the same parent, local 0 becomes 10 in the parent
            // and 6 in the target.
            targetToCommon.invert();
            result.concat(targetToCommon);
        }
    }
    // Written only once the result is complete, so a throw for an unconnected target leaves the
    // caller's matrix untouched.
    if (resultMatrix) *resultMatrix = result;
    return result;
}

Rectangle DisplayObject::getBounds(const DisplayObject*, Rectangle*) const {
    throw errors::AbstractMethodError();
}

// The point and the bounds are both in this object's own space, so its position and scale play no
// part. Touch filtering comes before measuring, sparing hidden objects that work.
DisplayObject* DisplayObject::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    return getBounds(this).containsPoint(localPoint) ? this : nullptr;
}

Point DisplayObject::localToGlobal(const Point& localPoint, Point* resultPoint) const {
    // The topmost ancestor is the target space, so its own transform is left out, here and in
    // globalToLocal, which keeps the two conversions inverse to each other.
    const Matrix m = getTransformationMatrix(base());
    return utils::MatrixUtil::transformCoords(m, localPoint.x, localPoint.y, resultPoint);
}

Point DisplayObject::globalToLocal(const Point& globalPoint, Point* resultPoint) const {
    Matrix m = getTransformationMatrix(base());
    m.invert();
    return utils::MatrixUtil::transformCoords(m, globalPoint.x, globalPoint.y, resultPoint);
}

void DisplayObject::render(core::RenderSupport&, double) {
    throw errors::AbstractMethodError();
}

// Bounds are taken in the object's own space: x = -20 and width = 100 give a centred pivot of 30.
// The position is not adjusted, so the object shifts until its new pivot lies at x, y.
void DisplayObject::alignPivot(std::string_view hAlign, std::string_view vAlign) {
    const Rectangle b = getBounds(this);
    mOrientationChanged = true;
    if (hAlign == utils::HAlign::LEFT) {
        setPivotX(b.x);
    } else if (hAlign == utils::HAlign::CENTER) {
        setPivotX(b.x + b.width / 2.0);
    } else if (hAlign == utils::HAlign::RIGHT) {
        setPivotX(b.x + b.width);
    } else {
        throw platform::ArgumentError("Invalid horizontal alignment: " + std::string(hAlign));
    }
    if (vAlign == utils::VAlign::TOP) {
        setPivotY(b.y);
    } else if (vAlign == utils::VAlign::CENTER) {
        setPivotY(b.y + b.height / 2.0);
    } else if (vAlign == utils::VAlign::BOTTOM) {
        setPivotY(b.y + b.height);
    } else {
        throw platform::ArgumentError("Invalid vertical alignment: " + std::string(vAlign));
    }
}

void DisplayObject::setParent(DisplayObjectContainer* value) {
    // Checked before the assignment, so a refused parent leaves the old link in place. Only the
    // link changes here; the container's child list is not touched.
    refuseCycle(value);
    mParent = value;
}

void DisplayObject::refuseCycle(const DisplayObjectContainer* parent) const {
    // Climbs from the proposed parent: meeting this object there means the link would close a
    // loop, and the parent walks in this class would then never end. A null parent passes, which
    // allows detaching.
    for (const DisplayObject* o = parent; o; o = o->mParent) {
        if (o == this) {
            throw platform::ArgumentError(
                "An object cannot be added as a child to itself or one of its children "
                "(or children's children, etc.)");
        }
    }
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (!mOrientationChanged) return mTransformationMatrix;
    // The flag and matrix are mutable so that this const read can refresh the cache. The returned
    // reference is to that cache, and its contents change on a later rebuild.
    mOrientationChanged = false;
    Matrix& m = mTransformationMatrix;
    if (mSkewX == 0.0 && mSkewY == 0.0) {
        if (mRotation == 0.0) {
            // The translation is chosen so that the pivot lands on x, y: with x = 100, pivotX = 10
            // and scaleX = 2, tx is 80, and the pivot maps to 10 * 2 + 80 = 100.
            m.setTo(mScaleX, 0.0, 0.0, mScaleY, mX - mPivotX * mScaleX, mY - mPivotY * mScaleY);
        } else {
            const double cos = std::cos(mRotation);
            const double sin = std::sin(mRotation);
            const double a = mScaleX * cos;
            const double b = mScaleX * sin;
            const double c = mScaleY * -sin;
            const double d = mScaleY * cos;
            m.setTo(a, b, c, d, mX - mPivotX * a - mPivotY * c, mY - mPivotX * b - mPivotY * d);
        }
    } else {
        // The order matters: scale, then skew, then rotation, then translation. The pivot comes
        // last because its offset must be computed with the finished a, b, c and d.
        m.identity();
        m.scale(mScaleX, mScaleY);
        utils::MatrixUtil::skew(m, mSkewX, mSkewY);
        m.rotate(mRotation);
        m.translate(mX, mY);
        if (mPivotX != 0.0 || mPivotY != 0.0) {
            m.tx = mX - m.a * mPivotX - m.c * mPivotY;
            m.ty = mY - m.b * mPivotX - m.d * mPivotY;
        }
    }
    return m;
}

void DisplayObject::setTransformationMatrix(const Matrix& matrix) {
    constexpr double PI_Q = std::numbers::pi / 4.0;
    // The given matrix becomes the cache and counts as current, so reads return it exactly until a
    // placement setter marks it stale and the derived numbers take over.
    mOrientationChanged = false;
    mTransformationMatrix = matrix;
    mPivotX = mPivotY = 0.0;
    mX = matrix.tx;
    mY = matrix.ty;
    // A quarter turn (a = 0, b = 1, c = -1, d = 0) divides by zero to infinity, and the arctangent
    // gives pi/2 for both skews. Only 0 / 0 yields NaN, which becomes 0 below.
    mSkewX = std::atan(-matrix.c / matrix.d);
    mSkewY = std::atan(matrix.b / matrix.a);
    if (std::isnan(mSkewX)) mSkewX = 0.0;
    if (std::isnan(mSkewY)) mSkewY = 0.0;
    // Near a quarter turn the cosine approaches 0, so the scale is taken from the sine instead.
    // For the quarter turn above this gives 1 / 1 = 1 on both axes.
    mScaleY = (mSkewX > -PI_Q && mSkewX < PI_Q) ? matrix.d / std::cos(mSkewX)
                                                : -matrix.c / std::sin(mSkewX);
    mScaleX = (mSkewY > -PI_Q && mSkewY < PI_Q) ? matrix.a / std::cos(mSkewY)
                                                : matrix.b / std::sin(mSkewY);
    // Equal skews on both axes are a plain rotation. A half turn has skews of 0, so it comes back
    // as scales of -1 with rotation 0.
    if (isEquivalent(mSkewX, mSkewY)) {
        mRotation = mSkewX;
        mSkewX = mSkewY = 0.0;
    } else {
        mRotation = 0.0;
    }
}

void DisplayObject::setUseHandCursor(bool value) {
    // Returning when nothing changes keeps the touch listener from being added twice. Removal
    // binds a new function, so it relies on two bindings of the same object and method comparing
    // equal.
    if (value == mUseHandCursor) return;
    mUseHandCursor = value;
    const platform::Function listener = platform::Function::bind(this, &DisplayObject::onTouch);
    if (value) {
        addEventListener(events::TouchEvent::TOUCH, listener);
    } else {
        removeEventListener(events::TouchEvent::TOUCH, listener);
    }
}

void DisplayObject::onTouch(events::TouchEvent* event) {
    platform::ui::Mouse::setCursor(event->interactsWith(this) ? platform::ui::Mouse::BUTTON
                                                              : platform::ui::Mouse::AUTO);
}

Rectangle DisplayObject::bounds() const {
    return getBounds(mParent);
}

double DisplayObject::width() const {
    return getBounds(mParent).width;
}

double DisplayObject::height() const {
    return getBounds(mParent).height;
}

void DisplayObject::setWidth(double value) {
    // The unscaled width decides the scale; an object without width keeps its scale.
    setScaleX(1.0);
    // Measured after the scale is reset, so the old scale does not enter the quotient.
    const double actual = width();
    if (actual != 0.0) setScaleX(value / actual);
}

void DisplayObject::setHeight(double value) {
    setScaleY(1.0);
    const double actual = height();
    // An unscaled height of 40 and a request for 20 give a scale of 0.5; a height of 0 skips the
    // division and leaves the 1.0 set above.
    if (actual != 0.0) setScaleY(value / actual);
}

namespace {
// Marks the matrix stale only on a real change and never clears the mark, so repeating a value
// costs no rebuild and an earlier change is not forgotten.
void place(double& field, double value, bool& changed) {
    if (field != value) {
        field = value;
        changed = true;
    }
}
}  // namespace

// A position is often set on thousands of objects a frame: written without reading the
// field first, the setter does not wait for the object's memory to arrive.
void DisplayObject::setX(double value) {
    mX = value;
    mOrientationChanged = true;
}
void DisplayObject::setY(double value) {
    mY = value;
    mOrientationChanged = true;
}
void DisplayObject::setPivotX(double value) {
    place(mPivotX, value, mOrientationChanged);
}
void DisplayObject::setPivotY(double value) {
    place(mPivotY, value, mOrientationChanged);
}
void DisplayObject::setScaleX(double value) {
    place(mScaleX, value, mOrientationChanged);
}
void DisplayObject::setScaleY(double value) {
    place(mScaleY, value, mOrientationChanged);
}
void DisplayObject::setSkewX(double value) {
    // The angle is normalized before the comparison, so setting TWO_PI on an angle of 0 counts as
    // no change.
    place(mSkewX, normalizeAngle(value), mOrientationChanged);
}
void DisplayObject::setSkewY(double value) {
    place(mSkewY, normalizeAngle(value), mOrientationChanged);
}
void DisplayObject::setRotation(double value) {
    place(mRotation, normalizeAngle(value), mOrientationChanged);
}

void DisplayObject::setAlpha(double value) {
    mAlpha = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
}

filters::FragmentFilter* DisplayObject::filter() const {
    return mFilter.get();
}

void DisplayObject::setFilter(filters::FragmentFilter* value) {
    mFilter = value;
}

DisplayObject* DisplayObject::base() const {
    const DisplayObject* o = this;
    while (o->mParent) o = o->mParent;
    return const_cast<DisplayObject*>(o);
}

DisplayObject* DisplayObject::root() const {
    // Stops at the object whose parent is the stage. For the stage itself the loop does not run,
    // which gives null.
    for (const DisplayObject* o = this; o->mParent; o = o->mParent) {
        if (o->mParent->isStage()) return const_cast<DisplayObject*>(o);
    }
    return nullptr;
}

DisplayObjectContainer* DisplayObject::stage() const {
    DisplayObject* b = base();
    return b->isStage() ? dynamic_cast<DisplayObjectContainer*>(b) : nullptr;
}

DisplayObjectContainer* DisplayObject::currentStage() {
    return currentStageRef().get();
}

void DisplayObject::setCurrentStage(DisplayObjectContainer* stage) {
    currentStageRef() = platform::WeakRef<DisplayObjectContainer>(stage);
}

double DisplayObject::normalizeAngle(double angle) {
    // The remainder keeps the sign of the angle and lies within one turn of 0, so a single
    // correction is enough: 1.5 pi becomes -0.5 pi, and -1.5 pi becomes 0.5 pi.
    angle = std::fmod(angle, TWO_PI);
    if (angle < -std::numbers::pi) angle += TWO_PI;
    if (angle > std::numbers::pi) angle -= TWO_PI;
    return angle;
}

bool DisplayObject::isEquivalent(double a, double b, double epsilon) {
    return a - epsilon < b && a + epsilon > b;
}

void DisplayObject::addEnterFrameListenerToStage() {
    // The current stage takes precedence over the stage the object is on; with neither, nothing is
    // registered. Removal follows the same choice and must stay in step with it.
    DisplayObjectContainer* target = currentStage() ? currentStage() : stage();
    if (target) target->addEnterFrameListener(this);
}

void DisplayObject::removeEnterFrameListenerFromStage() {
    DisplayObjectContainer* target = currentStage() ? currentStage() : stage();
    if (target) target->removeEnterFrameListener(this);
}

platform::Function DisplayObject::stageEntryHook() {
    return platform::Function::bind(this, &DisplayObject::addEnterFrameListenerToStage);
}

platform::Function DisplayObject::stageExitHook() {
    return platform::Function::bind(this, &DisplayObject::removeEnterFrameListenerFromStage);
}

void DisplayObject::removeFrameHooks() {
    // The base class is called directly, since the hooks are internal listeners and need none of
    // the frame handling in the overrides.
    EventDispatcher::removeEventListener(Event::ADDED_TO_STAGE, stageEntryHook());
    EventDispatcher::removeEventListener(Event::REMOVED_FROM_STAGE, stageExitHook());
    removeEnterFrameListenerFromStage();
}

void DisplayObject::addEventListener(std::string_view type, platform::Function listener) {
    if (!listener) return;
    // Must be tested before the listener is added, so that only the first frame listener installs
    // the hooks.
    if (type == Event::ENTER_FRAME && !hasEventListener(Event::ENTER_FRAME)) {
        EventDispatcher::addEventListener(Event::ADDED_TO_STAGE, stageEntryHook());
        EventDispatcher::addEventListener(Event::REMOVED_FROM_STAGE, stageExitHook());
        // An object already on the stage has missed the event that the entry hook waits for, so it
        // registers at once.
        if (stage()) addEnterFrameListenerToStage();
    }
    EventDispatcher::addEventListener(type, std::move(listener));
}

void DisplayObject::removeEventListener(std::string_view type, const platform::Function& listener) {
    EventDispatcher::removeEventListener(type, listener);
    // Tested after the removal: the hooks stay as long as another frame listener remains.
    if (type == Event::ENTER_FRAME && !hasEventListener(Event::ENTER_FRAME)) {
        removeFrameHooks();
    }
}

void DisplayObject::removeEventListeners(std::string_view type) {
    // Tested before the removal, unlike above, because afterwards no listener would be left to
    // show that hooks exist. An empty type stands for all types.
    if ((type.empty() || type == Event::ENTER_FRAME) && hasEventListener(Event::ENTER_FRAME)) {
        removeFrameHooks();
    }
    EventDispatcher::removeEventListeners(type);
}

void DisplayObject::dispatchEvent(Event* event) {
    // The stage is looked up through the current parent links, so a container has to send this
    // event before it clears the link, or listeners, the exit hook included, do not hear it.
    if (event && event->type() == Event::REMOVED_FROM_STAGE && !stage()) return;
    EventDispatcher::dispatchEvent(event);
}

events::EventDispatcher* DisplayObject::bubbleParent() const {
    return mParent;
}

}  // namespace engine::display
