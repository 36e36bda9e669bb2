/*
 * Checks the asset list the build uses and the rules by which a Manifest is read. The first two
 * tests look at the shared list from assets(), comparing its names, sizes, grids and looks with
 * fixed tables, so a change to the list may need a change here. The others parse small inline
 * texts. Refusals come in two stages: parse() rejects a row it cannot read and names its line,
 * while validate() runs afterwards on a manifest that parsed and rejects rows that clash with each
 * other or cannot be drawn.
 */
#include "artgen/Manifest.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ArtgenPaths.h"

using tools::artgen::Manifest;

namespace {

using artgen_test::assets;

// Searches the atlases in order and gives the first texture of that name, or null when there is
// none, so callers check before they dereference. The pointer leads into the object behind
// assets() and owns nothing.
const Manifest::Texture* texture(const std::string& name) {
    for (const auto& a : assets().atlases)
        for (const auto& t : a.textures)
            if (t.name == name) return &t;
    return nullptr;
}

TEST(ManifestTest, AssetListNamesEveryEmbeddedAtlasFontSoundAndPicture) {
    std::set<std::string> atlases;
    for (const auto& a : assets().atlases) {
        atlases.insert(a.name);
        EXPECT_FALSE(a.textures.empty()) << a.name;
    }
    // Atlases are checked one way only: these must exist, and further ones are allowed. The fonts,
    // sounds and pictures below are compared as whole sets, so an added entry fails as well as a
    // missing one.
    for (const char* name :
         {"buttonUI",  "iconUI",       "bgUI",       "scale9BgUI",  "battleUI", "campUI",
          "cardInfo",  "chooseCampUI", "loginUI",    "mainScene",   "noviceUI", "popUpUI",
          "recruitUI", "eatUI",        "stealSkyUI", "r_chapterUI", "cloginUI", "dashUI",
          "lotteryUI", "gowUI",        "forgeUI"})
        EXPECT_TRUE(atlases.count(name)) << name;

    std::set<std::string> fonts, sounds, pictures;
    // Name and face are joined into one string, so a font that keeps its name but changes its face
    // fails too.
    for (const auto& f : assets().fonts) fonts.insert(f.name + "=" + f.face);
    EXPECT_EQ(fonts, (std::set<std::string>{"bb_font=WordArt", "num_font=NUMBER", "btn_font=BUTTON",
                                            "base_font=BASEFONT"}));
    for (const auto& s : assets().sounds) sounds.insert(s.name);
    EXPECT_EQ(sounds,
              (std::set<std::string>{"loginscene", "mainscene", "battlescene", "activityscene",
                                     "lastscene", "battle", "button", "exchange", "strength"}));
    // The kind serves as the extension here, which also pins whether a picture is a png or a jpg.
    for (const auto& p : assets().pictures) pictures.insert(p.name + "." + p.kind);
    EXPECT_EQ(pictures, (std::set<std::string>{"battleBG_3.png", "login_bg.png", "sceneLine150.png",
                                               "story_1.jpg", "story_2.jpg", "story_3.jpg"}));
    EXPECT_EQ(assets().animations.size(), 67u);
    // Runs the clash checks on the real list; the inline cases further down show what they refuse.
    EXPECT_NO_THROW(assets().validate());
}

TEST(ManifestTest, TexturesCarryTheSizesGridsAndLooksTheScreensUse) {
    // One expected row of the list. A grid of 0 means the texture is not nine-sliced.
    struct Case {
        const char* name;
        int width, height, grid;
        const char* look;
    };
    for (const Case& c : std::initializer_list<Case>{{"u_buttenA01", 275, 84, 0, "up"},
                                                     {"u_buttenA03", 275, 84, 0, "disabled"},
                                                     {"u_buttenG01", 156, 74, 0, "up"},
                                                     {"u_buttenD02", 120, 55, 0, "down"},
                                                     {"u_snumbg", 82, 34, 0, "frame"},
                                                     {"u_highline", 60, 60, 20, "nine"},
                                                     {"u_inputmsg", 60, 60, 20, "nine"},
                                                     {"u_StoneframeB", 104, 104, 0, "frame"},
                                                     {"cardbgA", 300, 420, 0, "frame"},
                                                     {"cardexpbar", 170, 24, 0, "icon"},
                                                     {"u_contenbox", 40, 40, 0, "frame"}}) {
        const Manifest::Texture* t = texture(c.name);
        // Stops the test here, because the lines below dereference the pointer.
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->width, c.width) << c.name;
        EXPECT_EQ(t->height, c.height) << c.name;
        EXPECT_EQ(t->grid, c.grid) << c.name;
        EXPECT_EQ(t->look, c.look) << c.name;
    }
    // Only a grid above 0 matters for these, not its size. A missing texture counts as 0, so it
    // fails the check instead of dereferencing null.
    for (const char* nine : {"u_frameH", "u_msgbox", "u_icobg03", "u_skillshow"})
        EXPECT_GT(texture(nine) ? texture(nine)->grid : 0, 0) << nine;
    // For these names only their presence is checked.
    for (const char* formed :
         {"u_scbannerA", "u_scbannerD", "u_StoneframeA", "u_StoneframeD", "cardbgD", "u_vip01",
          "u_vip13", "bat_round1", "bat_round2", "camp_cup3"})
        EXPECT_NE(texture(formed), nullptr) << formed;
}

