/*
 * Keeps a glyph's texture and metrics, and creates the kerning map only when the first amount is
 * added, so glyphs without kerning carry just a null pointer. Width and height are read from the
 * texture at each call and are 0 without one.
 */
#include "engine/text/BitmapChar.h"

#include "engine/display/Image.h"
#include "engine/textures/Texture.h"

namespace engine::text {

BitmapChar::BitmapChar(int32_t id, textures::Texture* texture, double xOffset, double yOffset,
                       double xAdvance)
    : mTexture(texture), mCharID(id), mXOffset(xOffset), mYOffset(yOffset), mXAdvance(xAdvance) {}

BitmapChar::~BitmapChar() = default;

void BitmapChar::addKerning(int32_t charID, double amount) {
    if (!mKernings) mKernings = std::make_unique<std::map<int32_t, double>>();
    (*mKernings)[charID] = amount;
}

double BitmapChar::getKerning(int32_t charID) const {
    if (!mKernings) return 0.0;
    const auto it = mKernings->find(charID);
    return it == mKernings->end() ? 0.0 : it->second;
}

// Each call makes a new image from the same texture.
platform::Ref<display::Image> BitmapChar::createImage() const {
    return platform::make<display::Image>(mTexture.get());
}

double BitmapChar::width() const {
    return mTexture ? mTexture->width() : 0.0;
}

double BitmapChar::height() const {
    return mTexture ? mTexture->height() : 0.0;
}

}  // namespace engine::text
