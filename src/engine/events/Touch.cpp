/*
 * Keeps the state of one pointer and answers questions about it in the coordinates of a chosen
 * display object. Positions are stored in stage coordinates and converted on request through the
 * tree as it is then. The bubble chain is a snapshot taken when the target changes, and both hit
 * questions and event delivery use that snapshot.
 */
#include "engine/events/Touch.h"

#include <cmath>
#include <limits>

#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "engine/utils/MatrixUtil.h"
#include "engine/utils/formatString.h"
#include "platform/Error.h"

namespace engine::events {

using platform::geom::Point;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}

Touch::Touch(int32_t id)
    : mID(id),
      mGlobalX(NaN),
      mGlobalY(NaN),
      mPreviousGlobalX(NaN),
      mPreviousGlobalY(NaN),
      mPhase(TouchPhase::HOVER),
      mTimestamp(NaN) {}

Touch::~Touch() = default;

Point Touch::locationOf(double x, double y, const display::DisplayObject* space,
                        Point* resultPoint) const {
    if (!space) throw platform::NullReferenceError();
    // The matrix leads from the top of the tree that holds `space` down to `space` itself.
    const platform::geom::Matrix m = space->base()->getTransformationMatrix(space);
    return utils::MatrixUtil::transformCoords(m, x, y, resultPoint);
}

Point Touch::getLocation(const display::DisplayObject* space, Point* resultPoint) const {
    return locationOf(mGlobalX, mGlobalY, space, resultPoint);
}

Point Touch::getPreviousLocation(const display::DisplayObject* space, Point* resultPoint) const {
    return locationOf(mPreviousGlobalX, mPreviousGlobalY, space, resultPoint);
}

// Both points go through the present tree, so a move of `space` itself between the two positions
// does not count as movement.
Point Touch::getMovement(const display::DisplayObject* space, Point* resultPoint) const {
    const Point now = getLocation(space);
    const Point before = getPreviousLocation(space);
    const Point movement(now.x - before.x, now.y - before.y);
    if (resultPoint) *resultPoint = movement;
    return movement;
}

bool Touch::isTouching(const display::DisplayObject* target) const {
    for (const platform::Ref<EventDispatcher>& element : mBubbleChain) {
        if (element.get() == target) return true;
    }
    return false;
}

std::string Touch::toString() const {
    return utils::formatString("Touch {0}: globalX={1}, globalY={2}, phase={3}", mID, mGlobalX,
                               mGlobalY, mPhase);
}

// The chain is not copied: `setTarget` rebuilds it from the target's present parents, so it can
// differ from this touch's chain if the tree has changed since.
platform::Ref<Touch> Touch::clone() const {
    auto copy = platform::make<Touch>(mID);
    copy->mGlobalX = mGlobalX;
    copy->mGlobalY = mGlobalY;
    copy->mPreviousGlobalX = mPreviousGlobalX;
    copy->mPreviousGlobalY = mPreviousGlobalY;
    copy->mPhase = mPhase;
    copy->mTapCount = mTapCount;
    copy->mTimestamp = mTimestamp;
    copy->mPressure = mPressure;
    copy->mWidth = mWidth;
    copy->mHeight = mHeight;
    copy->mCancelled = mCancelled;
    copy->setTarget(mTarget);
    return copy;
}

// Each call shifts the position, even for an equal value. Setting 10 gives 10 and previous 10;
// then 15 gives previous 10, a movement of 5; 15 again gives a movement of 0.
void Touch::setGlobalX(double value) {
    mPreviousGlobalX = std::isnan(mGlobalX) ? value : mGlobalX;
    mGlobalX = value;
}

void Touch::setGlobalY(double value) {
    mPreviousGlobalY = std::isnan(mGlobalY) ? value : mGlobalY;
    mGlobalY = value;
}

display::DisplayObject* Touch::target() const {
    return mTarget.get();
}

void Touch::setTarget(display::DisplayObject* value) {
    if (value == mTarget.get()) return;
    mTarget = value;
    updateBubbleChain();
}

// The target comes first and the topmost ancestor last, which is the order of bubbling. A null
// target leaves the chain empty.
void Touch::updateBubbleChain() {
    mBubbleChain.clear();
    for (display::DisplayObject* o = mTarget; o; o = o->parent()) mBubbleChain.emplace_back(o);
}

void Touch::dispatchEvent(TouchEvent* event) const {
    if (mTarget) event->dispatch(mBubbleChain);
}

}  // namespace engine::events
