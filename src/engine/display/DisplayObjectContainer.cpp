#include "engine/display/DisplayObjectContainer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/RenderSupport.h"
#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "engine/display/OpaqueCover.h"
#include "engine/events/Event.h"
#include "engine/filters/FragmentFilter.h"
#include "engine/utils/MatrixUtil.h"
#include "platform/Error.h"

namespace engine::display {

using events::Event;
using platform::Ref;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {
const char* const INVALID_INDEX = "Invalid child index";
const char* const NOT_A_CHILD = "Not a child of this container";

// The receivers of all broadcasts in progress; a nested broadcast works behind the outer one's
// part and cuts the list back when it ends.
DisplayObjectContainer::ChildList& broadcastListeners() {
    static DisplayObjectContainer::ChildList listeners;
    return listeners;
}

DisplayObjectContainer::ChildList& sortBuffer() {
    static DisplayObjectContainer::ChildList buffer;
    return buffer;
}

void mergeSort(DisplayObjectContainer::ChildList& input,
               const DisplayObjectContainer::Comparator& compare, size_t startIndex, size_t length,
               DisplayObjectContainer::ChildList& buffer) {
    if (length <= 1) return;
    const size_t endIndex = startIndex + length;
    const size_t halfLength = length / 2;
    mergeSort(input, compare, startIndex, halfLength, buffer);
    mergeSort(input, compare, startIndex + halfLength, length - halfLength, buffer);
    size_t left = startIndex;
    size_t right = startIndex + halfLength;
    const size_t leftEnd = right;
    for (size_t i = 0; i < length; ++i) {
        // A comparison that is not a number takes the right element.
        const bool takeLeft =
            left < leftEnd && (right == endIndex || compare(input[left], input[right]) <= 0.0);
        buffer[i] = takeLeft ? input[left++] : input[right++];
    }
    for (size_t i = 0; i < length; ++i) input[startIndex + i] = std::move(buffer[i]);
}
}  // namespace

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children that outlive the container must not point at it.
    for (const Ref<DisplayObject>& child : mChildren) {
        if (child->mParent == this) child->mParent = nullptr;
    }
}

void DisplayObjectContainer::dispose() {
    for (size_t i = mChildren.size(); i-- > 0;) {
        if (i < mChildren.size()) Ref<DisplayObject>(mChildren[i])->dispose();
    }
    DisplayObject::dispose();
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObject* child) {
    return addChildAt(child, numChildren());
}

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObject* child, int32_t index) {
    if (index < 0 || index > numChildren()) throw platform::RangeError(INVALID_INDEX);
    if (!child) throw platform::NullReferenceError();
    if (child->mParent == this) {
        setChildIndex(child, index);
        return child;
    }
    child->refuseCycle(this);
    const Ref<DisplayObject> keep(child);
    child->removeFromParent(false);
    // The old parent's handlers may have changed this list meanwhile.
    const size_t at = std::min(static_cast<size_t>(index), mChildren.size());
    mChildren.insert(mChildren.begin() + static_cast<ptrdiff_t>(at), keep);
    child->setParent(this);
    child->dispatchEventWith(Event::ADDED, true);
    if (stage()) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child)) {
            container->broadcastEventWith(Event::ADDED_TO_STAGE);
        } else {
            child->dispatchEventWith(Event::ADDED_TO_STAGE);
        }
    }
    return child;
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    const int32_t index = getChildIndex(child);
    if (index != -1) removeChildAt(index, dispose);
    return Ref<DisplayObject>(child);
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index, bool dispose) {
    if (index < 0 || index >= numChildren()) throw platform::RangeError(INVALID_INDEX);
    Ref<DisplayObject> child = mChildren[static_cast<size_t>(index)];
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage()) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            container->broadcastEventWith(Event::REMOVED_FROM_STAGE);
        } else {
            child->dispatchEventWith(Event::REMOVED_FROM_STAGE);
        }
    }
    // A handler that already moved the child into another container keeps that link.
    if (child->mParent == this) child->setParent(nullptr);
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) mChildren.erase(it);
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int32_t beginIndex, int32_t endIndex, bool dispose) {
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    for (int32_t i = beginIndex; i <= endIndex; ++i) removeChildAt(beginIndex, dispose);
}

