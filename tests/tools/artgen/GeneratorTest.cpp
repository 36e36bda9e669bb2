/*
 * Runs the art generator on small manifests written inline and checks what it writes, counts and
 * refuses. The tests of a whole run build a TempDir, put their input files in it, point the
 * options at it and then look at the counts and the files under "app" and "cdn". The others call
 * single steps directly: picture lists, the configuration's cards and captions, each working
 * against an already parsed Manifest. Refusals are expected as std::runtime_error, with the exact
 * message checked where it has to name the culprit.
 */
#include "artgen/Generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ArtgenPaths.h"

namespace fs = std::filesystem;
using tools::artgen::Generator;
using tools::artgen::Manifest;

namespace {

// The folder is named by process id, so test processes running side by side keep apart. Within one
// process the name is the same each time: keep one TempDir alive at once, since a second would
// wipe the first one's files.
struct TempDir {
    TempDir() : path(fs::temp_directory_path() / ("artgen-test-" + std::to_string(::getpid()))) {
        // Clears what an earlier run that ended without its destructor may have left under the
        // same process id.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path file(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
    fs::path path;
};

TEST(GeneratorTest, ADuplicateTextureNameFailsBeforeAnythingIsWritten) {
    TempDir tmp;
    fs::path manifest = tmp.file("assets.md",
                                 "### Atlas `one`\n| `u_same` | 20 x 20 | - | icon |\n"
                                 "### Atlas `two`\n| `u_same` | 30 x 30 | - | up |\n");
    Generator::Options o;
    o.manifest = manifest.string();
    o.out = (tmp.path / "app").string();
    try {
        Generator::run(o);
        ADD_FAILURE() << "duplicate accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "texture name 'u_same' is in atlas 'one' and in atlas 'two'");
    }
    // The output folder itself must not exist, which shows that names are compared across atlases
    // before any directory is created.
    EXPECT_FALSE(fs::exists(tmp.path / "app"));
}

TEST(GeneratorTest, DrawsASmallListIntoTheApplicationFolder) {
    TempDir tmp;
    fs::path manifest = tmp.file(
        "assets.md",
        "### Atlas `tiny`\n| `u_a01` | 60 x 30 | - | up |\n| `u_n` | 50 x 50 | 12 | nine |\n"
        "## Pictures by name\n| `cards/` | `card_<card id>` | 30 x 42 | cards |\n");
    fs::path list = tmp.file("pictures.txt", "# folder name label\ncards/ card_1001 卡1001\n");
    Generator::Options o;
    o.manifest = manifest.string();
    o.out = (tmp.path / "app").string();
    o.pictureLists = {list.string()};
    Generator::Counts n = Generator::run(o);
    EXPECT_EQ(n.atlases, 1);
    // Both rows of the atlas count, the nine-slice one included: its grid of 12 leaves a centre of
    // 50 - 2 * 12 = 26 pixels.
    EXPECT_EQ(n.textures, 2);
    // The "#" line of the list is skipped, so one picture remains.
    EXPECT_EQ(n.pictures, 1);
    EXPECT_TRUE(fs::exists(tmp.path / "app/assets/embedded/tiny.png"));
    EXPECT_TRUE(fs::exists(tmp.path / "app/assets/embedded/tiny.xml"));
    EXPECT_TRUE(fs::exists(tmp.path / "app/assets/cards/card_1001.png"));
}

TEST(GeneratorTest, TheConfigurationNamesPicturesAndGlyphsAndTheServerGetsCopies) {
    TempDir tmp;
    fs::path manifest =
        tmp.file("assets.md",
                 "## Bitmap fonts\n| `base_font` | BASEFONT | 12 | texts |\n"
                 "## Pictures by name\n| `cards/` | `card_<card id>` | 30 x 42 | cards |\n"
                 "| `cardHead/` | `cardHead_<card id>` | 20 x 20 | cards |\n"
                 "| `region/` | given whole | 30 x 20 | - |\n");
    // TempDir::file creates no folders, so the subfolder has to be there before cards.txt is
    // written into it.
    fs::create_directories(tmp.path / "config");
    tmp.file("config/cards.txt",
             R"({"name": "cards", "1001": {"id": 1001, "name": "武将甲"}, "2002": {"id": 2002}})");
    Generator::Options o;
    o.manifest = manifest.string();
    o.out = (tmp.path / "app").string();
    o.configDir = (tmp.path / "config").string();
    o.cdnDir = (tmp.path / "cdn").string();
    Generator::Counts n = Generator::run(o);
    // Two cards times the two folders with a card id in their pattern. The "name" entry is no
    // card, card 2002 counts although it has no name, and the "given whole" folder gets nothing
    // from the configuration.
    EXPECT_EQ(n.pictures, 4);
    for (const char* f : {"cards/card_1001.png", "cards/card_2002.png",
                          "cardHead/cardHead_1001.png", "cardHead/cardHead_2002.png"}) {
        EXPECT_TRUE(fs::exists(tmp.path / "app/assets" / f)) << f;
        // The server's copies lie directly under the cdn folder, without the "assets" level.
        EXPECT_TRUE(fs::exists(tmp.path / "cdn" / f)) << f;
    }
    // The names of the configuration are in the font.
    std::ifstream fnt(tmp.path / "app/assets/embedded/base_font.fnt");
    std::string xml((std::istreambuf_iterator<char>(fnt)), {});
    EXPECT_NE(xml.find("id=\"30002\""), std::string::npos);  // 甲 (U+7532)
    EXPECT_NE(xml.find("id=\"27494\""), std::string::npos);  // 武 (U+6B66)

    // The manifest is loaded once; the three calls below differ only in the state of cards.txt,
    // which is in turn a bad id, broken JSON and gone.
    Manifest m = Manifest::load(manifest.string());
    // An id becomes part of a file name (1001 gives card_1001.png), so one that holds a path must
    // be refused.
    tmp.file("config/cards.txt", R"({"x": {"id": "../up"}})");
    EXPECT_THROW(Generator::configPictures(m, (tmp.path / "config").string()), std::runtime_error);
    tmp.file("config/cards.txt", "[1, 2");
    EXPECT_THROW(Generator::configPictures(m, (tmp.path / "config").string()), std::runtime_error);
    fs::remove(tmp.path / "config/cards.txt");
    EXPECT_THROW(Generator::configPictures(m, (tmp.path / "config").string()), std::runtime_error);
}

TEST(GeneratorTest, PictureListsNameKnownFoldersAndPlainFileNames) {
    Manifest m =
        Manifest::parse("## Pictures by name\n| `cards/` | `card_<id>` | 30 x 42 | cards |\n");
    auto ok = Generator::readPictureList("cards/ card_1 One card\n\n# comment\n", m);
    ASSERT_EQ(ok.size(), 1u);
    // The label is the rest of the line after the file name, spaces included.
    EXPECT_EQ(ok[0].label, "One card");
    for (const char* bad :
         {"props/ props_1", "cards/ ../../etc/x", "cards/ a/b", "cards/ .hidden", "cards/"})
        EXPECT_THROW(Generator::readPictureList(bad, m), std::runtime_error) << bad;
}

TEST(GeneratorTest, CaptionsComeFromTheTextsTableAndAMissingKeyNamesItsTexture) {
    Manifest m = Manifest::parse(
        "### Atlas `one`\n| `u_go` | 60 x 30 | - | up | `button:go` |\n"
        "| `u_plain` | 60 x 30 | - | up |\n| `u_title` | 90 x 40 | - | icon | `UI:title` |\n");
    Generator::resolveCaptions(
        m, R"({"name": "langConfig", "button": {"go": "\u51fa\u53d1"}, "UI": {"title": "T"}})");
    EXPECT_EQ(m.atlases[0].textures[0].caption, "\xe5\x87\xba\xe5\x8f\x91");
    EXPECT_EQ(m.atlases[0].textures[1].caption, "");
    EXPECT_EQ(m.atlases[0].textures[2].caption, "T");
    try {
        // Resolving the same manifest again works because the first pass left the caption keys in
        // place. Only "button:go" is missing this time, so the message has to name u_go.
        Generator::resolveCaptions(m, R"({"button": {}, "UI": {"title": "T"}})");
        ADD_FAILURE() << "a missing caption was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "texture 'u_go': the caption 'button:go' is not in the texts table");
    }
    // A bare word is neither a `section:key` nor a quoted mark, so parsing already refuses it,
    // before any texts table is involved.
    EXPECT_THROW(Manifest::parse("### Atlas `one`\n| `u_go` | 60 x 30 | - | up | go |\n"),
                 std::runtime_error);
}

}  // namespace
