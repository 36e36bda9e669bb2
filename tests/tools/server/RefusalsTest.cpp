#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/FileText.h"
#include "support/FlyingPlate.h"
#include "tools/server/Refusals.h"

namespace tools_testing {
namespace {

using tools::server::Refusal;
using tools::server::Refusals;

// The characters of UTF-8 text as code points.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = n == 1 ? c : c & (0xFF >> (n + 1));
        for (size_t k = 1; k < n && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += n;
    }
    return out;
}

TEST(Refusals, EveryRefusalHasItsOwnNameAndAWordedText) {
    const auto& all = Refusals::all();
    ASSERT_EQ(all.size(), static_cast<size_t>(Refusal::count));
    std::set<std::string> names;
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<size_t>(all[i].refusal), i) << "in the order of the enumeration";
        EXPECT_TRUE(names.insert(all[i].name).second) << all[i].name;
        const std::string text = all[i].text;
        ASSERT_FALSE(text.empty()) << all[i].name;
        // Worded in the game's language: Chinese characters, no developer sentence.
        bool chinese = false;
        for (char32_t c : codePoints(text)) {
            chinese = chinese || (c >= 0x4E00 && c <= 0x9FFF);
            EXPECT_FALSE(c >= 'a' && c <= 'z') << all[i].name << ": " << text;
        }
        EXPECT_TRUE(chinese) << all[i].name << ": " << text;
        const size_t placeholder = text.find("{0}");
        EXPECT_TRUE(placeholder == std::string::npos ||
                    text.find("{0}", placeholder + 1) == std::string::npos);
    }
    EXPECT_EQ(Refusals::text(Refusal::nextBattleIn, "42"), "42秒后才能再战");
    EXPECT_EQ(Refusals::text(Refusal::notEnoughSilver), "银币不足");
}

// The client shows a refusal on its flying-text plate: one line of 420 pixels in its base font
// at 30 pixels. Every text fits there with a five-digit number in its place, and every
// character is one the font draws.
TEST(Refusals, EveryTextFitsTheFlyingTextPlateInTheGamesFont) {
    const testsupport::FlyingPlate plate(GAME_APP_DIR);
    ASSERT_EQ(plate.error(), "");
    for (const auto& entry : Refusals::all())
        EXPECT_EQ(plate.fault(Refusals::text(entry.refusal, "99999")), "") << entry.name;
}

// docs/server.md lists every refusal with its text.
TEST(Refusals, TheProtocolDocumentListsEveryRefusal) {
    const std::string doc = testsupport::readFileText(SERVER_PROTOCOL_DOC);
    for (const auto& entry : Refusals::all()) {
        const std::string line = std::string("`") + entry.name + "`: \"" + entry.text + "\"";
        EXPECT_NE(doc.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tools_testing
