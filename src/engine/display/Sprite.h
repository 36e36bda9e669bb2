#pragma once

#include <optional>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"

namespace engine::textures {
class Texture;
}

namespace engine::display {

class QuadBatch;

// The general-purpose container. It can clip its contents to a rectangle of its own space, and it
// can be flattened: the whole subtree is compiled once, at the next render, into a few quad
// batches that are drawn instead of visiting the children, until it is flattened again or
// unflattened.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;
    PLATFORM_CLASS_NAME("engine.display::Sprite")

    // Drops the compiled batches, then disposes the container.
    void dispose() override;
    // The container's bounds cut to the clip rectangle.
    platform::geom::Rectangle getBounds(
        const DisplayObject* targetSpace,
        platform::geom::Rectangle* resultRect = nullptr) const override;
    // Nothing outside the clip rectangle is hit (left and top edges in, right and bottom out).
    DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false) override;
    void render(core::RenderSupport& support, double parentAlpha) override;

    // Asks for a compilation at the next render and tells the subtree with a "flatten" broadcast.
    void flatten();
    void unflatten();
    bool isFlattened() const;
    // The batches a flattened sprite draws instead of its children (null before they are
    // compiled or when not flattened).
    const std::vector<platform::Ref<QuadBatch>>* flattenedContents() const {
        return mFlattenRequested || !mFlattenedContents ? nullptr : &*mFlattenedContents;
    }

    // The sprite's own rectangle (not a copy), or null.
    const platform::geom::Rectangle* clipRect() const;
    // Copies the values; null removes clipping.
    void setClipRect(const platform::geom::Rectangle* value);
    // The axis-aligned bounds of the clip rectangle in `targetSpace`; none without one.
    std::optional<platform::geom::Rectangle> getClipRect(
        const DisplayObject* targetSpace, platform::geom::Rectangle* resultRect = nullptr) const;

private:
    void disposeFlattenedContents();
    static void disposeTextures(std::vector<platform::Ref<textures::Texture>>& textures);

    std::optional<std::vector<platform::Ref<QuadBatch>>> mFlattenedContents;
    // The textures the compilation made for filters of the subtree; the batches draw them.
    std::vector<platform::Ref<textures::Texture>> mFlattenedTextures;
    bool mFlattenRequested = false;
    std::optional<platform::geom::Rectangle> mClipRect;
};

}  // namespace engine::display
