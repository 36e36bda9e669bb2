// The characters the bitmap fonts must cover: gathered from the sources' string literals, and
// refused by name when the system's fonts cannot draw them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SharedGlyphs.h"
#include "artgen/FontBuilder.h"
#include "artgen/GlyphRenderer.h"
#include "artgen/SourceTexts.h"

namespace {

namespace fs = std::filesystem;
using tools::artgen::FontBuilder;
using tools::artgen::SourceTexts;

using artgen_test::glyphs;

// Each line of the sample sets a trap: quotes inside comments, a digit separator and character
// literals that must not open a string, a raw string holding a quote and a bracket, and a comment
// opener inside a literal.
TEST(SourceTextsTest, TakesTheInsidesOfLiteralsOnly) {
    const std::string source = R"src(
        // 注释 "not this"
        /* 块 "nor this" */
        const char* a = "甲\"乙";  int n = 1'000; char c = '"'; char d = '\'';
        auto r = R"x(丙 ") 丁)x";
        f("戊", "/* 己 */");
    )src";
    // Each literal ends with a line break, and escapes stay as written, so the backslash before
    // the quote is kept. The raw string runs on past its inner quote and bracket because only )x"
    // closes it.
    EXPECT_EQ(SourceTexts::literals(source), "甲\\\"乙\n丙 \") 丁\n戊\n/* 己 */\n");
}

// Covers the scan of a source tree and the file it is saved to, in a folder of its own that is
// cleared first in case an earlier run left files behind.
TEST(SourceTextsTest, GathersEachCharacterOnceAndRewritesOnlyOnChange) {
    const fs::path dir = fs::temp_directory_path() / "source-texts-test";
    fs::remove_all(dir);
    fs::create_directories(dir / "ui");
    std::ofstream(dir / "a.cpp") << "auto s = \"乙甲 ok\"; // 丙\n";
    std::ofstream(dir / "ui" / "b.h") << "constexpr const char* T = \"甲丁\";\n";
    std::ofstream(dir / "notes.txt") << "\"戊\"\n";
    // The result is in code point order: U+4E01, U+4E59, U+7532. The ASCII letters, the character
    // in the comment and the one in notes.txt are left out, and the character found in both
    // sources appears once.
    EXPECT_EQ(SourceTexts::characters({dir.string()}), "丁乙甲");

    const std::string out = (dir / "out" / "chars.txt").string();
    // The out folder does not exist yet, so this call has to create it as well.
    SourceTexts::writeIfChanged(out, "丁乙甲");
    const auto written = fs::last_write_time(out);
    // Setting the time back an hour makes a rewrite visible even if the file system's clock is too
    // coarse to tell two quick writes apart.
    fs::last_write_time(out, written - std::chrono::hours(1));
    SourceTexts::writeIfChanged(out, "丁乙甲");
    EXPECT_EQ(fs::last_write_time(out), written - std::chrono::hours(1));
    SourceTexts::writeIfChanged(out, "丁");
    EXPECT_NE(fs::last_write_time(out), written - std::chrono::hours(1));
    EXPECT_THROW(SourceTexts::characters({(dir / "none").string()}), std::runtime_error);
    fs::remove_all(dir);
}

TEST(FontGlyphSetTest, ACharacterTheFontsLackFailsWithItsName) {
    const std::u32string set = FontBuilder::glyphSet("texts", "确定\n中文", glyphs());
    // The letter A and the full stop are not in the given text, so the set must add them by
    // itself.
    for (char32_t c : {U'确', U'定', U'中', U'文', U'A', U'。'})
        EXPECT_NE(set.find(c), std::u32string::npos) << int(c);
    EXPECT_EQ(set.find(U'\n'), std::u32string::npos);
    // An unassigned character and one outside the Basic Multilingual Plane.
    for (const char* text : {"好\xCD\xB8", "\xF0\x9F\x98\x80"}) {
        try {
            FontBuilder::glyphSet("texts", text, glyphs());
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& e) {
            // The bytes CD B8 decode to U+0378 and F0 9F 98 80 to U+1F600; the message has to
            // carry that code so that the character can be found.
            const std::string code = text[0] == '\xF0' ? "U+1F600" : "U+0378";
            EXPECT_NE(std::string(e.what()).find(code), std::string::npos) << e.what();
        }
    }
    // The ASCII fonts take no texts; every font has the stand-in for a character it lacks.
    const std::u32string ascii = FontBuilder::glyphSet("ascii", "\xCD\xB8", glyphs());
    EXPECT_EQ(ascii.size(), 96u);
    EXPECT_NE(ascii.find(U'\uFFFD'), std::u32string::npos);
    EXPECT_NE(set.find(U'\uFFFD'), std::u32string::npos);
}

}  // namespace
