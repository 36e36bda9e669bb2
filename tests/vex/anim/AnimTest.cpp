/*
 * Checks the library that inflates a packed JSON description and builds images, sprites, buttons
 * and movie clips from its symbols. Most tests pack the shared description, make a library over
 * the fixture's texture table, and compare the built objects with the records they came from.
 * Movie clips are stepped by running native frames, with no direct calls to advance them. The
 * later tests turn to failure: broken bytes, missing symbols, self-containing sprites and randomly
 * damaged descriptions must end in a platform error. The last test plays a description read from a
 * file instead of one packed here.
 */
#include "vex/anim/Anim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/utils/AssetManager.h"
#include "platform/Error.h"
#include "toolkit/display/Scale9Image.h"
#include "toolkit/textures/Scale9Textures.h"
#include "vex/VexFixture.h"
#include "vex/anim/display/AnimMovieClip.h"
#include "vex/display/Button.h"

using namespace vex_test;
using engine::display::Image;
using engine::display::Sprite;
using engine::text::TextField;
using toolkit::display::Scale9Image;
using vex::anim::Anim;
using vex::anim::AnimUpdateManager;
using vex::anim::display::AnimMovieClip;

namespace {

// Records give skews in degrees while display objects hold radians, so 90 is expected as kPi / 2
// and -45 as -kPi / 4.
constexpr double kPi = 3.141592653589793;

class AnimTest : public VexFixture {
protected:
    void SetUp() override {
        VexFixture::SetUp();
        // The 200 x 200 size matters to later expectations: the button skin is 200 wide, and a
        // quarter of the width gives the nine-slice grid its 50.
        assets.textures["pic"] = engine::textures::Texture::fromColor(200, 200, 0xFF336699);
    }
    // Every kind once, each with all nineteen positions.
    static Json description() {
        // The positions run: name, kind, x, y, two scales, two skews, alpha, instance name, width,
        // height, font, colour, font size, vertical alignment, italic, bold, text. Each kind reads
        // only those that concern it, which the first test relies on.
        auto full = [](std::string name, std::string kind, Json instance) {
            return Json::array({name, kind, 5, 6, 2, 3, 90, -45, 0.5, instance, 60, 70, "Arial",
                                16711680, 20, "bottom", 0, 1, "Hi"});
        };
        // Several entries are odd on purpose: "self" contains itself, "none" has no instance
        // count, and "blink" has no "loop" key. Changing them would empty the tests that depend on
        // them.
        return {
            {"img", {{"pic", Json::array({10, 20})}}},
            {"spr",
             {{"all", Json::array({full("pic", "img", "hero"), full("pic", "s9", nullptr),
                                   full("ignored", "text", 7), full("empty", "spr", nullptr),
                                   full("press", "btn", nullptr), full("blink", "mc", nullptr)})},
              {"empty", Json::array()},
              {"self", Json::array({record("self", "spr")})}}},
            {"btn", {{"press", Json::array({record("pic", "img")})}}},
            {"mc",
             {{"blink",
               {{"objCount", {{"pic", Json::array({"img", 2})}, {"none", Json::array({"img"})}}},
                {"frames",
                 Json::array({Json::array({record("pic", "img", 1), record("pic", "img", 2)}),
                              Json::array({record("pic", "img", 3)})})},
                {"labels", Json::array()}}}}}};
    }
};

}  // namespace

