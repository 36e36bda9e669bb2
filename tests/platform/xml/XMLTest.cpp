/*
 * Checks that XML::parse returns a document for one well-formed element and throws TypeError for
 * other text. The larger test feeds it randomly damaged and very deeply nested input, where the
 * point is that nothing but TypeError comes out.
 */
#include "platform/xml/XML.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/Error.h"
#include "platform/system/System.h"

using platform::xml::XML;

namespace {

TEST(XML, ParsesOneElementWithOrWithoutAByteOrderMark) {
    auto a = XML::parse("\xEF\xBB\xBF<ns:TextureAtlas imagePath='a.png'><x/></ns:TextureAtlas>");
    EXPECT_EQ(a->localName(), "TextureAtlas");
    EXPECT_STREQ(a->root().attribute("imagePath").value(), "a.png");
    // Disposal empties the tree but leaves the object itself usable, so root() can still be
    // called.
    platform::system::System::disposeXML(a.get());
    EXPECT_TRUE(a->root().empty());
    // In turn: no element, bare text, an unclosed element, a wrong end tag and two roots.
    for (const char* bad : {"", "plain", "<a>", "<a></b>", "<a/><b/>"})
        EXPECT_THROW(XML::parse(bad), platform::TypeError) << bad;
}

TEST(XML, SurvivesMutatedAndDeepDocuments) {
    std::string seed =
        "<font><info face='f' size='20'/><pages><page id='0' file='f.png'/></pages>"
        "<chars count='1'><char id='65' x='0' y='0' width='5' height='5'/></chars></font>";
    // The fixed seed makes each run try the same mutations, so a failure can be repeated.
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        std::string s = seed;
        for (int e = 0, n = 1 + int(rng() % 6); e < n; ++e) {
            size_t at = rng() % s.size();
            if (rng() % 2)
                s[at] = static_cast<char>(rng());
            else
                s.erase(at, 1 + rng() % 8);
            // Keeps the text non-empty, as the next edit takes a remainder by its size.
            if (s.empty()) s.push_back('<');
        }
        try {
            XML::parse(s);
        } catch (const platform::TypeError&) {
        }
    }
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    EXPECT_THROW(XML::parse(deep), platform::TypeError);
    std::string nested;
    for (int i = 0; i < 20000; ++i) nested += "<a>";
    for (int i = 0; i < 20000; ++i) nested += "</a>";
    EXPECT_EQ(XML::parse(nested)->localName(), "a");
}

}  // namespace
