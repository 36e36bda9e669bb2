/*
 * Checks two stores that hand out pictures by key. A drawn quad goes into the image cache and is
 * then recoloured and disposed, and the images handed out later must still show it as it was when
 * cached. The second test drives the single shared texture store, where dropping an entry leaves
 * the texture itself alive.
 */
#include <gtest/gtest.h>

#include "engine/display/Quad.h"
#include "game/tools/ImageCache.h"
#include "game/tools/PictureFixture.h"
#include "game/tools/TextureCache.h"

namespace game_test {
namespace {

using game::tools::ImageCache;
using game::tools::TextureCache;

class ImageCacheTest : public PictureFixture {};

TEST_F(ImageCacheTest, EachRequestIsANewImageOfTheTablesOwnCopy) {
    EXPECT_EQ(ImageCache::getImage(ImageCache::highline_3), nullptr);
    EXPECT_FALSE(ImageCache::hasImage(ImageCache::highline_3));

    auto shown = platform::make<engine::display::Quad>(653, 145, 0xFF0000);
    shown->setX(40);  // where the screen shows it does not matter
    ImageCache::cacheImage(ImageCache::highline_3, shown.get());
    EXPECT_TRUE(ImageCache::hasImage("653*145"));
    // The screen that built it disposes it.
    shown->setColor(0x0000FF);
    // The recolour and the dispose both come after caching, so the red pixels read below can only
    // come from a copy taken inside cacheImage.
    shown->dispose();

    auto a = ImageCache::getImage(ImageCache::highline_3);
    auto b = ImageCache::getImage(ImageCache::highline_3);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->texture(), b->texture()) << "one texture, not one a row";
    EXPECT_EQ(a->width(), 653);
    EXPECT_EQ(a->height(), 145);
    b->setY(64);
    root()->addChild(a.get());
    root()->addChild(b.get());
    // The pixel (5, 5) lies above b's top edge at 64, so it samples a alone. Both samples use x =
    // 5, which an image that kept the source's x of 40 would not cover.
    loop().runFrames(1);
    EXPECT_EQ(colourAt(5, 5), 0xFF0000u);
    EXPECT_EQ(colourAt(5, 70), 0xFF0000u);
}

TEST_F(ImageCacheTest, TextureCacheCountsANullAsAbsentAndForgetsByKey) {
    auto* cache = TextureCache::gi();
    EXPECT_EQ(cache, TextureCache::gi());
    auto texture = engine::textures::Texture::fromColor(2, 2);
    cache->cacheTexture("a", texture.get());
    cache->cacheTexture("b", nullptr);
    cache->cacheTexture("1", texture.get());
    EXPECT_TRUE(cache->hasTexture("a"));
    EXPECT_FALSE(cache->hasTexture("b"));
    EXPECT_EQ(cache->getTexture("b"), nullptr);
    // Keys may come as numbers: the value 1 must remove the entry stored under the text "1".
    cache->deleteTextures({platform::Value(1), platform::Value("a")});
    EXPECT_FALSE(cache->hasTexture("1"));
    EXPECT_FALSE(cache->hasTexture("a"));
    cache->cacheTexture("c", texture.get());
    cache->deleteATexture("c");
    EXPECT_FALSE(cache->hasTexture("c"));
    cache->cacheTexture("d", texture.get());
    cache->reset();
    EXPECT_FALSE(cache->hasTexture("d"));
    EXPECT_NE(texture->base(), nullptr) << "forgetting never disposes";
}

}  // namespace
}  // namespace game_test
