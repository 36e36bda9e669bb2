// Checks the application folder the build drew from docs/assets.md.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ArtgenPaths.h"
#include "artgen/AnimationPacker.h"
#include "artgen/GlyphRenderer.h"
#include "artgen/ImageFile.h"
#include "artgen/Manifest.h"

namespace fs = std::filesystem;
using namespace tools::artgen;

namespace {

using artgen_test::assets;

fs::path embedded() {
    return fs::path(artgen_test::appDir()) / "assets" / "embedded";
}

// Reads the bytes unchanged, which the sound and animation tests depend on. A file that cannot be
// opened gives an empty string and no error, so callers have to notice that themselves.
std::string readText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, while 96 & 95 is
// 64. Zero would pass that test, hence v > 0.
bool powerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// A rectangle in sheet pixels; x + w and y + h lie just past its last column and row.
struct Region {
    int x, y, w, h;
};

// name -> region of an atlas XML; fails the test on a malformed file.
std::map<std::string, Region> regions(const fs::path& xml, std::string* imagePath = nullptr) {
    // The checks are EXPECTs, so a bad file still yields a map, possibly an empty one. Missing
    // attributes read as 0, and a repeated name keeps only its last region, which makes the map
    // smaller than the list it is compared with.
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(xml.c_str())) << xml;
    pugi::xml_node root = doc.child("TextureAtlas");
    EXPECT_TRUE(root) << xml;
    if (imagePath) *imagePath = root.attribute("imagePath").as_string();
    std::map<std::string, Region> out;
    for (pugi::xml_node s : root.children("SubTexture"))
        out[s.attribute("name").as_string()] = {
            s.attribute("x").as_int(), s.attribute("y").as_int(), s.attribute("width").as_int(),
            s.attribute("height").as_int()};
    return out;
}

// Counts the different RGBA values in a region. Alpha is part of the key, so pixels that differ
// only in transparency count as different. The region should lie inside the canvas, as pixels are
// fetched without a bounds check here.
int distinctColours(const Canvas& c, Region r) {
    std::set<uint32_t> colours;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            Rgba p = c.at(x, y);
            colours.insert(uint32_t(p.r) << 24 | p.g << 16 | p.b << 8 | p.a);
        }
    return int(colours.size());
}

// Compares the XML and the PNG sheet of each atlas with the asset list. Equal counts plus a
// successful lookup of each listed name mean that the atlas holds no extra textures.
TEST(GeneratedAppTest, EveryAtlasHoldsExactlyItsTexturesAtTheirSizes) {
    for (const Manifest::Atlas& atlas : assets().atlases) {
        SCOPED_TRACE(atlas.name);
        std::string imagePath;
        auto found = regions(embedded() / (atlas.name + ".xml"), &imagePath);
        EXPECT_EQ(imagePath, atlas.name + ".png");
        Canvas sheet = ImageFile::readPng((embedded() / (atlas.name + ".png")).string());
        EXPECT_TRUE(powerOfTwo(sheet.width()) && powerOfTwo(sheet.height()));
        EXPECT_EQ(found.size(), atlas.textures.size());
        for (const Manifest::Texture& t : atlas.textures) {
            auto it = found.find(t.name);
            // An ASSERT, since the iterator is dereferenced on the next line.
            ASSERT_NE(it, found.end()) << t.name;
            Region r = it->second;
            EXPECT_EQ(r.w, t.width) << t.name;
            EXPECT_EQ(r.h, t.height) << t.name;
            EXPECT_LE(r.x + r.w, sheet.width()) << t.name;
            EXPECT_LE(r.y + r.h, sheet.height()) << t.name;
            // Drawn: never one flat colour (a border is a rim and its lines around a clear centre).
            EXPECT_GT(distinctColours(sheet, r), 2) << t.name;
        }
    }
}

