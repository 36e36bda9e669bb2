/*
 * Exercises quads as plain objects and images with textures behind them. The quad cases build
 * their objects on the stack and check size validation, tint and bounds without any engine; the
 * image cases create textures, so they run on EngineFixture. Error cases go through one helper
 * that turns an exception into a string, and the last case swaps in a counting texture to see how
 * often an image asks for its vertices to be adjusted.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/textures/SubTexture.h"
#include "engine/textures/Texture.h"
#include "support/GeomExpect.h"

using namespace engine_test;
using engine::display::Image;
using engine::display::Quad;
using engine::textures::Texture;
using engine::utils::VertexData;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// Returns the error's name and message joined, so one comparison checks both the type and the
// text. A call that throws nothing gives "none"; an exception that isn't a platform::Error passes
// through and fails the test.
template <class F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const platform::Error& e) {
        return std::string(e.name()) + ": " + e.message();
    }
    return "none";
}

}  // namespace

TEST(QuadTest, RefusesAnEmptySizeAndAcceptsNegativeOnes) {
    EXPECT_EQ(errorOf([] { Quad(0, 10); }),
              "ArgumentError: Invalid size: width and height must not be zero");
    EXPECT_EQ(errorOf([] { Quad(10, 0); }),
              "ArgumentError: Invalid size: width and height must not be zero");
    // A width of -10 puts the corners between x = -10 and x = 0, and the bounds come back
    // normalised: left edge at -10, width positive.
    Quad left(-10, 10);
    EXPECT_EQ(left.getBounds(nullptr), Rectangle(-10, 0, 10, 10));
    EXPECT_EQ(left.getBounds(&left), Rectangle(-10, 0, 10, 10));
    // Scaling the height of 10 by -2 flips it upwards, so it covers y from -20 to 0.
    left.setScaleY(-2);
    EXPECT_EQ(left.getBounds(nullptr), Rectangle(-10, -20, 10, 20));
}

TEST(QuadTest, TintFollowsColoursAndAlpha) {
    Quad quad(100, 50);
    EXPECT_FALSE(quad.tinted());
    quad.setColor(0xFF0000);
    EXPECT_TRUE(quad.tinted());
    EXPECT_EQ(quad.color(), 0xFF0000u);
    quad.setColor(0xFFFFFF);
    EXPECT_FALSE(quad.tinted());

    quad.setAlpha(0.5);
    EXPECT_TRUE(quad.tinted());
    quad.setAlpha(1);
    EXPECT_FALSE(quad.tinted());
    // Alpha is clamped to 1, so an excessive value leaves the quad untinted.
    quad.setAlpha(1.5);
    EXPECT_EQ(quad.alpha(), 1.0);
    EXPECT_FALSE(quad.tinted());

    // Vertex 2 is written after vertex 1 and is opaque; that write must not clear the tint vertex
    // 1 still causes. The tint goes only once vertex 1 is opaque again.
    quad.setVertexAlpha(1, 0.5);
    quad.setVertexAlpha(2, 1.0);
    EXPECT_TRUE(quad.tinted());
    EXPECT_EQ(quad.getVertexAlpha(1), 0.5);
    quad.setVertexAlpha(1, 1.0);
    EXPECT_FALSE(quad.tinted());
    quad.setVertexColor(3, 0x00FF00);
    EXPECT_TRUE(quad.tinted());
    EXPECT_EQ(quad.getVertexColor(3), 0x00FF00u);
    EXPECT_TRUE(Quad(2, 2, 0x123456).tinted());
}

TEST(QuadTest, BoundsInItsOwnItsParentsAndAnySpace) {
    Quad quad(100, 50);
    quad.setScaleX(2);
    quad.setRotation(0.5);
    // In the quad's own space its scale and rotation play no part.
    EXPECT_EQ(quad.getBounds(&quad), Rectangle(0, 0, 100, 50));

    // Mirrored about its origin at x = 100, the 50 wide quad extends left and covers 50 to 100.
    Quad mirrored(50, 20);
    mirrored.setX(100);
    mirrored.setScaleX(-1);
    const Rectangle flipped = mirrored.getBounds(nullptr);
    EXPECT_EQ(flipped.x, 50);
    EXPECT_EQ(flipped.width, 50);

    // With a skew the general path gives the box around the four transformed corners.
    Quad skewed(10, 10);
    skewed.setSkewX(0.5);
    const platform::geom::Matrix m = skewed.getTransformationMatrix(nullptr);
    // Vertex 0 is left at the origin; with the other three set, the expected box is worked out
    // from the corners independently of the quad's own bounds code. Rounding may differ between
    // the two, hence the near comparison.
    VertexData corners(4);
    corners.setPosition(1, 10, 0);
    corners.setPosition(2, 0, 10);
    corners.setPosition(3, 10, 10);
    Rectangle result;
    skewed.getBounds(nullptr, &result);
    testing_support::expectNear(result, corners.getBounds(&m));
}

using ImageTest = EngineFixture;

TEST_F(ImageTest, GuardsItsTextureAndSmoothing) {
    EXPECT_EQ(errorOf([] { Image(nullptr); }), "ArgumentError: Texture cannot be null");
    auto texture = Texture::fromColor(8, 4, 0xFFFFFFFF, false, 1);
    auto image = make<Image>(texture);
    EXPECT_EQ(image->width(), 8);
    EXPECT_EQ(image->smoothing(), "bilinear");
    EXPECT_FALSE(image->tinted());
    // The refused call must leave the previous texture in place, which the next check confirms.
    EXPECT_EQ(errorOf([&] { image->setTexture(nullptr); }),
              "ArgumentError: Texture cannot be null");
    EXPECT_EQ(image->texture(), texture.get());
    EXPECT_EQ(errorOf([&] { image->setSmoothing("linear"); }),
              "ArgumentError: Invalid smoothing mode: linear");
    for (const char* valid : {"none", "bilinear", "trilinear"}) {
        image->setSmoothing(valid);
        EXPECT_EQ(image->smoothing(), valid);
    }
}

// Changing the texture alone keeps the 8 x 4 geometry; the new 2 x 6 size is taken over only by
// readjustSize.
TEST_F(ImageTest, KeepsItsSizeUntilReadjusted) {
    auto image = make<Image>(Texture::fromColor(8, 4, 0xFFFFFFFF, false, 1));
    image->setTexture(Texture::fromColor(2, 6, 0xFFFFFFFF, false, 1));
    EXPECT_EQ(image->width(), 8);
    image->readjustSize();
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 6);
}

TEST_F(ImageTest, CopiesTextureAdjustedVerticesAndAdjustsOnlyAfterAChange) {
    // Counts the adjustments its images ask for.
    struct CountingTexture : engine::textures::SubTexture {
        using SubTexture::SubTexture;
        // Counts, then forwards to the real adjustment, so the coordinates checked below are still
        // mapped into the atlas.
        void adjustVertexData(VertexData& data, int vertexID, int count) override {
            ++adjustments;
            SubTexture::adjustVertexData(data, vertexID, count);
        }
        int adjustments = 0;
    };
    auto atlas = Texture::empty(100, 100, true, false, false, 1);
    // The region covers the right half and top quarter of the 100 x 100 atlas: u runs from 0.5 to
    // 1, v from 0 to 0.25. The image itself keeps reporting coordinates relative to the region, so
    // its vertex 1 reads (1, 0).
    auto region = make<CountingTexture>(atlas, Rectangle(50, 0, 50, 25));
    auto image = make<Image>(region);
    EXPECT_EQ(image->getTexCoords(1), Point(1, 0));

    VertexData target(4);
    image->copyVertexDataTo(target);
    // The second copy has to reuse the adjusted vertices, leaving the count at 1.
    image->copyVertexDataTo(target);
    EXPECT_EQ(region->adjustments, 1);
    Point tex;
    target.getTexCoords(1, tex);
    EXPECT_EQ(tex, Point(1, 0));
    // Vertex 1 is (1, 0) before and after the mapping, so vertex 2 is the one that proves it: (0,
    // 1) becomes (0.5, 0.25).
    target.getTexCoords(2, tex);
    EXPECT_EQ(tex, Point(0.5, 0.25));

    // Changing a coordinate makes the adjusted vertices stale, so the next copy adjusts once more:
    // u = 0.5 + 0.5 * 0.5 = 0.75. The matrix affects positions only, moving corner 3 from (50, 25)
    // to (60, 45).
    image->setTexCoordsTo(1, 0.5, 0);
    const platform::geom::Matrix shift(1, 0, 0, 1, 10, 20);
    image->copyVertexDataTransformedTo(target, 0, &shift);
    EXPECT_EQ(region->adjustments, 2);
    target.getTexCoords(1, tex);
    EXPECT_EQ(tex, Point(0.75, 0));
    Point pos;
    target.getPosition(3, pos);
    EXPECT_EQ(pos, Point(60, 45));
}