TEST_F(AnimTest, ASpriteBuildsEachKindOfChildWithItsRecord) {
    auto anim = library(description());
    auto sprite = anim->createSprite("all");
    // Children keep the order of the records, so the indexes below follow the list in "all":
    // image, nine-slice, text, sprite, button, clip.
    ASSERT_EQ(sprite->numChildren(), 6);

    auto* image = dynamic_cast<Image*>(sprite->getChildAt(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->texture(), assets.getTexture("pic").get());
    EXPECT_EQ(image->pivotX(), 10);
    EXPECT_EQ(image->pivotY(), 20);
    EXPECT_EQ(image->x(), 5);
    EXPECT_EQ(image->y(), 6);
    EXPECT_EQ(image->scaleX(), 2);  // an image takes its scale and ignores the size
    EXPECT_EQ(image->scaleY(), 3);
    EXPECT_DOUBLE_EQ(image->skewX(), kPi / 2);
    EXPECT_DOUBLE_EQ(image->skewY(), -kPi / 4);
    EXPECT_EQ(image->alpha(), 0.5);
    EXPECT_EQ(image->name(), "hero");

    auto* nine = dynamic_cast<Scale9Image*>(sprite->getChildAt(1));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->scaleX(), 1);  // a nine-slice image takes its size and keeps scale 1
    EXPECT_EQ(nine->scaleY(), 1);
    EXPECT_EQ(nine->width(), 60);
    EXPECT_EQ(nine->height(), 70);
    EXPECT_EQ(nine->name(), "");  // null: no name

    auto* text = dynamic_cast<TextField*>(sprite->getChildAt(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fontName(), "Arial");
    // The record's 16711680 is 0xFF0000 in decimal.
    EXPECT_EQ(text->color(), 0xFF0000u);
    EXPECT_EQ(text->fontSize(), 20);
    EXPECT_EQ(text->vAlign(), "bottom");
    EXPECT_FALSE(text->italic());
    EXPECT_TRUE(text->bold());
    EXPECT_EQ(text->text(), "Hi");
    EXPECT_EQ(text->hAlign(), "center");  // not in the record: the field's own default
    // The instance name was the number 7, which becomes a string. The symbol name "ignored" is in
    // no table, so a text is built without looking one up.
    EXPECT_EQ(text->name(), "7");
    EXPECT_EQ(text->scaleX(), 2);

    EXPECT_NE(dynamic_cast<Sprite*>(sprite->getChildAt(3)), nullptr);
    auto* button = dynamic_cast<vex::display::Button*>(sprite->getChildAt(4));
    ASSERT_NE(button, nullptr);
    // Neither the record's width of 60 nor its scale of 2 reaches the skin, which keeps the
    // texture's 200.
    EXPECT_EQ(button->skin()->width(), 200);
    EXPECT_FALSE(button->text());
    auto* clip = dynamic_cast<AnimMovieClip*>(sprite->getChildAt(5));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isPlay());
    sprite->dispose();
}

TEST_F(AnimTest, ANineSliceGridIsAQuarterOfTheWidthInAtTheAssetScale) {
    for (double scale : {1.0, 2.0}) {
        assets.scale = scale;
        auto anim = library(description());
        auto image = anim->createS9Image("pic");
        // With the 200-wide texture, 200 / 4 gives 50 at scale 1 and 50 * 2 = 100 at scale 2; the
        // centre stays 1 x 1 at both.
        EXPECT_EQ(image->textures()->scale9Grid(),
                  platform::geom::Rectangle(50 * scale, 50 * scale, 1, 1))
            << "scale " << scale;
        EXPECT_EQ(image->textureScale(), scale);
    }
}

TEST_F(AnimTest, AMovieClipMakesItsPoolsUpFrontAndEachCallIsIndependent) {
    auto anim = library(description());
    auto first = anim->createMovieClip("blink");
    // Two images of "pic", none of a symbol without a count; nothing shown yet.
    ASSERT_EQ(first->displayObjects().size(), 2u);
    // This refers to the first clip's own pool, which is compared further down with the second
    // clip's to show that the two share no image.
    const auto& pool = first->displayObjects()[0].second;
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_NE(pool[0], pool[1]);
    EXPECT_TRUE(first->displayObjects()[1].second.empty());
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_FALSE(first->loop());  // no "loop": stops after its last frame

    // A new clip's first step shows frame 0. The first clip is therefore one step ahead: after two
    // frames it is at 1 and the second at 0, and the third frame stops the first while the second
    // still plays. Neither is on the stage, so stepping does not need a parent.
    frame();
    auto second = anim->createMovieClip("blink");
    EXPECT_NE(second->displayObjects()[0].second[0], pool[0]);
    frame();
    EXPECT_EQ(first->currentFrame(), 1);
    EXPECT_EQ(second->currentFrame(), 0);
    frame();
    EXPECT_FALSE(first->isPlay());
    EXPECT_TRUE(second->isPlay());
    EXPECT_EQ(first->getChildAt(0)->x(), 3);
}