// Checks the .fnt description against the asset list and its PNG page: face, size, page name,
// glyph boxes inside the page and the characters covered.
TEST(GeneratedAppTest, FontsCoverTheirGlyphSetsInsideTheirPages) {
    const std::string texts = artgen_test::gameTexts();
    for (const Manifest::Font& font : assets().fonts) {
        SCOPED_TRACE(font.name);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((embedded() / (font.name + ".fnt")).c_str()));
        pugi::xml_node root = doc.child("font");
        EXPECT_EQ(std::string(root.child("info").attribute("face").as_string()), font.face);
        EXPECT_EQ(root.child("info").attribute("size").as_int(), font.size);
        EXPECT_GE(root.child("common").attribute("lineHeight").as_int(), font.size);
        EXPECT_EQ(std::string(root.child("pages").child("page").attribute("file").as_string()),
                  font.name + ".png");
        Canvas page = ImageFile::readPng((embedded() / (font.name + ".png")).string());
        std::set<char32_t> ids;
        for (pugi::xml_node c : root.child("chars").children("char")) {
            ids.insert(char32_t(c.attribute("id").as_uint()));
            EXPECT_LE(c.attribute("x").as_int() + c.attribute("width").as_int(), page.width());
            EXPECT_LE(c.attribute("y").as_int() + c.attribute("height").as_int(), page.height());
            // Applies to the space too: a glyph without an advance would let the next one be drawn
            // over it.
            EXPECT_GT(c.attribute("xadvance").as_int(), 0) << c.attribute("id").as_uint();
        }
        // The set drops repeated ids, so a character listed twice makes the two numbers differ.
        EXPECT_EQ(int(ids.size()), root.child("chars").attribute("count").as_int());
        for (char32_t c = 32; c < 127; ++c) EXPECT_TRUE(ids.count(c)) << int(c);
        if (font.glyphs == "texts") {
            for (char32_t c : GlyphRenderer::decodeUtf8(texts)) {
                // Line breaks and other control characters need no glyph, and the space was
                // already checked with the ASCII range.
                if (c <= 32) continue;
                EXPECT_TRUE(ids.count(c)) << int(c);
            }
        }
        // The digit 0 is drawn: its region holds opaque pixels.
        pugi::xml_node zero = root.child("chars").find_child_by_attribute("char", "id", "48");
        Region r{zero.attribute("x").as_int(), zero.attribute("y").as_int(),
                 zero.attribute("width").as_int(), zero.attribute("height").as_int()};
        EXPECT_GT(distinctColours(page, r), 3);
    }
}

// Reads the files of config_file directly, beyond the one text table that gameTexts() takes from
// there, and then checks that the cards have their pictures.
TEST(GeneratedAppTest, TextFontsShowEveryCharacterOfTheConfiguration) {
    fs::path config = fs::path(artgen_test::appDir()) / "config_file";
    ASSERT_TRUE(fs::is_directory(config));
    std::set<char32_t> needed;
    // Keeps characters above ASCII, which has its own check, and below 0x10000, the limit of the
    // Basic Multilingual Plane.
    for (const auto& e : fs::directory_iterator(config))
        for (char32_t c : GlyphRenderer::decodeUtf8(readText(e.path())))
            if (c > 127 && c < 0x10000) needed.insert(c);
    EXPECT_GT(needed.size(), 20u);  // the configuration was read
    for (const Manifest::Font& font : assets().fonts) {
        if (font.glyphs != "texts") continue;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((embedded() / (font.name + ".fnt")).c_str()));
        std::set<char32_t> ids;
        for (pugi::xml_node c : doc.child("font").child("chars").children("char"))
            ids.insert(char32_t(c.attribute("id").as_uint()));
        // Counting gives one failure for a font instead of one for each missing character.
        int missing = 0;
        for (char32_t c : needed) missing += !ids.count(c);
        EXPECT_EQ(missing, 0) << font.name;
    }
    // Every card of the configuration has its picture and head.
    std::string cards = readText(config / "cards.txt");
    auto table = nlohmann::ordered_json::parse(cards);
    for (const auto& [key, row] : table.items()) {
        // Entries of the table that are not objects hold no card and are passed over.
        if (!row.is_object()) continue;
        // dump() writes a numeric id as plain digits, so 12 leads to card_12.png. An id stored as
        // a string would keep its quotes and match no file.
        std::string id = row["id"].dump();
        fs::path assets = fs::path(artgen_test::appDir()) / "assets";
        EXPECT_TRUE(fs::exists(assets / "cards" / ("card_" + id + ".png"))) << id;
        EXPECT_TRUE(fs::exists(assets / "cardHead" / ("cardHead_" + id + ".png"))) << id;
    }
}

