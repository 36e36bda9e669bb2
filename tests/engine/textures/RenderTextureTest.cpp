#include "engine/textures/RenderTexture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/EngineFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/errors/MissingContextError.h"
#include "engine/textures/ConcreteTexture.h"
#include "platform/FunctionObject.h"
#include "platform/gpu/textures/TextureBase.h"

using namespace engine_test;
using engine::display::Image;
using engine::display::Quad;
using engine::textures::RenderTexture;
using platform::geom::Matrix;

namespace {

constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, NONE = 0xFF000000;

class RenderTextureTest : public EngineFixture {
protected:
    static Ref<Quad> quad(double x, double y, uint32_t colour) {
        auto q = make<Quad>(4, 4, colour);
        q->setX(x);
        q->setY(y);
        return q;
    }
    // The render texture drawn onto the black back buffer at (0, 0).
    void show(RenderTexture& texture) {
        auto image = make<Image>(&texture);
        renderFrame(*image);
    }
};

}  // namespace

TEST_F(RenderTextureTest, PadsToPowersOfTwoOnlyWithoutTexturesOfAnySize) {
    struct Case {
        const char* profile;
        int width, height;
        double scale;
        bool supported;
        double rootWidth, rootHeight;  // points
    };
    const Case cases[] = {
        {"baseline", 100, 50, 1, true, 100, 50},
        {"baselineConstrained", 100, 50, 1, false, 128, 64},
        {"baselineConstrained", 100, 50, 2, false, 128, 64},
        {"baselineConstrained", 100, 50, 0, false, 128, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " at " + std::to_string(c.scale));
        startEngine(c.profile);
        // The answer outlives the context it was found on; each profile asks afresh here.
        engineObject->contextData()->erase(RenderTexture::CONTEXT_POT_SUPPORT_KEY);
        auto texture = make<RenderTexture>(c.width, c.height, true, c.scale);
        EXPECT_EQ(texture->supportsNonPotDimensions(), c.supported);
        EXPECT_EQ(platform::toBoolean(
                      (*engineObject->contextData())[RenderTexture::CONTEXT_POT_SUPPORT_KEY]),
                  c.supported);
        EXPECT_EQ(texture->width(), c.width);
        EXPECT_EQ(texture->height(), c.height);
        EXPECT_DOUBLE_EQ(texture->root()->width(), c.rootWidth);
        EXPECT_DOUBLE_EQ(texture->root()->height(), c.rootHeight);
        EXPECT_TRUE(texture->isPersistent());
        EXPECT_TRUE(texture->premultipliedAlpha());
        texture->dispose();
    }
    // A stored answer is used as it is.
    (*engineObject->contextData())[RenderTexture::CONTEXT_POT_SUPPORT_KEY] = true;
    EXPECT_TRUE(make<RenderTexture>(4, 4)->supportsNonPotDimensions());
    EXPECT_FALSE(make<RenderTexture>(4, 4, false)->isPersistent());
}

TEST_F(RenderTextureTest, PersistentTexturesKeepEveryDrawingOthersOnlyTheLast) {
    for (const bool persistent : {true, false}) {
        SCOPED_TRACE(persistent ? "persistent" : "not persistent");
        auto texture = make<RenderTexture>(16, 8, persistent);
        texture->draw(quad(0, 0, 0xFF0000));
        texture->draw(quad(8, 0, 0x00FF00));
        show(*texture);
        EXPECT_EQ(pixel(1, 1), persistent ? RED : NONE);
        EXPECT_EQ(pixel(9, 1), GREEN);
        EXPECT_EQ(pixel(1, 6), NONE);
        EXPECT_EQ(pixel(20, 1), NONE);
        texture->dispose();
    }
}

TEST_F(RenderTextureTest, ABundleDrawsEveryObjectOnceAndMatricesReplaceTheObjectsPlacement) {
    auto texture = make<RenderTexture>(16, 8, false);
    auto red = quad(0, 0, 0xFF0000), green = quad(4, 0, 0x00FF00), blue = quad(8, 0, 0x0000FF);
    int calls = 0;
    texture->drawBundled([&] {
        ++calls;
        texture->draw(red);
        texture->draw(green);
        Matrix m;
        m.translate(12, 4);
        texture->draw(blue, &m);
    });
    EXPECT_EQ(calls, 1);
    show(*texture);
    EXPECT_EQ(pixel(1, 1), RED);
    EXPECT_EQ(pixel(5, 1), GREEN);
    EXPECT_EQ(pixel(9, 1), NONE);
    EXPECT_EQ(pixel(13, 5), BLUE);

    // A block that declares parameters gets null, null and 1.
    platform::Value received[3];
    texture->drawBundled(
        platform::Function([&](platform::Value a, platform::Value b, platform::Value c) {
            received[0] = a;
            received[1] = b;
            received[2] = c;
        }));
    EXPECT_TRUE(received[0].isNull());
    EXPECT_TRUE(received[1].isNull());
    EXPECT_EQ(received[2], platform::Value(1.0));
    texture->draw(nullptr);
}