TEST_F(AnimTest, TheCallersBytesAreNotInflatedInPlace) {
    auto bytes = pack(description().dump());
    // A copy is taken because a reference would change along with the bytes. The second library
    // also needs them still compressed, since plain JSON is refused as input.
    const std::vector<uint8_t> before = bytes->vector();
    auto first = make<Anim>(bytes.get(), &assets);
    EXPECT_EQ(bytes->vector(), before);
    auto second = make<Anim>(bytes.get(), &assets);
    EXPECT_EQ(second->animData(), first->animData());
    EXPECT_EQ(first->animData(), description());
}

TEST_F(AnimTest, TheAssetManagerThatLoadedTheDescriptionServesItsTextures) {
    auto manager = make<engine::utils::AssetManager>(2);
    auto texture = engine::textures::Texture::fromColor(40, 40, 0xFF336699);
    manager->addTexture("pic", texture.get());
    auto anim = make<Anim>(pack(description().dump()).get(), manager.get());
    manager = nullptr;  // the library keeps the manager it was made with
    auto image = anim->createImage("pic");
    EXPECT_EQ(image->texture(), texture.get());
    EXPECT_EQ(anim->assets()->scaleFactor(), 2);
    // The cast gives the null a manager's pointer type; the constructor must refuse it with an
    // argument error.
    EXPECT_THROW(make<Anim>(pack("{}").get(), static_cast<engine::utils::AssetManager*>(nullptr)),
                 platform::ArgumentError);
}

TEST_F(AnimTest, BadDescriptionsAndSymbolsFailWithAnError) {
    // Two stages can fail in the constructor: text that was never compressed fails on inflating,
    // and properly compressed but cut-off JSON fails on parsing.
    auto notZlib = make<platform::utils::ByteArray>();
    notZlib->writeUTFBytes("{\"img\":{}}");
    EXPECT_THROW(make<Anim>(notZlib.get(), &assets), platform::IOError);
    EXPECT_THROW(make<Anim>(pack("{\"img\":").get(), &assets), platform::Error);

    auto anim = library(description());
    struct Case {
        const char* what;
        std::function<void()> build;
    };
    // The lambdas only store the calls; each runs inside the loop's EXPECT_THROW, so one case that
    // does not throw does not keep the others from running.
    const Case cases[] = {
        {"missing symbol", [&] { anim->createSprite("nothing"); }},
        {"missing movie clip", [&] { anim->createMovieClip("nothing"); }},
        {"unknown kind", [&] { anim->create("gif", "pic"); }},
        {"missing texture", [&] { anim->createS9Image("nothing"); }},
        {"sprite holding itself", [&] { anim->createSprite("self"); }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.build(), platform::Error) << c.what;
    }
    // The texture goes after the library was made, so the failure shows that textures are looked
    // up when an image is built. A try block is used because the message is checked too.
    assets.textures.erase("pic");
    try {
        anim->createImage("pic");
        ADD_FAILURE() << "an image without its texture was made";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "Texture cannot be null");
    }
}