// Follows the references inside each unpacked description: clips to labels and frames, frames to
// pictures, and pictures to the regions of the atlas XML.
TEST(GeneratedAppTest, AnimationsPlayTheirClipsFromTheirOwnPictures) {
    for (const Manifest::Animation& a : assets().animations) {
        SCOPED_TRACE(a.name);
        fs::path dir = fs::path(artgen_test::appDir()) / "assets" / "animation" / a.folder;
        std::string bytes = readText(dir / (a.name + ".anim"));
        nlohmann::ordered_json d =
            AnimationPacker::unpack(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        auto pictures = regions(dir / (a.name + "_tex.xml"));
        for (auto& [name, pivot] : d["img"].items()) EXPECT_TRUE(pictures.count(name)) << name;
        for (const std::string& clip : a.clips) {
            // Must stop the test here, because indexing a missing key of a JSON object that is not
            // const would insert an empty entry.
            ASSERT_TRUE(d["mc"].contains(clip)) << clip;
            const auto& mc = d["mc"][clip];
            EXPECT_TRUE(mc["loop"].get<bool>());
            std::set<std::string> labels;
            // A label is a name with its first and last frame, both inclusive: in a clip of 8
            // frames the last may be 7 at most.
            for (const auto& l : mc["labels"]) {
                labels.insert(l[0].get<std::string>());
                EXPECT_LE(l[1].get<int>(), l[2].get<int>());
                EXPECT_LT(l[2].get<int>(), int(mc["frames"].size()));
            }
            // Compared as sets, so the order of the labels is free, but a missing or an additional
            // one fails.
            EXPECT_EQ(labels, std::set<std::string>(a.labels.begin(), a.labels.end()));
            for (const auto& frame : mc["frames"])
                for (const auto& record : frame) {
                    // The first element of a record names the picture it shows; it must be known
                    // both to the description and to the clip's own objCount.
                    EXPECT_TRUE(d["img"].contains(record[0].get<std::string>()));
                    EXPECT_TRUE(mc["objCount"].contains(record[0].get<std::string>()));
                }
        }
    }
    // One asset manager loads both folders: picture names never repeat across animations.
    std::set<std::string> all;
    for (const Manifest::Animation& a : assets().animations) {
        auto dir = fs::path(artgen_test::appDir()) / "assets" / "animation" / a.folder;
        // insert() reports false for a name already taken by an earlier animation, which is the
        // clash looked for.
        for (auto& [name, r] : regions(dir / (a.name + "_tex.xml")))
            EXPECT_TRUE(all.insert(name).second) << name;
    }
}

TEST(GeneratedAppTest, SoundsArePlayableWaveFiles) {
    for (const Manifest::Sound& s : assets().sounds) {
        std::string bytes = readText(embedded() / (s.name + ".wav"));
        // Shorter files must end the test here, since substr throws when its start lies past the
        // end of the string.
        ASSERT_GT(bytes.size(), 44u) << s.name;
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        // The data tag stands at byte 36 only if the format chunk has its plain 16 bytes: 12 for
        // the RIFF header, 8 for the chunk header and 16 for its content.
        EXPECT_EQ(bytes.substr(36, 4), "data");
        // The length follows from two bytes a sample at 22050 samples a second: half a second is
        // 22050 bytes of data in a file of 22094.
        EXPECT_NEAR(double(bytes.size() - 44) / 2 / 22050, s.seconds, 0.01) << s.name;
    }
}

// Single pictures are only checked for existence under their name and kind; the fixed names of the
// picture folders are also opened and measured.
TEST(GeneratedAppTest, PicturesAreWhereTheGameLooksForThem) {
    for (const Manifest::Picture& p : assets().pictures)
        EXPECT_TRUE(fs::is_regular_file(embedded() / (p.name + "." + p.kind))) << p.name;
    for (const Manifest::PictureFolder& f : assets().pictureFolders)
        for (const std::string& name : f.fixedNames) {
            Canvas c = ImageFile::readPng(
                (fs::path(artgen_test::appDir()) / "assets" / f.folder / (name + ".png")).string());
            EXPECT_EQ(c.width(), f.width) << name;
            EXPECT_EQ(c.height(), f.height) << name;
        }
}

}  // namespace
