#pragma once

#include "engine/textures/Texture.h"
#include "platform/Object.h"
#include "platform/geom/Rectangle.h"

namespace toolkit::textures {

// A texture cut once into nine sub-textures by a grid, for nine-slice images. The grid is in
// the texture's points: x the left column's width, y the top row's height, width and height the
// centre cell's; the right column and bottom row take the rest (nothing is rounded, and a grid
// reaching past the texture gives negative sizes, used as they are). The cells share the
// texture, which stays its maker's.
class Scale9Textures : public platform::Object {
public:
    // NullReferenceError for a null texture.
    Scale9Textures(engine::textures::Texture* texture, const platform::geom::Rectangle& scale9Grid);
    PLATFORM_CLASS_NAME("toolkit.textures::Scale9Textures")

    engine::textures::Texture* texture() const { return mTexture.get(); }
    // (0, 0, texture width, texture height), the same object on every read.
    const platform::geom::Rectangle& testFrame() const { return mTestFrame; }
    const platform::geom::Rectangle& scale9Grid() const { return mScale9Grid; }
    engine::textures::Texture* topLeft() const { return mTopLeft.get(); }
    engine::textures::Texture* topCenter() const { return mTopCenter.get(); }
    engine::textures::Texture* topRight() const { return mTopRight.get(); }
    engine::textures::Texture* middleLeft() const { return mMiddleLeft.get(); }
    engine::textures::Texture* middleCenter() const { return mMiddleCenter.get(); }
    engine::textures::Texture* middleRight() const { return mMiddleRight.get(); }
    engine::textures::Texture* bottomLeft() const { return mBottomLeft.get(); }
    engine::textures::Texture* bottomCenter() const { return mBottomCenter.get(); }
    engine::textures::Texture* bottomRight() const { return mBottomRight.get(); }

private:
    void initialize();

    platform::Ref<engine::textures::Texture> mTexture;
    platform::geom::Rectangle mTestFrame;
    platform::geom::Rectangle mScale9Grid;
    platform::Ref<engine::textures::Texture> mTopLeft, mTopCenter, mTopRight;
    platform::Ref<engine::textures::Texture> mMiddleLeft, mMiddleCenter, mMiddleRight;
    platform::Ref<engine::textures::Texture> mBottomLeft, mBottomCenter, mBottomRight;
};

}  // namespace toolkit::textures