DisplayObject* DisplayObjectContainer::getChildAt(int32_t index) const {
    if (index < 0 || index >= numChildren()) throw platform::RangeError(INVALID_INDEX);
    return mChildren[static_cast<size_t>(index)];
}

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const Ref<DisplayObject>& child : mChildren) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

int32_t DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i] == child) return static_cast<int32_t>(i);
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int32_t index) {
    const int32_t old = getChildIndex(child);
    if (old == index) return;
    if (old == -1) throw platform::ArgumentError(NOT_A_CHILD);
    Ref<DisplayObject> keep = std::move(mChildren[static_cast<size_t>(old)]);
    mChildren.erase(mChildren.begin() + old);
    const auto size = static_cast<int32_t>(mChildren.size());
    const int32_t at = index < 0 ? std::max(0, size + index) : std::min(index, size);
    mChildren.insert(mChildren.begin() + at, std::move(keep));
}

void DisplayObjectContainer::swapChildren(DisplayObject* child1, DisplayObject* child2) {
    const int32_t index1 = getChildIndex(child1);
    const int32_t index2 = getChildIndex(child2);
    if (index1 == -1 || index2 == -1) throw platform::ArgumentError(NOT_A_CHILD);
    swapChildrenAt(index1, index2);
}

void DisplayObjectContainer::swapChildrenAt(int32_t index1, int32_t index2) {
    getChildAt(index1);
    getChildAt(index2);
    std::swap(mChildren[static_cast<size_t>(index1)], mChildren[static_cast<size_t>(index2)]);
}

void DisplayObjectContainer::sortChildren(const Comparator& compareFunction) {
    ChildList& buffer = sortBuffer();
    buffer.resize(mChildren.size());
    struct Empty {
        ChildList& buffer;
        ~Empty() { buffer.clear(); }
    } empty{buffer};
    mergeSort(mChildren, compareFunction, 0, mChildren.size(), buffer);
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    for (const DisplayObject* o = child; o; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace,
                                            Rectangle* resultRect) const {
    Rectangle result;
    if (mChildren.empty()) {
        const Point origin =
            utils::MatrixUtil::transformCoords(getTransformationMatrix(targetSpace), 0.0, 0.0);
        result.setTo(origin.x, origin.y, 0.0, 0.0);
    } else if (mChildren.size() == 1) {
        result = mChildren[0]->getBounds(targetSpace);
    } else {
        constexpr double MAX = std::numeric_limits<double>::max();
        double minX = MAX, maxX = -MAX, minY = MAX, maxY = -MAX;
        for (const Ref<DisplayObject>& child : mChildren) {
            const Rectangle r = child->getBounds(targetSpace);
            minX = std::min(minX, r.x);
            maxX = std::max(maxX, r.right());
            minY = std::min(minY, r.y);
            maxY = std::max(maxY, r.bottom());
        }
        result.setTo(minX, minY, maxX - minX, maxY - minY);
    }
    if (resultRect) *resultRect = result;
    return result;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    const double localX = localPoint.x;
    const double localY = localPoint.y;
    for (size_t i = mChildren.size(); i-- > 0;) {
        DisplayObject* child = mChildren[i];
        const Point p =
            utils::MatrixUtil::transformCoords(getTransformationMatrix(child), localX, localY);
        if (DisplayObject* target = child->hitTest(p, forTouch)) {
            return forTouch && mTouchGroup ? this : target;
        }
    }
    return nullptr;
}

void DisplayObjectContainer::broadcastEvent(Event* event) {
    if (event->bubbles()) {
        throw platform::ArgumentError("Broadcast of bubbling events is prohibited");
    }
    ChildList& listeners = broadcastListeners();
    const size_t fromIndex = listeners.size();
    struct CutBack {
        ChildList& listeners;
        size_t fromIndex;
        // One at a time: releasing a receiver may start another broadcast.
        ~CutBack() {
            while (listeners.size() > fromIndex) {
                const Ref<DisplayObject> released = std::move(listeners.back());
                listeners.pop_back();
            }
        }
    } cutBack{listeners, fromIndex};
    getChildEventListeners(this, event->type(), listeners);
    const size_t toIndex = listeners.size();
    for (size_t i = fromIndex; i < toIndex; ++i) {
        // A nested broadcast may grow (and so move) the shared list.
        const Ref<DisplayObject> receiver = listeners[i];
        receiver->dispatchEvent(event);
    }
}

void DisplayObjectContainer::broadcastEventWith(std::string_view type,
                                                const platform::Value& data) {
    const Ref<Event> event = Event::fromPool(type, false, data);
    broadcastEvent(event);
    Event::toPool(event);
}

void DisplayObjectContainer::getChildEventListeners(DisplayObject* object,
                                                    std::string_view eventType,
                                                    ChildList& listeners) {
    if (object->hasEventListener(eventType)) listeners.emplace_back(object);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(object)) {
        for (const Ref<DisplayObject>& child : container->mChildren) {
            getChildEventListeners(child, eventType, listeners);
        }
    }
}