TEST_F(AnimTest, MutatedHugeAndDeepDescriptionsFailCleanly) {
    const std::string valid = description().dump();
    // A fixed seed makes each run repeat the same edits, so a failing input can be found again.
    std::mt19937 random(1616);
    // Made of JSON punctuation, digits and the letters of true, false and null, so that many edits
    // stay close to valid JSON and get past the parser.
    const std::string alphabet = "{}[],:\"0123456789.-eE truefalsnl";
    int built = 0;
    // Builds every symbol the bytes yield. Errors are caught per frame, per symbol and per
    // library, so one bad symbol does not hide the rest. Only platform errors are accepted;
    // another exception type would escape and fail the test.
    auto tryAll = [&](const Ref<platform::utils::ByteArray>& bytes) {
        try {
            auto anim = make<Anim>(bytes.get(), &assets);
            // Damaged text may still parse to another type, so the root and each table are checked
            // before their entries are walked.
            if (!anim->animData().is_object()) return;
            for (auto& [kind, table] : anim->animData().items()) {
                if (!table.is_object()) continue;
                for (auto& [name, entry] : table.items()) {
                    try {
                        auto object = anim->create(kind, name);
                        ++built;
                        if (auto* clip = dynamic_cast<AnimMovieClip*>(object.get())) {
                            // Goes one step past both ends: a clip of two frames is asked for -1,
                            // 0, 1 and 2.
                            for (int f = -1; f <= clip->totalFrames(); ++f) {
                                try {
                                    clip->setCurrentFrame(f);
                                } catch (const platform::Error&) {
                                }
                            }
                        }
                        object->dispose();
                    } catch (const platform::Error&) {
                    }
                }
            }
        } catch (const platform::Error&) {
        }
    };
    for (int i = 0; i < 2000; ++i) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text[at] = alphabet[random() % alphabet.size()];
                    break;
                case 1:
                    text.erase(at, 1 + random() % 8);
                    break;
                default:
                    text.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
            }
            // An erase can remove the whole text, and the next edit takes a remainder by its size,
            // which must not be zero.
            if (text.empty()) text.push_back('{');
        }
        auto bytes = pack(text);
        if (i % 10 == 0) {
            // The compressed bytes themselves damaged.
            auto raw = bytes->vector();
            // The mask lies between 1 and 255, never 0, so the chosen byte is sure to change.
            raw[random() % raw.size()] ^= static_cast<uint8_t>(1 + random() % 255);
            bytes = make<platform::utils::ByteArray>(raw);
        }
        tryAll(bytes);
    }
    // Guards against an empty success: if nearly all damaged inputs were refused early, the
    // building code would hardly have been tried.
    EXPECT_GT(built, 500);

    // Deeply nested JSON, a huge instance count and a long chain of nested symbols.
    tryAll(pack(std::string(100000, '[') + std::string(100000, ']')));
    // A count of a million may be built or refused with a platform error; both pass.
    tryAll(pack("{\"spr\":{\"a\":[]},\"mc\":{\"big\":{\"objCount\":{\"a\":[\"spr\",1e6]}}}}"));
    Json chain = {{"spr", Json::object()}};
    // Each symbol holds the next, down to the empty "s200". Starting at "s0" nests 201 sprites and
    // must be refused, while "s150" nests 51 and must still work, so a depth limit has to lie
    // between them.
    for (int i = 0; i < 200; ++i) {
        chain["spr"]["s" + std::to_string(i)] =
            Json::array({record("s" + std::to_string(i + 1), "spr")});
    }
    chain["spr"]["s200"] = Json::array();
    auto anim = library(chain);
    EXPECT_THROW(anim->createSprite("s0"), platform::Error);
    EXPECT_EQ(anim->createSprite("s150")->numChildren(), 1);
}

TEST_F(AnimTest, ADescriptionPackedByThePackerPlays) {
    std::ifstream in(VEX_FIXTURE_BLINK, std::ios::binary);
    ASSERT_TRUE(in) << VEX_FIXTURE_BLINK;
    auto bytes = make<platform::utils::ByteArray>(
        std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    // The file's symbols use a texture of this name, which has to be in the table before the
    // sprite and clip are built.
    assets.textures["dot"] = engine::textures::Texture::fromColor(4, 4, 0xFFFFFFFF);
    auto anim = make<Anim>(bytes.get(), &assets);

    auto pair = anim->createSprite("pair");
    ASSERT_EQ(pair->numChildren(), 2);
    EXPECT_EQ(pair->getChildByName("right")->x(), 10);
    EXPECT_EQ(pair->getChildAt(0)->pivotX(), 2);

    auto clip = anim->createMovieClip("blink");
    EXPECT_EQ(clip->labels(), (std::vector<std::string>{"on", "off"}));
    root()->addChild(clip.get());
    std::vector<int> children;
    for (int i = 0; i < 4; ++i) {
        frame();
        children.push_back(clip->numChildren());
    }
    // One count is taken after each native frame. The zero is a frame that shows nothing, and the
    // clip goes on playing after it.
    EXPECT_EQ(children, (std::vector<int>{1, 2, 0, 1}));
    clip->gotoAndStop("off");
    EXPECT_EQ(clip->numChildren(), 0);
    clip->dispose();
}
