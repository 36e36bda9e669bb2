// Draws a gallery of the generated art through the engine's own loaders (compressed textures,
// texture atlases, bitmap fonts, nine-slice images) and compares it with the gallery recorded
// in gallery-golden.txt: the mean colour of every 16 x 16 cell, with room for the software
// renderer's rounding. Set ARTGEN_UPDATE_GOLDEN=1 to record a new gallery after a deliberate
// change of the art; the picture drawn is always written to gallery.png in the build folder.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ArtgenPaths.h"
#include "artgen/ImageFile.h"
#include "engine/core/EngineFixture.h"
#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "engine/text/BitmapFont.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"
#include "toolkit/display/Scale9Image.h"
#include "toolkit/textures/Scale9Textures.h"

namespace fs = std::filesystem;
using engine::display::Image;
using engine::display::QuadBatch;
using engine::display::Sprite;
using engine::text::BitmapFont;
using engine::textures::Texture;
using engine::textures::TextureAtlas;
using platform::make;
using platform::Ref;

namespace {

// The cell size must divide the picture size; 512 / 16 gives 32 cells a side and 1024 in the
// recorded gallery. Changing either number calls for a new recording.
constexpr int kSize = 512;
constexpr int kCell = 16;

using artgen_test::bytesOf;
using artgen_test::embedded;

class GalleryTest : public engine_test::EngineFixture {
protected:
    // The base class goes first, since the context and the render support configured here come
    // from it. The projection covers the same 512 x 512 as the back buffer, so one unit is one
    // pixel.
    void SetUp() override {
        EngineFixture::SetUp();
        context->configureBackBuffer(kSize, kSize, 0, false);
        support->setOrthographicProjection(0, 0, kSize, kSize);
    }

    // A texture from a compressed texture file of the application folder.
    static Ref<Texture> ctf(const std::string& base) {
        auto bytes = make<platform::utils::ByteArray>(bytesOf(embedded(base + ".ctf")));
        return Texture::fromCtfData(bytes.get(), 1, true);
    }

