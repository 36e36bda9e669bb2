/*
 * Checks how an atlas turns XML or direct calls into named regions, lists the names, hands out
 * sub-textures and works out how many texture rows its regions reach. The fixture's two helpers
 * build the atlas: one parses XML over a texture it keeps in a field for later comparison, the
 * other adds identical regions by hand when just the names matter. XML numbers are pixels while
 * regions are kept in points, so expected values are divided by the scale. The last test builds
 * its atlases over one shared texture from damaged, very large and very deep XML.
 */
#include "engine/textures/TextureAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/textures/SubTexture.h"
#include "engine/textures/Texture.h"
#include "platform/gpu/textures/TextureBase.h"

using namespace engine_test;
using engine::textures::SubTexture;
using engine::textures::Texture;
using engine::textures::TextureAtlas;
using platform::geom::Rectangle;

namespace {

class TextureAtlasTest : public EngineFixture {
protected:
    // An atlas over a 64 x 64-pixel texture of the given scale, read from the XML text.
    Ref<TextureAtlas> atlas(const std::string& xml, double scale = 1) {
        // The parsed document dies when this helper returns, so the atlas has to take what it
        // needs from the XML in its constructor.
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(xml.c_str()));
        // The size is given in points, so dividing by the scale keeps 64 pixels: at scale 2, 32
        // points times 2.
        texture = Texture::empty(64 / scale, 64 / scale, true, false, false, scale);
        return make<TextureAtlas>(texture, document.document_element());
    }
    Ref<TextureAtlas> named(std::initializer_list<const char*> names) {
        auto a = make<TextureAtlas>(Texture::empty(8, 8));
        for (const char* name : names) a->addRegion(name, Rectangle(0, 0, 1, 1));
        return a;
    }
    Ref<Texture> texture;
};

// ASSERT_NE leaves this helper alone, not the calling test; it keeps a null region from being
// dereferenced, and the caller then goes on with its next check.
void expectRect(const Rectangle* r, double x, double y, double w, double h) {
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->x, x);
    EXPECT_DOUBLE_EQ(r->y, y);
    EXPECT_DOUBLE_EQ(r->width, w);
    EXPECT_DOUBLE_EQ(r->height, h);
}

}  // namespace

TEST_F(TextureAtlasTest, ReadsRegionsFramesAndRotationInPoints) {
    // One entry per reading rule: number text with blanks and units, a zero-width frame, unusable
    // numbers, a repeated name, an element nested in another, a tag in the wrong letter case and
    // an entry with no name.
    const std::string xml = R"(<TextureAtlas imagePath="atlas.png">
        <SubTexture name="btn" x="10" y="20" width="30" height="40"/>
        <SubTexture name="trimmed" x=" 2.5px" y="4" width="30" height="40"
                    frameX="-2" frameY="-3" frameWidth="34" frameHeight="46" rotated="TRUE"/>
        <SubTexture name="flat" x="0" y="0" width="4" height="4" frameX="-1" frameY="-1"
                    frameWidth="0" frameHeight="6" rotated="1"/>
        <SubTexture name="odd" x="abc" width="1e1" height=".5" rotated="True"/>
        <SubTexture name="dup" x="1" y="1" width="1" height="1" rotated="yes"/>
        <SubTexture name="dup" x="2" y="2" width="2" height="2"/>
        <Group><SubTexture name="deep" x="1" y="1" width="1" height="1"/></Group>
        <subtexture name="lower" x="1" y="1" width="1" height="1"/>
        <SubTexture x="3" y="3" width="3" height="3"/>
    </TextureAtlas>)";
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        auto a = atlas(xml, scale);
        // "deep" is absent because only direct children of the root are read, "lower" because the
        // tag name must match in letter case. "dup" is listed once, and the nameless entry is
        // kept.
        EXPECT_EQ(a->getNames(),
                  (std::vector<std::string>{"", "btn", "dup", "flat", "odd", "trimmed"}));
        expectRect(a->getRegion("btn"), 10 / scale, 20 / scale, 30 / scale, 40 / scale);
        EXPECT_EQ(a->getFrame("btn"), nullptr);
        EXPECT_FALSE(a->getRotation("btn"));

        // The text " 2.5px" reads as 2.5: the leading blank is skipped and the trailing letters
        // are ignored.
        expectRect(a->getRegion("trimmed"), 2.5 / scale, 4 / scale, 30 / scale, 40 / scale);
        expectRect(a->getFrame("trimmed"), -2 / scale, -3 / scale, 34 / scale, 46 / scale);
        EXPECT_TRUE(a->getRotation("trimmed"));
        // A frame width of 0 means no frame, although the height is 6. The rotation text "1" does
        // not count as true either.
        EXPECT_EQ(a->getFrame("flat"), nullptr);
        EXPECT_FALSE(a->getRotation("flat"));
        EXPECT_FALSE(a->getRotation("dup"));
        // The later of two entries with one name wins, so the region starts at 2, not 1.
        expectRect(a->getRegion("dup"), 2 / scale, 2 / scale, 2 / scale, 2 / scale);
        expectRect(a->getRegion(""), 3 / scale, 3 / scale, 3 / scale, 3 / scale);

        // Missing or malformed numbers are NaN, stored as read.
        const Rectangle* odd = a->getRegion("odd");
        ASSERT_NE(odd, nullptr);
        EXPECT_TRUE(std::isnan(odd->x));
        EXPECT_TRUE(std::isnan(odd->y));
        // Exponents and a bare leading point are accepted: "1e1" is 10 and ".5" is 0.5 before the
        // division by the scale.
        EXPECT_DOUBLE_EQ(odd->width, 10 / scale);
        EXPECT_DOUBLE_EQ(odd->height, 0.5 / scale);
        EXPECT_TRUE(a->getRotation("odd"));
    }
}

