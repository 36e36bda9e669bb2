/*
 * Cuts the nine cells during construction, from three column widths and three row heights shared
 * by all the cuts, so neighbouring cells meet without gaps or overlap.
 */
#include "toolkit/textures/Scale9Textures.h"

#include "platform/Error.h"

namespace toolkit::textures {

using engine::textures::Texture;
using platform::geom::Rectangle;

Scale9Textures::Scale9Textures(Texture* texture, const Rectangle& scale9Grid)
    : mTexture(texture), mScale9Grid(scale9Grid) {
    if (!texture) throw platform::NullReferenceError();
    // Must be set before initialize, which takes the outer size from this frame.
    mTestFrame = Rectangle(0, 0, texture->width(), texture->height());
    initialize();
}

void Scale9Textures::initialize() {
    const Rectangle& frame = mTestFrame;
    const Rectangle& grid = mScale9Grid;
    // For a 30 by 30 texture and a grid at (10, 8) sized 12 by 14, the columns are 10, 12 and 8
    // and the rows 8, 14 and 8; the bottom right cell starts at (22, 22).
    const double left = grid.x, centre = grid.width, right = frame.width - grid.width - grid.x;
    const double top = grid.y, middle = grid.height, bottom = frame.height - grid.height - grid.y;
    auto cut = [this](double x, double y, double width, double height) {
        return Texture::fromTexture(mTexture.get(), Rectangle(x, y, width, height));
    };
    mTopLeft = cut(0, 0, left, top);
    mTopCenter = cut(left, 0, centre, top);
    mTopRight = cut(left + centre, 0, right, top);
    mMiddleLeft = cut(0, top, left, middle);
    mMiddleCenter = cut(left, top, centre, middle);
    mMiddleRight = cut(left + centre, top, right, middle);
    mBottomLeft = cut(0, top + middle, left, bottom);
    mBottomCenter = cut(left, top + middle, centre, bottom);
    mBottomRight = cut(left + centre, top + middle, right, bottom);
}

}  // namespace toolkit::textures
