#include "artgen/Generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ArtgenPaths.h"

namespace fs = std::filesystem;
using tools::artgen::Generator;
using tools::artgen::Manifest;

namespace {

struct TempDir {
    TempDir() : path(fs::temp_directory_path() / ("artgen-test-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path file(const std::string& name, const std::string& text) const {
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
    Generator::Options o{manifest.string(), (tmp.path / "app").string(), {}, {}};
    try {
        Generator::run(o);
        ADD_FAILURE() << "duplicate accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "texture name 'u_same' is in atlas 'one' and in atlas 'two'");
    }
    EXPECT_FALSE(fs::exists(tmp.path / "app"));
}

TEST(GeneratorTest, DrawsASmallListIntoTheApplicationFolder) {
    TempDir tmp;
    fs::path manifest = tmp.file(
        "assets.md",
        "### Atlas `tiny`\n| `u_a01` | 60 x 30 | - | up |\n| `u_n` | 50 x 50 | 12 | nine |\n"
        "## Pictures by name\n| `cards/` | `card_<card id>` | 30 x 42 | cards |\n");
    fs::path list = tmp.file("pictures.txt", "# folder name label\ncards/ card_1001 卡1001\n");
    Generator::Options o{manifest.string(), (tmp.path / "app").string(), {}, {list.string()}};
    Generator::Counts n = Generator::run(o);
    EXPECT_EQ(n.atlases, 1);
    EXPECT_EQ(n.textures, 2);
    EXPECT_EQ(n.pictures, 1);
    EXPECT_TRUE(fs::exists(tmp.path / "app/assets/embedded/tiny.png"));
    EXPECT_TRUE(fs::exists(tmp.path / "app/assets/embedded/tiny.xml"));
    EXPECT_TRUE(fs::exists(tmp.path / "app/assets/cards/card_1001.png"));
}

TEST(GeneratorTest, PictureListsNameKnownFoldersAndPlainFileNames) {
    Manifest m =
        Manifest::parse("## Pictures by name\n| `cards/` | `card_<id>` | 30 x 42 | cards |\n");
    auto ok = Generator::readPictureList("cards/ card_1 One card\n\n# comment\n", m);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].label, "One card");
    for (const char* bad :
         {"props/ props_1", "cards/ ../../etc/x", "cards/ a/b", "cards/ .hidden", "cards/"})
        EXPECT_THROW(Generator::readPictureList(bad, m), std::runtime_error) << bad;
}

}  // namespace
