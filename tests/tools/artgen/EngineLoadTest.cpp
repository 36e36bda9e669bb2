// The generated art through the engine's own loaders: every atlas of the asset list from its
// compressed texture and description, every bitmap font, every animation's pictures.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ArtgenPaths.h"
#include "artgen/AnimationPacker.h"
#include "artgen/GlyphRenderer.h"
#include "artgen/Manifest.h"
#include "engine/core/EngineFixture.h"
#include "engine/text/BitmapFont.h"
#include "engine/textures/CtfData.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "platform/utils/ByteArray.h"

namespace fs = std::filesystem;
using engine::text::BitmapFont;
using engine::textures::Texture;
using engine::textures::TextureAtlas;
using platform::make;
using platform::Ref;
using tools::artgen::Manifest;

namespace {

using artgen_test::assets;
using artgen_test::bytesOf;
using artgen_test::embedded;

// Atlases and fonts are block-compressed and hold the one level the game samples.
Ref<Texture> ctf(const std::string& base) {
    auto bytes = make<platform::utils::ByteArray>(bytesOf(embedded(base + ".ctf")));
    // The header is read apart from the upload, so that a wrong format or level count is reported
    // under the file's name. Both checks are EXPECTs, and the texture is still created after a
    // failure.
    engine::textures::CtfData header(bytes.get());
    EXPECT_NE(header.format(), "bgra") << base << " is not block-compressed";
    EXPECT_EQ(header.numTextures(), 1) << base << " holds levels that are never sampled";
    return Texture::fromCtfData(bytes.get(), 1, true);
}

using EngineLoadTest = engine_test::EngineFixture;

// Builds each atlas the way the game gets it, from the .ctf and the .xml of the same base name,
// and asks it for the textures of the list by name.
TEST_F(EngineLoadTest, EveryAtlasHandsOutEveryTextureOfTheList) {
    for (const Manifest::Atlas& a : assets().atlases) {
        SCOPED_TRACE(a.name);
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_file(embedded(a.name + ".xml").c_str()));
        auto atlas = make<TextureAtlas>(ctf(a.name).get(), xml.document_element());
        // Equal counts, together with the lookup of each listed name below, leave no room for
        // unlisted textures.
        EXPECT_EQ(atlas->getNames().size(), a.textures.size());
        for (const Manifest::Texture& t : a.textures) {
            Ref<Texture> texture = atlas->getTexture(t.name);
            // An ASSERT, because the size checks below dereference the texture.
            ASSERT_TRUE(texture) << t.name;
            EXPECT_EQ(texture->width(), t.width) << t.name;
            EXPECT_EQ(texture->height(), t.height) << t.name;
        }
        atlas->dispose();
    }
}

// Loads each font from its .ctf page and .fnt description and asks it for the characters.
// Printable ASCII is required of each font, the game's texts only of those whose glyph set is
// "texts".
TEST_F(EngineLoadTest, EveryFontHasTheCharactersItMustShow) {
    // Characters below the space (line breaks) are no glyphs.
    std::string texts = artgen_test::gameTexts();
    // Bytes of multi-byte UTF-8 characters are negative where char is signed; the test for c >= 0
    // keeps them from being erased as control characters.
    texts.erase(std::remove_if(texts.begin(), texts.end(), [](char c) { return c >= 0 && c < 32; }),
                texts.end());
    // A file that cannot be opened adds nothing to the texts and raises no error, so the length is
    // what shows that they were read.
    ASSERT_GT(texts.size(), 5000u) << "the texts table and the gathered characters are read";
    std::string ascii;
    // Codes 32 to 126, the 95 printable ASCII characters including the space.
    for (char c = 32; c < 127; ++c) ascii += c;
    for (const Manifest::Font& f : assets().fonts) {
        SCOPED_TRACE(f.name);
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_file(embedded(f.name + ".fnt").c_str()));
        pugi::xml_node root = xml.document_element();
        auto font = make<BitmapFont>(ctf(f.name).get(), &root);
        EXPECT_EQ(font->size(), f.size);
        EXPECT_TRUE(font->hasChars(ascii));
        if (f.glyphs == "texts") {
            EXPECT_TRUE(font->hasChars(texts));
        }
        font->dispose();
    }
}

TEST_F(EngineLoadTest, EveryAnimationFindsItsPicturesInItsAtlas) {
    for (const Manifest::Animation& a : assets().animations) {
        SCOPED_TRACE(a.name);
        fs::path dir = fs::path(artgen_test::appDir()) / "assets" / "animation" / a.folder;
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_file((dir / (a.name + "_tex.xml")).c_str()));
        // The pictures' places only: an empty texture of the sheet's size serves.
        auto sheet = Texture::empty(1024, 1024, false, false, false, 1);
        auto atlas = make<TextureAtlas>(sheet.get(), xml.document_element());
        std::vector<uint8_t> bytes = bytesOf(dir / (a.name + ".anim"));
        auto description = tools::artgen::AnimationPacker::unpack(bytes);
        // The keys of "img" are the picture names; their values are not needed for the lookup.
        for (auto& [name, pivot] : description["img"].items())
            EXPECT_TRUE(atlas->getTexture(name)) << name;
        sheet->dispose();
    }
}

}  // namespace