TEST_F(TextureAtlasTest, HandsOutNewSubTexturesByName) {
    auto a = atlas(R"(<TextureAtlas><SubTexture name="btn" x="10" y="20" width="30" height="40"
        frameX="-1" frameY="-1" frameWidth="32" frameHeight="42"/></TextureAtlas>)");
    auto first = a->getTexture("btn");
    auto second = a->getTexture("btn");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), "btn");
    EXPECT_EQ(second->name(), "btn");
    auto* sub = dynamic_cast<SubTexture*>(first.get());
    ASSERT_NE(sub, nullptr);
    // The sub-texture refers to the atlas's own texture without owning it, so disposing one
    // handed-out texture leaves the others usable.
    EXPECT_EQ(sub->parent(), texture.get());
    EXPECT_FALSE(sub->ownsParent());
    // The width is that of the region, 30; the 32 of the frame is reported separately.
    EXPECT_EQ(first->width(), 30);
    ASSERT_TRUE(first->frame());
    EXPECT_EQ(first->frame()->width, 32);
    EXPECT_EQ(a->getTexture("nothing"), nullptr);
    EXPECT_FALSE(a->getRotation("nothing"));
    EXPECT_EQ(a->getRegion("nothing"), nullptr);
    EXPECT_EQ(a->texture(), texture.get());

    // Disposing the atlas disposes its texture, which the handed-out textures share.
    a->dispose();
    EXPECT_TRUE(first->base()->disposed());
}

TEST_F(TextureAtlasTest, ListsNamesByPrefixInCaseInsensitiveOrder) {
    auto a = named({"a1", "B2", "b1", "b10"});
    // The prefix is matched with letter case, so "B2" is left out, while the order ignores case:
    // below, "B2" follows "b10" because '2' comes after '1'.
    EXPECT_EQ(a->getNames("b"), (std::vector<std::string>{"b1", "b10"}));
    EXPECT_EQ(a->getNames(), (std::vector<std::string>{"a1", "b1", "b10", "B2"}));
    EXPECT_EQ(named({"b", "A", "c"})->getNames(), (std::vector<std::string>{"A", "b", "c"}));
    // Names passed in stay in front and are not sorted in: "kept" would otherwise come after
    // "b10".
    EXPECT_EQ(a->getNames("b", {"kept"}), (std::vector<std::string>{"kept", "b1", "b10"}));

    // The list follows changes of the regions.
    a->addRegion("b0", Rectangle(1, 2, 3, 4), Rectangle(0, 0, 5, 6), true);
    a->removeRegion("b1");
    a->removeRegion("unknown");
    EXPECT_EQ(a->getNames("b"), (std::vector<std::string>{"b0", "b10"}));
    const auto textures = a->getTextures("b", {a->getTexture("a1")});
    ASSERT_EQ(textures.size(), 3u);
    EXPECT_EQ(textures[0]->name(), "a1");
    EXPECT_EQ(textures[1]->name(), "b0");
    EXPECT_TRUE(dynamic_cast<SubTexture*>(textures[1].get())->rotated());
    EXPECT_EQ(textures[2]->name(), "b10");
    // The whole text must be "true" in any letter case; unlike with numbers, a trailing blank is
    // not forgiven.
    EXPECT_TRUE(TextureAtlas::parseBool("tRuE"));
    EXPECT_FALSE(TextureAtlas::parseBool("true "));
}