TEST_F(RenderTextureTest, ABundleInsideABundleIsADrawingOfItsOwn) {
    // Not persistent: each drawing starts empty. The inner bundle does not join the outer one,
    // and the outer block's later draw opens a drawing of its own.
    auto texture = make<RenderTexture>(16, 8, false);
    texture->drawBundled([&] {
        texture->draw(quad(0, 0, 0xFF0000));
        texture->drawBundled([&] { texture->draw(quad(4, 0, 0x00FF00)); });
        texture->draw(quad(8, 0, 0x0000FF));
    });
    show(*texture);
    EXPECT_EQ(pixel(1, 1), NONE);
    EXPECT_EQ(pixel(5, 1), NONE);
    EXPECT_EQ(pixel(9, 1), BLUE);
}

TEST_F(RenderTextureTest, AClearCountsAsContentsOfAPersistentTexture) {
    // Before the first drawing: the fill stays under the first object.
    auto texture = make<RenderTexture>(16, 8);
    texture->clear(0xFF0000, 1.0);
    texture->draw(quad(8, 0, 0x00FF00));
    show(*texture);
    EXPECT_EQ(pixel(1, 6), RED);
    EXPECT_EQ(pixel(9, 1), GREEN);

    // After drawings: the fill replaces them and stays under the next one.
    texture->clear(0x0000FF, 1.0);
    texture->draw(quad(0, 0, 0x00FF00));
    show(*texture);
    EXPECT_EQ(pixel(1, 1), GREEN);
    EXPECT_EQ(pixel(9, 1), BLUE);
    EXPECT_EQ(pixel(1, 6), BLUE);

    // A texture that keeps nothing keeps no fill either.
    auto fleeting = make<RenderTexture>(16, 8, false);
    fleeting->clear(0xFF0000, 1.0);
    fleeting->draw(quad(8, 0, 0x00FF00));
    show(*fleeting);
    EXPECT_EQ(pixel(1, 6), NONE);
}

TEST_F(RenderTextureTest, AThrowingBlockLeavesTargetAndClipRestored) {
    auto texture = make<RenderTexture>(16, 8);
    texture->draw(quad(0, 0, 0xFF0000));
    EXPECT_THROW(texture->drawBundled([&] {
        texture->draw(quad(8, 0, 0x00FF00));
        throw std::runtime_error("block failed");
    }),
                 std::runtime_error);
    // Drawing goes to the back buffer again, unclipped.
    engine::core::RenderSupport::clear(0x0000FF, 1.0);
    EXPECT_EQ(pixel(31, 15), BLUE);
    // What was batched before the error was drawn; the next draw opens a bundle of its own.
    texture->draw(quad(4, 4, 0x0000FF));
    show(*texture);
    EXPECT_EQ(pixel(1, 1), RED);
    EXPECT_EQ(pixel(9, 1), GREEN);
    EXPECT_EQ(pixel(5, 5), BLUE);
    // A second texture drawn after the failure is clipped to itself only.
    auto other = make<RenderTexture>(32, 16, false);
    auto wide = make<Quad>(32, 16, 0xFFFFFF);
    other->draw(wide);
    show(*other);
    EXPECT_EQ(pixel(31, 15), 0xFFFFFFFFu);
}

TEST_F(RenderTextureTest, NeedsAContextToDraw) {
    auto texture = make<RenderTexture>(16, 8);
    texture->draw(quad(0, 0, 0xFF0000));
    auto* shown = texture->base();
    stopEngine();
    EXPECT_THROW(texture->draw(quad(0, 0, 0xFF0000)), engine::errors::MissingContextError);
    EXPECT_THROW(texture->clear(), engine::errors::MissingContextError);
    EXPECT_THROW(texture->drawBundled([] {}), engine::errors::MissingContextError);
    EXPECT_EQ(texture->base(), shown);
    EXPECT_THROW(make<RenderTexture>(4, 4), platform::NullReferenceError);
}