void DisplayObjectContainer::addQuiackChild(DisplayObject* child) {
    const Ref<DisplayObject> keep(child);
    if (child->mParent) child->mParent->removeQuickChild(child);
    mChildren.push_back(keep);
    child->mParent = this;
}

void DisplayObjectContainer::removeQuickChild(DisplayObject* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) return;
    child->mParent = nullptr;
    const Ref<DisplayObject> released = std::move(*it);
    mChildren.erase(it);
}

void DisplayObjectContainer::clearChild() {
    for (const Ref<DisplayObject>& child : mChildren) child->mParent = nullptr;
    const ChildList released = std::exchange(mChildren, {});
}

namespace {

bool isAuto(const std::string& blendMode) {
    return blendMode.size() == 4 && std::memcmp(blendMode.data(), "auto", 4) == 0;
}

constexpr int32_t kPrefetchDistance = 4;

// The first cache lines of an object, which its drawing reads: an image's positions and
// texture coordinates end in its eighth line.
void prefetch(const DisplayObject* object) {
    const char* p = reinterpret_cast<const char*>(object);
    for (int line = 0; line < 8; ++line) __builtin_prefetch(p + 64 * line);
}

// Puts back the model-view matrix and blend mode the container found, also when drawing a
// child throws.
struct ContainerScope {
    core::RenderSupport& support;
    const std::string& blendMode;
    uint32_t blendModeChanges;
    int32_t coverLevels;
    ~ContainerScope() {
        support.popMatrix();
        if (support.blendModeChanges() != blendModeChanges) support.setBlendMode(blendMode);
        support.setCoverLevels(coverLevels);
    }
};

// Levels below a child that the search for an opaque cover looks into.
constexpr int kCoverDepth = 6;
// Objects one child's search may visit.
constexpr int kCoverBudget = 24;
// Containers of at least this many children to draw look for images that others hide.
constexpr int32_t kHiddenSearchChildren = 32;
// The words of covered pixels such a search may look at a child (a 32-pixel-high picture
// takes 32 to 64 to be tested and as many to be added): about what drawing it costs.
constexpr int64_t kHiddenSearchWordsPerChild = 128;

// The search's pixels: one search at a time, as a container looks before it draws.
CoveredPixels sCoveredPixels;

}  // namespace

int32_t DisplayObjectContainer::hideCoveredImages(int32_t first,
                                                  const platform::geom::Matrix& matrix,
                                                  const core::RenderSupport& support) {
    const auto numChildren = static_cast<int32_t>(mChildren.size());
    platform::geom::Matrix toPixels;
    int width = 0, height = 0;
    if (!support.pixelMatrix(toPixels, width, height)) return numChildren;
    platform::geom::Matrix containerToPixels = matrix;
    containerToPixels.concat(toPixels);
    sCoveredPixels.reset(width, height);
    int64_t budget = kHiddenSearchWordsPerChild * (numChildren - first);
    int32_t i = numChildren - 1;
    for (; i >= first; --i) {
        DisplayObject* child = mChildren[i].get();
        if (!child->mDrawsAsImage) continue;
        child->mHidden = false;
        // A filter may draw beyond the picture.
        if (!child->hasVisibleArea() || child->mFilter) continue;
        const auto* image = static_cast<const Image*>(child);
        platform::geom::Matrix childToPixels = child->transformationMatrix();
        childToPixels.concat(containerToPixels);
        platform::geom::Rectangle area;
        if (!image->drawnArea(childToPixels, area)) continue;
        if (sCoveredPixels.covers(area, budget)) {
            child->mHidden = true;
        } else if (child->mAlpha == 1.0 &&
                   (isAuto(child->mBlendMode) || child->mBlendMode == BlendMode::NORMAL) &&
                   image->drawsOpaque()) {
            // Opaque in the normal mode at alpha 1: what it covers shows it alone.
            sCoveredPixels.add(area, budget);
        }
        if (budget <= 0) break;
    }
    return std::max(i, first);
}

