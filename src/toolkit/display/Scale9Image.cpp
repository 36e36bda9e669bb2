/*
 * Draws a texture as a grid of three by three cells fitted to a requested size. Setters record a
 * value and raise one or more of three change flags; validate, run before drawing and flattening,
 * brings the child images or the batch up to date, then places the cells and clears the flags. In
 * batch mode a single helper image takes the shape of one cell after another and is added to the
 * batch each time. Bounds and hit tests use a separate rectangle that the size setters update at
 * once, so they need no layout.
 */
#include "toolkit/display/Scale9Image.h"

#include <limits>

#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/events/Event.h"
#include "engine/utils/MatrixUtil.h"
#include "platform/Error.h"
#include "toolkit/textures/Scale9Textures.h"

namespace toolkit::display {

using engine::display::DisplayObject;
using engine::display::Image;
using engine::display::QuadBatch;
using engine::textures::Texture;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// One image shared by every nine-slice image for filling batches: re-textured before each use.
platform::Ref<Image>& helperImage() {
    // Starts null; refreshBatch makes the image when a batch first needs it, and clearing it
    // through the returned reference makes the next batch build another.
    static platform::Ref<Image> image;
    return image;
}

// Cells are numbered row by row as row * 3 + column, so the middle row's right cell is 1 * 3 + 2 =
// 5.
Texture* cellTexture(const textures::Scale9Textures& t, size_t cell) {
    switch (cell) {
        case 0:
            return t.topLeft();
        case 1:
            return t.topCenter();
        case 2:
            return t.topRight();
        case 3:
            return t.middleLeft();
        case 4:
            return t.middleCenter();
        case 5:
            return t.middleRight();
        case 6:
            return t.bottomLeft();
        case 7:
            return t.bottomCenter();
        default:
            return t.bottomRight();
    }
}

}  // namespace

// The textures come first because readjustSize takes its size from the frame that setTextures
// stores. Width and height start as NaN, which equals nothing, so the first setWidth and setHeight
// get past their equality checks and fill the hit area even for a zero size.
Scale9Image::Scale9Image(textures::Scale9Textures* textures, double textureScale)
    : mWidth(std::numeric_limits<double>::quiet_NaN()),
      mHeight(std::numeric_limits<double>::quiet_NaN()) {
    setTextures(textures);
    mTextureScale = textureScale;
    mHitArea = Rectangle();
    readjustSize();
    // The image listens to itself, so the listener is weak in order not to keep its own target
    // alive.
    mFlattenListener = platform::Function::weak(this, &Scale9Image::flattenHandler);
    addEventListener(engine::events::Event::FLATTEN, mFlattenListener);
}

Scale9Image::~Scale9Image() = default;

void Scale9Image::resetForTesting() {
    helperImage() = nullptr;
}

// Null is refused before any field changes. The frame is kept here for layout and readjustSize,
// which therefore see a new one only through this call.
void Scale9Image::setTextures(textures::Scale9Textures* value) {
    if (!value) throw platform::IllegalOperationError("Scale9Image textures cannot be null.");
    if (mTextures.get() == value) return;
    mTextures = value;
    mFrame = value->testFrame();
    mLayoutChanged = true;
    mRenderingChanged = true;
}

void Scale9Image::setWidth(double value) {
    if (mWidth == value) return;
    mHitArea.width = value;
    mWidth = value;
    mLayoutChanged = true;
}

void Scale9Image::setHeight(double value) {
    if (mHeight == value) return;
    mHitArea.height = value;
    mHeight = value;
    mLayoutChanged = true;
}

void Scale9Image::setTextureScale(double value) {
    if (mTextureScale == value) return;
    mTextureScale = value;
    mLayoutChanged = true;
}

// Smoothing and colour are applied while the cells are refreshed and laid out, so changing either
// one refills the whole batch.
void Scale9Image::setSmoothing(std::string_view value) {
    if (mSmoothing == value) return;
    mSmoothing = value;
    mPropertiesChanged = true;
}

void Scale9Image::setColor(uint32_t value) {
    if (mColor == value) return;
    mColor = value;
    mPropertiesChanged = true;
}

void Scale9Image::setUseSeparateBatch(bool value) {
    if (mUseSeparateBatch == value) return;
    mUseSeparateBatch = value;
    mRenderingChanged = true;
}

void Scale9Image::readjustSize() {
    setWidth(mFrame.width);
    setHeight(mFrame.height);
}

Rectangle Scale9Image::getBounds(const DisplayObject* targetSpace, Rectangle* resultRect) const {
    Rectangle result;
    if (targetSpace == this) {
        result = mHitArea;
    } else {
        const Matrix matrix = getTransformationMatrix(targetSpace);
        double minX = std::numeric_limits<double>::max(), minY = minX;
        // The search starts from the negated maximum because numeric_limits min for a double is
        // the smallest positive normal value, not the lowest one.
        double maxX = -std::numeric_limits<double>::max(), maxY = maxX;
        const Rectangle& a = mHitArea;
        const Point corners[] = {{a.x, a.y},
                                 {a.x, a.y + a.height},
                                 {a.x + a.width, a.y},
                                 {a.x + a.width, a.y + a.height}};
        // All four corners are needed, as a rotation can make any of them the extreme: a 100 by 20
        // image turned by 90 degrees has bounds 20 wide and 100 high.
        for (const Point& corner : corners) {
            const Point p = engine::utils::MatrixUtil::transformCoords(matrix, corner.x, corner.y);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        result.setTo(minX, minY, maxX - minX, maxY - minY);
    }
    if (resultRect) *resultRect = result;
    return result;
}

DisplayObject* Scale9Image::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    return mHitArea.containsPoint(localPoint) ? this : nullptr;
}