TEST(ManifestTest, ValidationRefusesDuplicateNamesAndGridsWithoutCentre) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The table's title and separator rows belong to the text on purpose: parse() has to pass over
    // them without taking them for textures.
    const std::string head =
        "### Atlas `a`\n\n| texture | size | grid | look |\n|---|---|---|---|\n";
    // The duplicate is refused across atlases and within one, where the message names the same
    // atlas twice. For `n` the width decides: 40 - 2 * 20 leaves 0, although the height leaves 90
    // - 40 = 50. In the last case a fixed picture name collides with a texture name.
    for (const Case& c : std::initializer_list<Case>{
             {"| `x` | 10 x 10 | - | icon |\n### Atlas `b`\n| `x` | 20 x 20 | - | icon |\n",
              "texture name 'x' is in atlas 'a' and in atlas 'b'"},
             {"| `x` | 10 x 10 | - | icon |\n| `x` | 10 x 10 | - | up |\n",
              "texture name 'x' is in atlas 'a' and in atlas 'a'"},
             {"| `n` | 40 x 90 | 20 | nine |\n", "nine-slice texture 'n' leaves no centre"},
             {"| `u_mainbg` | 10 x 10 | - | icon |\n## Pictures by name\n"
              "| `ui/background/` | `u_mainbg` | 640 x 960 | fixed |\n",
              "picture name 'u_mainbg' is also a texture of atlas 'a'"}}) {
        // Parsing stands outside the try block: these texts must be readable, and the refusal has
        // to come from validate().
        Manifest m = Manifest::parse(head + c.text);
        try {
            m.validate();
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            // The message is searched for inside the whole text, so validate() may put words
            // around it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ManifestTest, MalformedRowsAreRefusedWithTheirLine) {
    // The rows fail in turn on a size without "x", a zero width, a grid that is no number, a
    // missing look, a width that is too large, a caption without key or quotes, an empty mark, a
    // colour of five digits and a colour given by name.
    for (const char* row :
         {"| `x` | 10 by 10 | - | icon |", "| `x` | 0 x 10 | - | icon |",
          "| `x` | 10 x 10 | many | icon |", "| `x` | 10 x 10 |", "| `x` | 99999 x 10 | - | icon |",
          "| `x` | 10 x 10 | - | up | sure |", "| `x` | 10 x 10 | - | up | \"\" |",
          "| `x` | 10 x 10 | - | up | - | `#12345` |", "| `x` | 10 x 10 | - | up | - | red |"}) {
        std::string text = "### Atlas `a`\n" + std::string(row) + "\n";
        try {
            Manifest::parse(text);
            ADD_FAILURE() << "accepted: " << row;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("line 2:", 0), 0u) << e.what();
        }
    }
    // A picture's look is "field", "backdrop" or none.
    const Manifest pictures = Manifest::parse(
        "### Pictures\n| `bg` | 64 x 96 | png | field |\n| `p` | 8 x 8 | jpg | - |\n| `q` | 8 x 8 "
        "| png |\n| `r` | 8 x 8 | png | backdrop |\n");
    ASSERT_EQ(pictures.pictures.size(), 4u);
    EXPECT_EQ(pictures.pictures[0].look, "field");
    EXPECT_EQ(pictures.pictures[1].look, "");
    // Leaving the column out gives the same result as writing "-".
    EXPECT_EQ(pictures.pictures[2].look, "");
    EXPECT_EQ(pictures.pictures[3].look, "backdrop");
    // An unknown look is an error and is not read as none.
    EXPECT_THROW(Manifest::parse("### Pictures\n| `bg` | 64 x 96 | png | grass |\n"),
                 std::runtime_error);
    // A caption names a texts-table entry, or gives a mark as it stands; a colour replaces the
    // atlas's family colour.
    const Manifest marks = Manifest::parse(
        "### Atlas `a`\n| `k` | 8 x 8 | - | up | `button:sure` |\n"
        "| `m` | 8 x 8 | - | up | \"+10\" | `#C0392B` |\n| `p` | 8 x 8 | - | icon | - | #00FF7f "
        "|\n");
    ASSERT_EQ(marks.atlases[0].textures.size(), 3u);
    // std::tie makes a tuple of references, so the three names refer to the textures inside
    // `marks` and copy nothing.
    const auto& [keyed, marked, plain] = std::tie(
        marks.atlases[0].textures[0], marks.atlases[0].textures[1], marks.atlases[0].textures[2]);
    EXPECT_EQ(keyed.captionKey, "button:sure");
    // Parsing only stores the key; the caption stays empty until the texts table is applied by
    // Generator::resolveCaptions.
    EXPECT_EQ(keyed.caption, "");
    // The flag tells a texture without a colour from one whose colour is black, which would be 0.
    EXPECT_FALSE(keyed.hasColour);
    EXPECT_EQ(marked.captionKey, "");
    EXPECT_EQ(marked.caption, "+10");
    EXPECT_TRUE(marked.hasColour);
    EXPECT_EQ(marked.colour, 0xC0392Bu);
    // The colour is also accepted without backticks and with mixed case, and the "-" before it
    // keeps the caption column empty.
    EXPECT_EQ(plain.colour, 0x00FF7Fu);
    // A folder of pictures by name says how its rows are drawn.
    const Manifest folders = Manifest::parse(
        "## Pictures by name\n| `cards/` | `card_<id>` | 300 x 420 | cards | face |\n"
        "| `props/` | `props_<id>` | 10 x 10 | items |\n");
    ASSERT_EQ(folders.pictureFolders.size(), 2u);
    EXPECT_EQ(folders.pictureFolders[0].look, "face");
    EXPECT_EQ(folders.pictureFolders[1].look, "");
    // As with pictures, a look that is not known is refused.
    EXPECT_THROW(Manifest::parse(
                     "## Pictures by name\n| `cards/` | `card_<id>` | 30 x 42 | cards | hat |\n"),
                 std::runtime_error);
    // Prose and tables of other sections are not rows of an atlas.
    Manifest m = Manifest::parse("| `x` | 10 x 10 | - | icon |\n### Atlas `a`\ntext | `y`\n");
    ASSERT_EQ(m.atlases.size(), 1u);
    // An atlas without rows is no parse error, which is why the test of the real list checks for
    // empty atlases itself.
    EXPECT_TRUE(m.atlases[0].textures.empty());
}

}  // namespace