void DisplayObjectContainer::render(core::RenderSupport& support, double parentAlpha) {
    const double alpha = parentAlpha * this->alpha();
    const int32_t numChildren = this->numChildren();
    // A blend mode name fits the string's own buffer: saving it allocates nothing.
    const std::string blendMode = support.blendMode();
    // Saved once: every child starts from the container's matrix and blend mode, as if both
    // were pushed before and popped after each child.
    support.pushMatrix();
    const platform::geom::Matrix matrix = support.modelViewMatrix();
    ContainerScope scope{support, blendMode, support.blendModeChanges(), support.coverLevels()};
    // Near the stage, what a full-target opaque child (a screen's or a window's background)
    // covers is not drawn: the children below it are left out.
    int32_t first = 0;
    platform::geom::Rectangle area;
    if (scope.coverLevels > 0 && numChildren > 1 && alpha == 1.0 &&
        core::RenderSupport::opaqueShortcuts() && blendMode == BlendMode::NORMAL &&
        support.coverArea(area)) {
        // The topmost few children (the screens and windows of a layer), a few objects each.
        const int32_t last = std::max(1, numChildren - COVER_CHILDREN);
        for (int32_t i = numChildren - 1; i >= last; --i) {
            const DisplayObject& child = *mChildren[i];
            platform::geom::Matrix childMatrix = child.transformationMatrix();
            childMatrix.concat(matrix);
            int budget = kCoverBudget;
            if (coversArea(child, childMatrix, area, kCoverDepth, budget)) {
                first = i;
                break;
            }
        }
    }
    // Images that opaque images above them hide are left out as well.
    int32_t searched = numChildren;
    if (numChildren - first >= kHiddenSearchChildren && alpha == 1.0 &&
        core::RenderSupport::opaqueShortcuts() && blendMode == BlendMode::NORMAL &&
        drawsChildrenAsPlaced()) {
        searched = hideCoveredImages(first, matrix, support);
    }
    support.setCoverLevels(scope.coverLevels - 1);
    for (int32_t i = first; i < numChildren; ++i) {
        DisplayObject* child = mChildren[i].get();
        // Children live apart in memory: fetching the next ones early overlaps their misses.
        if (i + kPrefetchDistance < numChildren) prefetch(mChildren[i + kPrefetchDistance].get());
        if (!child->hasVisibleArea() || (i >= searched && child->mHidden)) continue;
        support.modelViewMatrix() = matrix;
        support.prependTransformation(child->transformationMatrix());
        // An image (a final class, whose blend mode and filter accessors are the base's) is
        // read directly, without a virtual call.
        const bool image = child->mDrawsAsImage;
        // Writing "auto" would keep the mode in force anyway.
        const std::string& childBlendMode = image ? child->mBlendMode : child->blendMode();
        if (!isAuto(childBlendMode)) support.setBlendMode(childBlendMode);
        if (filters::FragmentFilter* filter = image ? child->mFilter.get() : child->filter())
            filter->render(*child, support, alpha);
        else if (image)
            support.batchImage(*static_cast<Image*>(child), alpha);
        else
            child->render(support, alpha);
        if (support.blendModeChanges() != scope.blendModeChanges) {
            support.setBlendMode(blendMode);
            scope.blendModeChanges = support.blendModeChanges();
        }
    }
}

}  // namespace engine::display