void Scale9Image::render(engine::core::RenderSupport& support, double parentAlpha) {
    validate();
    Sprite::render(support, parentAlpha);
}

void Scale9Image::flatten() {
    validate();
    Sprite::flatten();
}

// After flatten() has already validated, the flags are clear and this does nothing more.
void Scale9Image::flattenHandler(engine::events::Event*) {
    validate();
}

// The order matters: layout needs the nine images, or the batch and the helper, to exist already.
// The flags are cleared last because refreshImages still reads mRenderingChanged.
void Scale9Image::validate() {
    refreshImages();
    if (!mPropertiesChanged && !mLayoutChanged && !mRenderingChanged) return;
    refreshBatch();
    layout();
    mPropertiesChanged = mLayoutChanged = mRenderingChanged = false;
}

void Scale9Image::refreshImages() {
    if (!mRenderingChanged || mUseSeparateBatch) return;
    for (size_t cell = 0; cell < mImages.size(); ++cell) {
        Texture* texture = cellTexture(*mTextures, cell);
        const bool made = !mImages[cell];
        // A cell of a grid with an empty column or row has no size, which an image cannot be
        // made with: it is made with the whole texture and then shows the cell.
        if (made) mImages[cell] = platform::make<Image>(mTextures->texture());
        mImages[cell]->setTexture(texture);
        mImages[cell]->readjustSize();
        // Only a new image is added; one kept from an earlier pass is already a child.
        if (made) addChild(mImages[cell].get());
    }
}

void Scale9Image::refreshBatch() {
    if (mUseSeparateBatch) {
        if (!mBatch) {
            mBatch = platform::make<QuadBatch>();
            mBatch->setTouchable(false);
            addChild(mBatch.get());
        }
        for (platform::Ref<Image>& image : mImages) {
            if (!image) continue;
            image->removeFromParent(true);
            // Dropping the reference makes refreshImages build and add a new image if the mode is
            // switched back.
            image = nullptr;
        }
        // Emptied because layout adds the cells again; without this the old quads would stay
        // beneath the new ones.
        mBatch->reset();
        platform::Ref<Image>& helper = helperImage();
        // Made with the whole texture, which has a size even where the top left cell has none;
        // it shows each cell's texture before it is used.
        if (!helper) helper = platform::make<Image>(mTextures->texture());
        // Set for every refill, as the helper may still carry the values of another nine-slice
        // image.
        helper->setSmoothing(mSmoothing);
        helper->setColor(mColor);
    } else if (mBatch) {
        mBatch->removeFromParent(true);
        mBatch = nullptr;
    }
}

// In batch mode each call returns the same helper, so a result must be used before the next call.
// In per-image mode refreshImages must have made the cell's image first.
Image* Scale9Image::cellImage(size_t cell) {
    if (mUseSeparateBatch) {
        Image* image = helperImage().get();
        image->setTexture(cellTexture(*mTextures, cell));
        image->readjustSize();
        return image;
    }
    Image* image = mImages[cell].get();
    image->setSmoothing(mSmoothing);
    image->setColor(mColor);
    return image;
}

// With a frame 30 wide, a grid at x 10 and 10 wide, scale 2 and width 100, left and right are 20
// each and the centre is 60. At a width of 40 or less the centre is not positive and its cells
// stay out of the batch.
void Scale9Image::layout() {
    const Rectangle& grid = mTextures->scale9Grid();
    const double s = mTextureScale;
    const double left = grid.x * s, top = grid.y * s;
    const double right = (mFrame.width - grid.x - grid.width) * s;
    const double bottom = (mFrame.height - grid.y - grid.height) * s;
    const double centre = mWidth - left - right;
    const double middle = mHeight - top - bottom;
    const double columns[3] = {left, centre, right};
    const double rows[3] = {top, middle, bottom};

    for (size_t row = 0; row < 3; ++row) {
        // A zero, negative or NaN height skips the row.
        if (!(rows[row] > 0)) continue;
        for (size_t column = 0; column < 3; ++column) {
            Image* image = cellImage(row * 3 + column);
            // The scale is set before the cell's width and height are read for its position, and
            // before the centre cells are stretched.
            image->setScaleY(s);
            image->setScaleX(s);
            // The left column ends at left and the right one starts at mWidth - right, so both
            // meet the centre. With left 20, a cell 18 wide goes to x 2.
            image->setX(column == 0 ? left - image->width() : column == 1 ? left : mWidth - right);
            image->setY(row == 0 ? top - image->height() : row == 1 ? top : mHeight - bottom);
            if (column == 1) image->setWidth(centre);
            if (row == 1) image->setHeight(middle);
            // Added last, once position and size are final, since the next cell reuses the same
            // helper.
            if (mUseSeparateBatch && columns[column] > 0) mBatch->addImage(*image, 1.0);
        }
    }
}

}  // namespace toolkit::display
