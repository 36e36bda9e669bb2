/*
 * Checks how textures, sprites and bitmaps are found by name. Plain textures come from atlases
 * that are built on first use, and are then kept in TextureCache, while nine-slice textures are
 * made anew for each call. SetUp writes the atlases as embedded assets into the test's own folder,
 * and the last test compares IconManager's number tables with the textures that NAssetManager
 * gives for the same names.
 */
#include <gtest/gtest.h>

#include "game/managers/NAssetManager.h"
#include "game/tools/IconManager.h"
#include "game/tools/PictureFixture.h"
#include "platform/Error.h"
#include "platform/display/Shape.h"
#include "platform/utils/ByteArray.h"

namespace game_test {
namespace {

using game::managers::NAssetManager;
using game::tools::IconManager;
using game::tools::TextureCache;

// Holds every name that the icon test at the end expects as a texture; without its entry here a
// lookup there would give null. The quality names are compared only as strings and need no
// picture.
const std::vector<std::string> kIcons = {
    "icon_xue",     "icon_gong",    "icon_fang",   "icon_yi",       "u_pqiang",
    "weaponIcon_S", "armorIcon_S",  "skillIcon_S", "weaponIcon_XS", "armorIcon_XS",
    "skillIcon_XS", "speedIcon_XS", "hpIcon_XS",   "lv_XS"};

class NAssetManagerTest : public PictureFixture {
protected:
    void SetUp() override {
        // The base class comes first because the atlases are written through the helpers it
        // provides.
        PictureFixture::SetUp();
        writeGridAtlas("iconUI", kIcons);
        writeGridAtlas("buttonUI", {"u_buttenA01"});
        writeGridAtlas("bgUI", {"u_contentbgb"});
        // The two regions lie one below the other: the first covers rows 0 to 119, the second
        // starts at row 120. The first is large enough for the grid of 30 used below, which needs
        // 60 pixels before its far edge.
        writeAtlas("scale9BgUI", {{"u_highline", 0, 0, 120, 120}, {"u_msgbox", 0, 120, 8, 8}});
    }
};

TEST_F(NAssetManagerTest, AnAtlasIsBuiltOnFirstUseAndANameIsTakenFromItOnce) {
    // Has to come before the first icon is asked for, since that request builds the atlas.
    EXPECT_EQ(NAssetManager::iconTextureAtlas(), nullptr);
    auto* first = NAssetManager::getIconUI("icon_xue");
    ASSERT_NE(first, nullptr);
    auto* atlas = NAssetManager::iconTextureAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(first->width(), 12);
    EXPECT_EQ(TextureCache::gi()->getTexture("icon_xue"), first);
    EXPECT_EQ(NAssetManager::getIconUI("icon_xue"), first) << "the very same object";
    EXPECT_EQ(NAssetManager::iconTextureAtlas(), atlas) << "built once";
    EXPECT_NE(NAssetManager::getButtonUI("u_buttenA01"), nullptr);
    EXPECT_NE(NAssetManager::getBgUI("u_contentbgb"), nullptr);
    // Each atlas is built on its own: the requests for icons, buttons and backgrounds leave the
    // nine-slice one unbuilt.
    EXPECT_EQ(NAssetManager::scale9BgTextureAtlas(), nullptr) << "not asked for yet";
}

TEST_F(NAssetManagerTest, AMissingNameGivesNullAndNoUsableEntry) {
    EXPECT_EQ(NAssetManager::getIconUI("no_such_icon"), nullptr);
    // Checked after the failed request, so it shows that a miss leaves no entry behind that would
    // later pass for a texture.
    EXPECT_FALSE(TextureCache::gi()->hasTexture("no_such_icon"));
    EXPECT_EQ(TextureCache::gi()->getTexture("no_such_icon"), nullptr);
    EXPECT_EQ(NAssetManager::getIconUI(""), nullptr);
}

TEST_F(NAssetManagerTest, NineSliceTexturesAreNewEachCallWithASquareGrid) {
    auto a = NAssetManager::getScale9BgUI("u_highline", 30);
    auto b = NAssetManager::getScale9BgUI("u_highline", 30);
    ASSERT_TRUE(a && b);
    // Both results are still held here, so different addresses really mean two objects and not one
    // address used again.
    EXPECT_NE(a.get(), b.get());
    // The one size serves as offset and as extent: 30 gives a grid at (30, 30) of 30 by 30, and
    // the corner left of it is 30 wide.
    const auto& grid = a->scale9Grid();
    EXPECT_EQ(grid.x, 30);
    EXPECT_EQ(grid.y, 30);
    EXPECT_EQ(grid.width, 30);
    EXPECT_EQ(grid.height, 30);
    EXPECT_EQ(a->topLeft()->width(), 30);
    EXPECT_EQ(NAssetManager::getScale9BgUI("no_such", 20), nullptr);
    EXPECT_FALSE(TextureCache::gi()->hasTexture("u_highline")) << "nine-slices are not cached";
}

TEST_F(NAssetManagerTest, MissingOrBrokenEmbeddedAssetsThrow) {
    // Neither asset exists, which is an ArgumentError. Files that exist but cannot be decoded, as
    // below, give a platform::Error.
    EXPECT_THROW(NAssetManager::makeTextureAtlasFromCTF("none_ctf", "none_xml"),
                 platform::ArgumentError);
    // The part of an asset's name after the underscore is its file's extension: broken_ctf stands
    // for broken.ctf.
    app.write("assets/embedded/broken.ctf", "not a compressed texture");
    app.write("assets/embedded/broken.xml", "<TextureAtlas/>");
    EXPECT_THROW(NAssetManager::makeTextureAtlasFromCTF("broken_ctf", "broken_xml"),
                 platform::Error);
    // The picture is 16 wide but its region only 8, so the width checked below must come from the
    // XML and not from the picture.
    app.write("assets/embedded/pic.png", png(16, 16, 0xFF00FF00));
    app.write("assets/embedded/pic.xml",
              "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"8\" "
              "height=\"8\"/></TextureAtlas>");
    auto atlas = NAssetManager::makeTextureAtlas("pic_png", "pic_xml");
    ASSERT_NE(atlas->getTexture("a"), nullptr);
    EXPECT_EQ(atlas->getTexture("a")->width(), 8);
}

TEST_F(NAssetManagerTest, LibraryLookupsGiveSpritesAndBitmapsOnlyOfTheRightKind) {
    // The factory returns a plain Object reference, so the kind of an asset is known only once it
    // has been made. The lookups must check it and give null for a wrong kind, just as for an
    // unknown name.
    platform::utils::EmbeddedAssetLibrary::registerAsset(
        platform::make<platform::utils::EmbeddedAsset>("lib_sprite", [] {
            return platform::Ref<platform::Object>(platform::make<platform::display::Sprite>());
        }));
    platform::utils::EmbeddedAssetLibrary::registerAsset(
        platform::make<platform::utils::EmbeddedAsset>("lib_bytes", [] {
            return platform::Ref<platform::Object>(platform::make<platform::utils::ByteArray>());
        }));
    // Unlike the two assets above, this one is not registered but found as a file in the folder.
    app.write("assets/embedded/lib.png", png(3, 2, 0xFF0000FF));
    EXPECT_NE(NAssetManager::getSpriteFromLib("lib_sprite"), nullptr);
    EXPECT_EQ(NAssetManager::getSpriteFromLib("lib_bytes"), nullptr);
    EXPECT_EQ(NAssetManager::getSpriteFromLib("nothing"), nullptr);
    auto bitmap = NAssetManager::getBitmapFromLib("lib_png");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bitmapData()->width(), 3);
    EXPECT_EQ(NAssetManager::getBitmapFromLib("lib_bytes"), nullptr);
    auto image = NAssetManager::getEmptyImage(20, 10);
    EXPECT_EQ(image->width(), 20);
    EXPECT_EQ(image->height(), 10);
}

TEST_F(NAssetManagerTest, IconTablesNameTheirTextures) {
    // The textures are fetched while the list is built, before the loop asks for the same names.
    // Comparing the pointers works because a name gives the same object each time.
    struct Case {
        engine::textures::Texture* got;
        const char* name;
    };
    for (const Case& c : {Case{IconManager::getPropertyTexture(1), "icon_xue"},
                          Case{IconManager::getPropertyTexture(2), "icon_gong"},
                          Case{IconManager::getPropertyTexture(3), "icon_fang"},
                          Case{IconManager::getPropertyTexture(4), "icon_yi"},
                          Case{IconManager::getPropertyTexture(0), "u_pqiang"},
                          Case{IconManager::getPropertyTexture(5), "u_pqiang"},
                          Case{IconManager::getAttributeIcon(IconManager::WEAPON), "weaponIcon_S"},
                          Case{IconManager::getAttributeIcon(IconManager::ARMOR), "armorIcon_S"},
                          Case{IconManager::getAttributeIcon(IconManager::SKILL), "skillIcon_S"},
                          Case{IconManager::getXSAttributeIcon(1), "weaponIcon_XS"},
                          Case{IconManager::getXSAttributeIcon(2), "armorIcon_XS"},
                          Case{IconManager::getXSAttributeIcon(3), "skillIcon_XS"},
                          Case{IconManager::getXSAttributeIcon(4), "speedIcon_XS"},
                          Case{IconManager::getXSAttributeIcon(5), "hpIcon_XS"},
                          Case{IconManager::getXSAttributeIcon(6), "lv_XS"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.got, nullptr);
        EXPECT_EQ(c.got, NAssetManager::getIconUI(c.name));
    }
    // Unknown numbers give null here, whereas the property icons above fall back to u_pqiang for 0
    // and 5.
    EXPECT_EQ(IconManager::getAttributeIcon(4), nullptr);
    EXPECT_EQ(IconManager::getXSAttributeIcon(7), nullptr);
    EXPECT_EQ(IconManager::getXSAttributeIcon(0), nullptr);
    // Only 1, 2 and 3 have names of their own; 4, 9 and 0 all give the XS name.
    for (auto [quality, name] : std::vector<std::pair<int, const char*>>{{1, "quality_XC"},
                                                                         {2, "quality_XB"},
                                                                         {3, "quality_XA"},
                                                                         {4, "quality_XS"},
                                                                         {9, "quality_XS"},
                                                                         {0, "quality_XS"}})
        EXPECT_EQ(IconManager::returnXLQualityString(quality), name);
    EXPECT_EQ(IconManager::returnQualityString("A"), "u_scbannerA");
}

}  // namespace
}  // namespace game_test