// The rows a texture must hold for the regions of atlas XML: down to the lowest region's
// lower edge, rounded up.
TEST(TextureAtlasRows, ReachTheLowestRegionsLowerEdge) {
    constexpr int32_t kAll = std::numeric_limits<int32_t>::max();
    // In the second case the edges are 10, 32.5 and 24; the largest counts, not the last, and
    // rounds up to 33. A rotated region still uses its height as written, 8 + 8 = 16, and its
    // width plays no part. Elements with another tag are ignored. An absent height or an edge too
    // large for the integer gives the maximum, since no smaller bound is known.
    const std::pair<const char*, int32_t> cases[] = {
        {"<TextureAtlas/>", 0},
        {"<TextureAtlas><SubTexture y='0' height='10'/><SubTexture y='30' height='2.5'/>"
         "<SubTexture y='4' height='20'/></TextureAtlas>",
         33},
        {"<TextureAtlas><SubTexture y='8' height='8' rotated='true' width='40'/></TextureAtlas>",
         16},
        {"<TextureAtlas><Other y='90' height='9'/><SubTexture y='1' height='1'/></TextureAtlas>",
         2},
        {"<TextureAtlas><SubTexture y='1' height='1'/><SubTexture y='2'/></TextureAtlas>", kAll},
        {"<TextureAtlas><SubTexture y='1e300' height='1'/></TextureAtlas>", kAll},
    };
    for (const auto& [xml, rows] : cases) {
        SCOPED_TRACE(xml);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml));
        EXPECT_EQ(TextureAtlas::rowsDrawn(document), rows) << "the document";
        EXPECT_EQ(TextureAtlas::rowsDrawn(document.document_element()), rows) << "its root";
    }
}

// Mutated, huge and deeply nested atlas XML: either the XML is refused by the parser or the atlas
// reads it, and every region it holds can be handed out.
TEST_F(TextureAtlasTest, MutatedHugeAndDeepXmlIsReadSafely) {
    const std::string seed = R"(<TextureAtlas imagePath="a.png">
        <SubTexture name="btn_up" x="0" y="0" width="32" height="16"/>
        <SubTexture name="btn_down" x="32" y="0" width="32" height="16" rotated="true"/>
        <SubTexture name="icon" x="0" y="16" width="14" height="14" frameX="-1" frameY="-1"
                    frameWidth="16" frameHeight="16"/>
    </TextureAtlas>)";
    // Shared by the atlases below, none of which is disposed here, because disposing an atlas
    // disposes its texture too.
    auto base = Texture::empty(64, 64);
    // The fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    std::mt19937 random(1304);
    int read = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = seed;
        for (int n = 1 + int(random() % 6); n > 0; --n) {
            // The modulus cannot be zero: six edits remove at most 48 characters from a much
            // longer seed text.
            const size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text[at] = char(random());
                    break;
                case 1:
                    text.erase(at, 1 + random() % 8);
                    break;
                default:
                    text.insert(at, std::string(1 + random() % 4, "<>\"=/ -9e."[random() % 10]));
            }
        }
        pugi::xml_document document;
        // A random byte may be NUL, so the length is passed explicitly instead of relying on a
        // terminator.
        if (!document.load_buffer(text.data(), text.size())) continue;
        ++read;
        auto a = make<TextureAtlas>(base, document);
        EXPECT_GE(TextureAtlas::rowsDrawn(document), 0);
        for (const std::string& name : a->getNames()) {
            Ref<Texture> t = a->getTexture(name);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->name(), name);
        }
        EXPECT_EQ(a->getTextures().size(), a->getNames().size());
    }
    // Without this the loop could pass by having nearly all texts refused by the parser.
    EXPECT_GT(read, 100);

    std::string huge = "<TextureAtlas>";
    for (int i = 0; i < 20000; ++i) {
        huge += "<SubTexture name=\"r" + std::to_string(i) + "\" x=\"" + std::to_string(i % 64) +
                "\" y=\"1\" width=\"1\" height=\"1\"/>";
    }
    huge += "</TextureAtlas>";
    pugi::xml_document hugeDocument;
    ASSERT_TRUE(hugeDocument.load_string(huge.c_str()));
    auto big = make<TextureAtlas>(base, hugeDocument.document_element());
    // The prefix matches "r1999" itself and "r19990" to "r19999", which makes 11.
    EXPECT_EQ(big->getNames("r1999").size(), 11u);
    EXPECT_EQ(big->getNames().size(), 20000u);

    std::string deep = "<TextureAtlas>";
    // The opening tags come first and the closing ones after, so the elements nest 20000 deep.
    // Just the outermost is a child of the root, hence one name.
    for (int i = 0; i < 20000; ++i) deep += "<SubTexture name=\"d\">";
    for (int i = 0; i < 20000; ++i) deep += "</SubTexture>";
    deep += "</TextureAtlas>";
    pugi::xml_document deepDocument;
    ASSERT_TRUE(deepDocument.load_string(deep.c_str()));
    EXPECT_EQ(make<TextureAtlas>(base, deepDocument.document_element())->getNames().size(), 1u);
}
