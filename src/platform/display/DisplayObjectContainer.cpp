/*
 * Keeps an ordered list of children, which also sets their drawing order. The list holds strong
 * references while each child's mParent is a plain pointer back, so both are changed together.
 * Adding ends in addChildAt() and removing in removeChildAt(), and a child that already has a
 * parent is removed from it before it is inserted.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/display/Stage.h"

namespace platform::display {

namespace {

void outOfBounds() {
    throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
}

void notAChild() {
    throw ArgumentError("Error #2025: The supplied DisplayObject must be a child of the caller.",
                        2025);
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may outlive the container through other references, so their plain parent pointers
    // must be cleared.
    for (auto& child : mChildren) child->mParent = nullptr;
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObject* child) {
    // A child already here is taken out before it is inserted again, so its last index is one
    // lower: with 3 children, re-adding one uses index 2. A null child passes through to
    // addChildAt(), which throws.
    return addChildAt(child, numChildren() - (child && child->mParent == this ? 1 : 0));
}

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObject* child, int32_t index) {
    if (!child) throw NullReferenceError();
    // Starting at this container covers both adding it to itself and adding one of its ancestors.
    // Such a cycle would make walks up the parents, as in stage(), endless.
    for (const DisplayObject* p = this; p; p = p->mParent) {
        if (p == child)
            throw ArgumentError(
                "Error #2150: An object cannot be added as a child of itself or one of its "
                "children (or children's children, etc.).",
                2150);
    }
    int32_t limit = numChildren() - (child->mParent == this ? 1 : 0);
    if (index < 0 || index > limit) outOfBounds();
    // removeChild() gives up the old parent's reference, which may be the last one; this one keeps
    // the child alive until it is inserted.
    Ref<DisplayObject> keep(child);
    if (child->mParent) child->mParent->removeChild(child);
    mChildren.insert(mChildren.begin() + index, keep);
    child->mParent = this;
    changed();
    return child;
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    int32_t index = getChildIndex(child);
    if (index < 0) notAChild();
    return removeChildAt(index);
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index) {
    if (index < 0 || index >= numChildren()) outOfBounds();
    // Moved out before the erase, so the reference passes to the caller and the child outlives its
    // removal.
    Ref<DisplayObject> child = std::move(mChildren[index]);
    mChildren.erase(mChildren.begin() + index);
    child->mParent = nullptr;
    changed();
    // The keyboard focus does not stay with an object off the stage.
    if (Stage* s = stage()) s->childLeft(child.get());
    return child;
}

DisplayObject* DisplayObjectContainer::getChildAt(int32_t index) const {
    if (index < 0 || index >= numChildren()) outOfBounds();
    return mChildren[index].get();
}

int32_t DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    auto it = std::find_if(mChildren.begin(), mChildren.end(),
                           [&](const Ref<DisplayObject>& c) { return c.get() == child; });
    return it == mChildren.end() ? -1 : static_cast<int32_t>(it - mChildren.begin());
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* p = object; p; p = p->parent()) {
        if (p == this) return true;
    }
    return false;
}

Box DisplayObjectContainer::localBounds() const {
    Box all;
    for (const auto& c : mChildren) {
        Box b = c->localBounds();
        if (b.empty()) continue;
        // A negative scale swaps the edges: a child at x = 100 with bounds 0 to 20 and scaleX -1
        // spans 100 to 80, which becomes a box at 80, 20 wide. Hidden children count too.
        double x0 = c->x() + b.x * c->scaleX(), x1 = c->x() + (b.x + b.width) * c->scaleX();
        double y0 = c->y() + b.y * c->scaleY(), y1 = c->y() + (b.y + b.height) * c->scaleY();
        all = all.unite(
            Box{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)});
    }
    return all;
}

void DisplayObjectContainer::rasterizeContent(const RasterTarget& target,
                                              const RasterTransform& t) const {
    rasterizeChildren(target, t);
}

void DisplayObjectContainer::rasterizeChildren(const RasterTarget& target,
                                               const RasterTransform& t) const {
    // t is already this container's full transform; rasterize() adds each child's own placement
    // and skips hidden ones.
    for (const auto& c : mChildren) c->rasterize(target, t);
}

}  // namespace platform::display