    // The XML document ends with this call, so the atlas must take what it needs while it is
    // constructed. A failed load is only an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    Ref<TextureAtlas> atlas(const std::string& base) {
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_file(embedded(base + ".xml").c_str()));
        return make<TextureAtlas>(ctf(base).get(), xml.document_element());
    }

    // Works like atlas(), but the font takes a pointer to the root node, which is a local that
    // lasts only until the return.
    Ref<BitmapFont> font(const std::string& base) {
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_file(embedded(base + ".fnt").c_str()));
        pugi::xml_node root = xml.document_element();
        return make<BitmapFont>(ctf(base).get(), &root);
    }

    // A texture from a PNG of the application folder (animation pictures are PNG).
    static Ref<Texture> png(const fs::path& path) {
        tools::artgen::Canvas c = tools::artgen::ImageFile::readPng(path.string());
        auto bmp = make<platform::display::BitmapData>(c.width(), c.height(), true, 0);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                auto p = c.at(x, y);
                // Packs the pixel as ARGB: red 40, green 90, blue 200 at full alpha become
                // 0xFF285AC8. The cast keeps the shift of alpha by 24 bits out of the sign bit of
                // an int.
                bmp->setPixel32(x, y, uint32_t(p.a) << 24 | p.r << 16 | p.g << 8 | p.b);
            }
        return Texture::fromBitmapData(bmp, false);
    }

    static void place(Sprite& gallery, Ref<engine::display::DisplayObject> object, double x,
                      double y) {
        object->setX(x);
        object->setY(y);
        gallery.addChild(object);
    }

    // Copies the back buffer into a canvas, so it has to run after renderFrame. Alpha is set to
    // 255, which leaves only colour to be compared and makes the written PNG opaque.
    tools::artgen::Canvas readBack() {
        auto bmp = make<platform::display::BitmapData>(kSize, kSize, false);
        context->drawToBitmapData(bmp);
        tools::artgen::Canvas c(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                uint32_t p = bmp->getPixel32(x, y);
                c.set(x, y, {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
            }
        return c;
    }
};

// Turns the picture into text, one line for each row of cells and six hex digits for each cell.
// Means are rounded down: a cell half 0x202020 and half white has (32 + 255) / 2 = 143.5 in each
// channel and is written as 8f8f8f. A channel's sum reaches at most 256 * 255 = 65280, well within
// an int.
std::string cellMeans(const tools::artgen::Canvas& c) {
    std::ostringstream out;
    for (int cy = 0; cy < kSize / kCell; ++cy) {
        for (int cx = 0; cx < kSize / kCell; ++cx) {
            int sum[3] = {0, 0, 0};
            for (int y = cy * kCell; y < (cy + 1) * kCell; ++y)
                for (int x = cx * kCell; x < (cx + 1) * kCell; ++x) {
                    auto p = c.at(x, y);
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
                }
            char hex[32];  // room for any int, so that no truncation can be warned of
            std::snprintf(hex, sizeof hex, "%02x%02x%02x", sum[0] / (kCell * kCell),
                          sum[1] / (kCell * kCell), sum[2] / (kCell * kCell));
            out << (cx ? " " : "") << hex;
        }
        out << '\n';
    }
    return out.str();
}

// Places sample art on one sprite, renders it once, writes the picture out and then either records
// the cell means or compares them. Positions are part of the recording, so moving an object counts
// as a change just as redrawing it does.
TEST_F(GalleryTest, TheArtLooksAsRecorded) {
    auto gallery = make<Sprite>();
    auto buttons = atlas("buttonUI");
    auto icons = atlas("iconUI");
    auto nine = atlas("scale9BgUI");
    auto main = atlas("mainScene");
    // Button faces: normal, pressed, grey.
    place(*gallery, make<Image>(buttons->getTexture("u_buttenA01").get()), 4, 4);
    place(*gallery, make<Image>(buttons->getTexture("u_buttenA03").get()), 4, 92);
    place(*gallery, make<Image>(buttons->getTexture("u_buttenD01").get()), 284, 4);
    place(*gallery, make<Image>(buttons->getTexture("u_buttenD02").get()), 284, 64);
    place(*gallery, make<Image>(icons->getTexture("icon_xue").get()), 410, 4);
    place(*gallery, make<Image>(icons->getTexture("u_star").get()), 460, 4);
    place(*gallery, make<Image>(icons->getTexture("u_scbannerA").get()), 410, 60);
    place(*gallery, make<Image>(main->getTexture("u_mbutten01").get()), 410, 110);
    // A nine-slice background stretched far beyond its size keeps its corners.
    auto textures = make<toolkit::textures::Scale9Textures>(
        nine->getTexture("u_highline").get(), platform::geom::Rectangle(20, 20, 20, 20));
    auto panel = make<toolkit::display::Scale9Image>(textures.get());
    panel->setWidth(300);
    panel->setHeight(150);
    place(*gallery, panel, 4, 180);
    // One animation frame.
    fs::path anim = fs::path(artgen_test::appDir()) / "assets" / "animation" / "anim";
    pugi::xml_document animXml;
    ASSERT_TRUE(animXml.load_file((anim / "battle_tex.xml").c_str()));
    auto animAtlas =
        make<TextureAtlas>(png(anim / "battle_tex.png").get(), animXml.document_element());
    place(*gallery, make<Image>(animAtlas->getTexture("battle_f2").get()), 320, 200);
    // A line of each bitmap font: Latin, digits and CJK.
    double y = 336;
    // The four lines start at y = 336, 380, 424 and 468, which fills the picture down to its lower
    // edge at 512.
    for (const char* name : {"bb_font", "num_font", "btn_font", "base_font"}) {
        auto f = font(name);
        auto batch = make<QuadBatch>();
        // num_font gets digits in place of the Chinese words the other three fonts are tried with.
        bool cjk = std::string(name) != "num_font";
        // A width of 504 with the batch placed at x = 4 leaves a margin of 4 pixels on both sides.
        f->fillQuadBatch(*batch, kSize - 8, 48, cjk ? "Ab 0123 确定取消" : "Ab 0123456789", -1,
                         0xFFFFFF, "left", "top", false);
        place(*gallery, batch, 4, y);
        y += 44;
    }
    renderFrame(*gallery, 0x202020);
    tools::artgen::Canvas drawn = readBack();
    // Written before the comparison, so that the picture is there to look at when the test fails,
    // and also when a new gallery is recorded.
    tools::artgen::ImageFile::writePng(drawn, GALLERY_OUT);

    std::string means = cellMeans(drawn);
    fs::path golden = fs::path(GAME_SOURCE_DIR) / "tests/tools/artgen/gallery-golden.txt";
    // Only the presence of the variable counts; setting it to 0 records as well.
    if (std::getenv("ARTGEN_UPDATE_GOLDEN")) {
        // The temporary stream closes at the end of the statement, so the recording is complete
        // before the test is skipped.
        std::ofstream(golden) << means;
        GTEST_SKIP() << "recorded " << golden;
    }
    std::ifstream in(golden);
    ASSERT_TRUE(in) << "no recorded gallery: run with ARTGEN_UPDATE_GOLDEN=1";
    std::istringstream now(means);
    std::string want, got;
    int differing = 0, cell = 0;
    // Reads both sides word by word, so line breaks do not matter. The loop ends with the shorter
    // side; the count of cells after it reveals a recording of the wrong length.
    while (in >> want && now >> got) {
        for (int k = 0; k < 3; ++k) {
            // Takes the two hex digits of one channel: for 8f2020, k = 0 gives 143 and k = 1 gives
            // 32.
            int a = std::stoi(want.substr(size_t(k) * 2, 2), nullptr, 16);
            int b = std::stoi(got.substr(size_t(k) * 2, 2), nullptr, 16);
            // A difference of 12 still passes: a channel recorded as 20 may become 2c but not 2d.
            if (std::abs(a - b) > 12) {
                ++differing;
                // Reported as column and row: cell 70 is 6,2.
                ADD_FAILURE() << "cell " << cell % (kSize / kCell) << "," << cell / (kSize / kCell)
                              << " was " << want << ", now " << got << " (see " << GALLERY_OUT
                              << ")";
                // One channel is enough to report a cell, and leaving here counts it once.
                break;
            }
        }
        // Stops at the eleventh differing cell to keep the output short. The cell count then falls
        // short, so the final check fails too.
        if (differing > 10) break;
        ++cell;
    }
    EXPECT_EQ(cell, (kSize / kCell) * (kSize / kCell));
}

}  // namespace
