/*
 * Checks the vertex buffer, which holds eight doubles per vertex in the order x, y, red, green,
 * blue, alpha, u, v. Raw index 8 * i + k therefore addresses component k of vertex i, and many
 * expectations read the buffer that way. Colour channels run from 0 to 1 and are either straight
 * or already multiplied by alpha. The tests cover resizing, conversion between these two forms,
 * copying, bounds and printing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/utils/VertexData.h"
#include "platform/Error.h"

using engine::utils::VertexData;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {
// Returns a copy, because a span would follow later changes and make a before-and-after comparison
// meaningless.
std::vector<double> raw(const VertexData& data) {
    auto span = data.rawData();
    return {span.begin(), span.end()};
}
}  // namespace

TEST(VertexDataTest, NewVerticesAreOpaqueBlackAtTheOrigin) {
    VertexData data(4);
    ASSERT_EQ(data.rawData().size(), 32u);
    // Component 5 is alpha, the only one that starts at 1.
    for (size_t i = 0; i < 32; ++i) EXPECT_EQ(data.rawData()[i], i % 8 == 5 ? 1.0 : 0.0) << i;
    // Any colour but white counts as a tint, so the initial black does; a buffer without vertices
    // has none.
    EXPECT_TRUE(data.tinted());
    data.setUniformColor(0xFFFFFF);
    EXPECT_FALSE(data.tinted());
    EXPECT_FALSE(VertexData(0).tinted());
}

TEST(VertexDataTest, ResizingKeepsTheFirstVerticesAndAddsOpaqueBlackOnes) {
    VertexData data(2);
    data.setPosition(1, 3, 4);
    data.setNumVertices(3);
    // Two vertices take up 16 doubles, so the added one starts at index 16.
    const std::vector<double> added(data.rawData().begin() + 16, data.rawData().end());
    EXPECT_EQ(added, (std::vector<double>{0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(data.rawData()[8], 3);
    data.setNumVertices(1);
    EXPECT_EQ(data.rawData().size(), 8u);
    EXPECT_EQ(data.numVertices(), 1);
}

TEST(VertexDataTest, ColoursRoundTripThroughBothAlphaForms) {
    VertexData straight(1);
    for (uint32_t c : {0x808080u, 0x010203u, 0xFFFFFFu, 0x000000u, 0xFE7F01u}) {
        straight.setColor(0, c);
        EXPECT_EQ(straight.getColor(0), c);
    }
    // 7 / 255 * 0.3 / 0.3 * 255 lands just below 7 and is truncated.
    VertexData pma(1, true);
    // Alpha is set first so that the colour is multiplied by 0.3 when stored.
    pma.setAlpha(0, 0.3);
    pma.setColor(0, 0x070707);
    EXPECT_EQ(pma.getColor(0), 0x060606u);
}

TEST(VertexDataTest, AlphaIsClampedOnlyWherePremultipliedColoursNeedIt) {
    VertexData pma(1, true);
    pma.setColor(0, 0xFF0000);
    pma.setAlpha(0, 0);
    // An alpha of 0 would wipe out premultiplied channels for good. With 0.001 red is stored as
    // 0.001, and dividing by alpha brings back the full 255.
    EXPECT_EQ(pma.getAlpha(0), 0.001);
    EXPECT_DOUBLE_EQ(pma.rawData()[2], 0.001);
    EXPECT_EQ(pma.getColor(0), 0xFF0000u);

    VertexData straight(1);
    straight.setAlpha(0, 0);
    EXPECT_EQ(straight.getAlpha(0), 0);
    straight.setAlpha(0, 1.5);
    // Straight colours do not depend on alpha, so setAlpha stores values outside 0 to 1 unchanged.
    EXPECT_EQ(straight.getAlpha(0), 1.5);

    // Unlike setAlpha on straight data, setColorAndAlpha limits alpha to 1 in both forms.
    for (bool form : {false, true}) {
        VertexData data(1, form);
        data.setColorAndAlpha(0, 0xFFFFFF, 2);
        EXPECT_EQ(data.getAlpha(0), 1);
    }
}

TEST(VertexDataTest, SwitchingTheAlphaFormConvertsTheChannels) {
    VertexData data(2);
    data.setColor(0, 0xFFFFFF);
    data.setAlpha(0, 0.5);
    data.setColor(1, 0xFFFFFF);
    // Straight data can hold a true alpha of 0. Premultiplying then turns the white of this vertex
    // into 0, and converting back cannot restore it.
    data.setAlpha(1, 0);
    data.setPremultipliedAlpha(true);
    EXPECT_EQ(data.rawData()[2], 0.5);
    EXPECT_EQ(data.rawData()[10], 0.0);
    data.setPremultipliedAlpha(false);
    EXPECT_EQ(data.rawData()[2], 1.0);
    EXPECT_EQ(data.rawData()[10], 0.0);  // divisor 0: left alone

    // Passing false changes the flag alone: red stays 1.0 where a conversion would have halved it.
    data.setPremultipliedAlpha(true, false);
    EXPECT_TRUE(data.premultipliedAlpha());
    EXPECT_EQ(data.rawData()[2], 1.0);
}

TEST(VertexDataTest, ScaleAlphaScalesTheRunItIsGiven) {
    VertexData data(4);
    data.setUniformColor(0xFFFFFF);
    // A count of -1 means up to the last vertex, here vertices 2 and 3.
    data.scaleAlpha(2, 0.5, -1);
    EXPECT_EQ(data.getAlpha(1), 1.0);
    EXPECT_EQ(data.getAlpha(2), 0.5);
    EXPECT_EQ(data.getAlpha(3), 0.5);

    VertexData pma(1, true);
    pma.setAlpha(0, 0);  // stored as 0.001; a factor of 1 must not touch it
    const auto before = raw(pma);
    pma.scaleAlpha(0, 1.0);
    EXPECT_EQ(raw(pma), before);
    pma.setAlpha(0, 1);
    pma.setUniformColor(0xFFFFFF);
    pma.scaleAlpha(0, 0.5);
    // In premultiplied form the stored colour must shrink along with alpha, so red drops from 1 to
    // 0.5.
    EXPECT_DOUBLE_EQ(pma.rawData()[2], 0.5);
}

TEST(VertexDataTest, CopiesTransformPositionsOnly) {
    VertexData source(2);
    source.setPosition(0, 1, 2);
    source.setPosition(1, 3, 4);
    source.setTexCoords(1, 0.25, 0.75);
    source.setColor(1, 0x336699);
    VertexData target(3);
    // The matrix maps (1, 2) to (2*1 + 10, 3*2 + 20) = (12, 26) and (3, 4) to (16, 32). Texture
    // coordinates and colours arrive unchanged.
    const Matrix m(2, 0, 0, 3, 10, 20);
    source.copyTransformedTo(target, 1, &m);
    Point p;
    target.getPosition(1, p);
    EXPECT_EQ(p, Point(12, 26));
    target.getPosition(2, p);
    EXPECT_EQ(p, Point(16, 32));
    target.getTexCoords(2, p);
    EXPECT_EQ(p, Point(0.25, 0.75));
    EXPECT_EQ(target.getColor(2), 0x336699u);

    // This copies one vertex, starting at source vertex 1, onto target vertex 0.
    source.copyTo(target, 0, 1, 1);
    target.getPosition(0, p);
    EXPECT_EQ(p, Point(3, 4));

    // The target is never grown.
    EXPECT_THROW(source.copyTo(target, 2), platform::RangeError);
    EXPECT_THROW(target.setPosition(3, 0, 0), platform::RangeError);
    EXPECT_THROW(target.getAlpha(-1), platform::RangeError);
}

TEST(VertexDataTest, CloneAndAppend) {
    VertexData data(4, true);
    // Each x equals the vertex index, so a copied vertex shows where it came from.
    for (int i = 0; i < 4; ++i) data.setPosition(i, i, 0);
    VertexData part = data.clone(1, 2);
    EXPECT_EQ(part.numVertices(), 2);
    EXPECT_TRUE(part.premultipliedAlpha());
    Point p;
    part.getPosition(1, p);
    EXPECT_EQ(p.x, 2);
    // The four vertices go behind the two cloned ones, so index 5 is the last vertex of data.
    part.append(data);
    EXPECT_EQ(part.numVertices(), 6);
    part.getPosition(5, p);
    EXPECT_EQ(p.x, 3);
}

TEST(VertexDataTest, BoundsOfARun) {
    VertexData empty(0);
    EXPECT_EQ(empty.getBounds(), Rectangle(0, 0, 0, 0));
    const Matrix shift(1, 0, 0, 1, 10, 20);
    // Without vertices the bounds shrink to the origin, which the matrix still moves.
    EXPECT_EQ(empty.getBounds(&shift), Rectangle(10, 20, 0, 0));

    VertexData data(3);
    data.setPosition(0, -5, 2);
    data.setPosition(1, 5, 8);
    // This far point lies outside the run of two vertices measured below and would enlarge the
    // bounds if it were included.
    data.setPosition(2, 100, 100);
    Rectangle result;
    EXPECT_EQ(data.getBounds(nullptr, 0, 2, &result), Rectangle(-5, 2, 10, 6));
    EXPECT_EQ(result, Rectangle(-5, 2, 10, 6));
    const Matrix rotate(0, 1, -1, 0, 0, 0);
    // The turn maps (x, y) to (-y, x), giving (-2, -5) and (-8, 5), hence a 6x10 box at (-8, -5).
    EXPECT_EQ(data.getBounds(&rotate, 0, 2), Rectangle(-8, -5, 6, 10));
}

TEST(VertexDataTest, PrintsOneLinePerVertex) {
    VertexData data(2);
    data.setUniformColor(0xFFFFFF);
    data.setPosition(0, 1, 2);
    data.setTexCoords(0, 0, 1);
    data.setColor(1, 0x00ab00);
    data.setAlpha(1, 0.5);
    // The colour is printed as hex without leading zeros, so 0x00ab00 appears as ab00.
    EXPECT_EQ(data.toString(),
              "[VertexData \n"
              "  [Vertex 0: x=1.0, y=2.0, rgb=ffffff, a=1.00, u=0.0000, v=1.0000],\n"
              "  [Vertex 1: x=0.0, y=0.0, rgb=ab00, a=0.50, u=0.0000, v=0.0000]\n"
              "]");
}
