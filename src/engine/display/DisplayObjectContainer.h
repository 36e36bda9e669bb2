#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine::display {

// A display object holding an ordered list of children: index 0 is drawn first (bottom), the
// last index last (top). Changes of the list are announced with "added", "addedToStage",
// "removed" and "removedFromStage"; the quick operations (`addQuiackChild`,
// `removeQuickChild`, `clearChild`) change it without any event.
class DisplayObjectContainer : public DisplayObject {
public:
    using ChildList = std::vector<platform::Ref<DisplayObject>>;
    // Orders two children: negative, zero or positive as for any sort.
    using Comparator = std::function<double(DisplayObject*, DisplayObject*)>;

    ~DisplayObjectContainer() override;
    PLATFORM_CLASS_NAME("engine.display::DisplayObjectContainer")

    // Disposes every child (they stay in the list), then the container itself.
    void dispose() override;
    // The union of the children's bounds; an empty container is the point of its origin.
    platform::geom::Rectangle getBounds(
        const DisplayObject* targetSpace,
        platform::geom::Rectangle* resultRect = nullptr) const override;
    // The topmost child hit; with `touchGroup` a touch on any descendant hits this container.
    DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false) override;
    // Draws the children in list order, each under its own placement and blend mode, with this
    // container's alpha; children without a visible area are skipped. Nothing is flushed here.
    void render(core::RenderSupport& support, double parentAlpha) override;
    // Whether drawing now would show the children just as they stand (their placement and
    // content), so that the search for an opaque cover may judge them; a container that lays
    // out or moves its children while it draws says no until it is drawn.
    virtual bool drawsChildrenAsPlaced() const { return true; }

    virtual DisplayObject* addChild(DisplayObject* child);
    // Throws RangeError "Invalid child index" unless 0 <= index <= numChildren.
    virtual DisplayObject* addChildAt(DisplayObject* child, int32_t index);
    // Returns the argument, also when it was not a child.
    virtual platform::Ref<DisplayObject> removeChild(DisplayObject* child, bool dispose = false);
    virtual platform::Ref<DisplayObject> removeChildAt(int32_t index, bool dispose = false);
    // A negative or too large end index means the last child.
    virtual void removeChildren(int32_t beginIndex = 0, int32_t endIndex = -1,
                                bool dispose = false);
    virtual DisplayObject* getChildAt(int32_t index) const;
    virtual DisplayObject* getChildByName(std::string_view name) const;
    // -1 when the object is not a child.
    virtual int32_t getChildIndex(const DisplayObject* child) const;
    // Moves a child without events; the index counts as a list splice does (a negative one
    // from the end, a large one appends).
    virtual void setChildIndex(DisplayObject* child, int32_t index);
    virtual void swapChildren(DisplayObject* child1, DisplayObject* child2);
    virtual void swapChildrenAt(int32_t index1, int32_t index2);
    // Stable: children that compare equal (or not as numbers) keep their order.
    virtual void sortChildren(const Comparator& compareFunction);
    // True for this container and its descendants.
    bool contains(const DisplayObject* child) const;
    // Sends a non-bubbling event to every object of this subtree that listens for it, in tree
    // order; the receivers are collected before the first one runs.
    void broadcastEvent(events::Event* event);
    void broadcastEventWith(std::string_view type, const platform::Value& data = nullptr);
    virtual int32_t numChildren() const { return static_cast<int32_t>(mChildren.size()); }
    bool touchGroup() const { return mTouchGroup; }
    void setTouchGroup(bool value) { mTouchGroup = value; }

    // Appends `object` and, for a container, its descendants, when they listen for the type.
    // The stage answers "enterFrame" from its frame-listener list instead.
    virtual void getChildEventListeners(DisplayObject* object, std::string_view eventType,
                                        ChildList& listeners);

    // Without events or checks: appends the child (moving it to the top when already here).
    // The caller never passes this container or one of its ancestors.
    void addQuiackChild(DisplayObject* child);
    void removeQuickChild(DisplayObject* child);
    void clearChild();

    // The stage keeps the list of objects that receive the frame event; other containers have
    // none.
    virtual void addEnterFrameListener(DisplayObject* listener) {}
    virtual void removeEnterFrameListener(DisplayObject* listener) {}

protected:
    // Abstract: only subclasses are made.
    DisplayObjectContainer();

    const ChildList& children() const { return mChildren; }

private:
    // Marks the images among the children from `first` on whose every pixel opaque images
    // drawn after them cover (see CoveredPixels), drawn through `matrix` (this container's
    // model-view matrix). Returns the lowest child index looked at: the marks of children
    // below it are not this frame's.
    int32_t hideCoveredImages(int32_t first, const platform::geom::Matrix& matrix,
                              const core::RenderSupport& support);

    ChildList mChildren;
    bool mTouchGroup = false;
};

}  // namespace engine::display
