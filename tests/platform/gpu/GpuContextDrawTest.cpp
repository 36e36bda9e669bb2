/*
 * Draws quads through the GPU context, mostly into an 8 x 8 back buffer, and compares the pixels
 * read back with values worked out on the CPU. A typical test clears, sets a program and perhaps a
 * texture, calls drawQuad with corners in pixels, and reads the result through colours, pixel or
 * drawToBitmapData. Programs, textures, constants, blend factors, culling and the scissor are
 * context state that lasts from one draw to the next, so the order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Error.h"
#include "platform/gpu/GpuFixture.h"
#include "platform/gpu/textures/RectangleTexture.h"
#include "platform/gpu/textures/Texture.h"

using namespace gpu_test;
using platform::make;
using platform::display::BitmapData;

namespace {

// Rows of the 8 x 8 back buffer as text, '#' where the colour is `on`, '.' where it is black.
std::string picture(const std::vector<uint32_t>& pixels, uint32_t on) {
    std::string s;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Any third colour becomes a question mark, so a wrong shade looks different from a
        // missing pixel in the failure text.
        s += pixels[i] == on ? '#' : pixels[i] == 0 ? '.' : '?';
        if (i % 8 == 7) s += '\n';
    }
    return s;
}

// Makes an opaque picture in which each texel has its own colour: red is 40 * x, green is 40 * y
// and blue is fixed, so that texel (0, 0) is not black. Texel (2, 1) is 0xFF502811. Sides must
// stay at 7 or less, since 6 * 40 = 240 still fits in a byte and 7 * 40 = 280 does not.
Ref<BitmapData> numberedPicture(int w, int h) {
    auto bmp = make<BitmapData>(w, h, false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            bmp->setPixel32(x, y, 0xFF000000u | (x * 40) << 16 | (y * 40) << 8 | 0x11);
    }
    return bmp;
}

}  // namespace

using GpuDraw = GpuFixture;

TEST_F(GpuDraw, ColouredQuadLandsOnItsPixelsWithItsColour) {
    context->clear(0, 0, 0, 1);
    context->setProgram(colourProgram());
    // The far corner is exclusive: x 2 to 5 and y 1 to 3 are filled. Green is 128 / 255 so that it
    // lands exactly on 0x80.
    drawQuad(2, 1, 6, 4, {1.0, 128 / 255.0, 0.0, 1.0});
    EXPECT_EQ(picture(colours(), 0xFF8000),
              "........\n"
              "..####..\n"
              "..####..\n"
              "..####..\n"
              "........\n"
              "........\n"
              "........\n"
              "........\n");
}

TEST_F(GpuDraw, TexturedQuadShowsEveryTexelTopRowUp) {
    auto texture = context->createTexture(4, 4, "bgra", false);
    auto bmp = numberedPicture(4, 4);
    texture->uploadFromBitmapData(bmp);
    context->clear(0, 0, 0, 1);
    // The quad shows the 4 x 4 texture at its own size, so samples fall on texel centres and
    // linear filtering must give the same colours as nearest.
    for (uint32_t flags : {SAMPLE_NEAREST, SAMPLE_LINEAR}) {
        context->setProgram(textureProgram(flags));
        context->setTextureAt(0, texture);
        drawQuad(2, 3, 6, 7);
        const std::vector<uint32_t> pixels = colours();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // The quad starts at pixel (2, 3), hence the offsets. Texel row 0 is expected on
                // the quad's top row, so a flipped upload would fail.
                EXPECT_EQ(pixels[size_t((y + 3) * W + x + 2)], bmp->getPixel(x, y))
                    << "texel " << x << "," << y << " flags " << flags;
            }
        }
    }
}

TEST_F(GpuDraw, TextureUploadsArePremultiplied) {
    auto texture = context->createRectangleTexture(1, 1, "bgra", false);
    auto bmp = make<BitmapData>(1, 1, true, 0x80FF4000);
    texture->uploadFromBitmapData(bmp);
    context->clear(0, 0, 0, 0);
    context->setProgram(textureProgram());
    context->setTextureAt(0, texture);
    drawQuad(0, 0, 8, 8);
    // Alpha is 128, so red is 255 * 128 / 255 = 128 and green is 64 * 128 / 255, about 32.
    EXPECT_EQ(pixel(3, 3), (std::array<int, 4>{128, 32, 0, 128}));
}

// Every pair of factors the engine's blend modes use, over a half-transparent background.
TEST_F(GpuDraw, EachBlendFactorPairGivesTheExpectedPixel) {
    const double dst[4] = {0.2, 0.4, 0.1, 0.5};  // premultiplied
    const double src[4] = {0.3, 0.1, 0.5, 0.6};  // what the fragment program outputs
    // Works out a blend factor on the CPU by name. Alpha factors are the same for all four
    // channels, while colour factors depend on the channel, alpha included.
    auto factor = [&](const std::string& name, int channel) {
        const double sa = src[3], da = dst[3];
        if (name == "one") return 1.0;
        if (name == "zero") return 0.0;
        if (name == "sourceAlpha") return sa;
        if (name == "oneMinusSourceAlpha") return 1 - sa;
        if (name == "sourceColor") return src[channel];
        if (name == "oneMinusSourceColor") return 1 - src[channel];
        if (name == "destinationAlpha") return da;
        if (name == "oneMinusDestinationAlpha") return 1 - da;
        if (name == "destinationColor") return dst[channel];
        return 1 - dst[channel];  // oneMinusDestinationColor
    };
    const std::pair<const char*, const char*> pairs[] = {
        {"one", "zero"},
        {"sourceAlpha", "oneMinusSourceAlpha"},
        {"one", "oneMinusSourceAlpha"},
        {"sourceAlpha", "destinationAlpha"},
        {"one", "one"},
        {"destinationColor", "oneMinusSourceAlpha"},
        {"sourceAlpha", "one"},
        {"one", "oneMinusSourceColor"},
        {"zero", "oneMinusSourceAlpha"},
        {"oneMinusDestinationAlpha", "destinationAlpha"},
        {"oneMinusDestinationColor", "sourceColor"},
    };
    context->setProgram(colourProgram());
    for (const auto& [s, d] : pairs) {
        // Each pair starts from the same background, with the result of the pair before wiped out.
        context->setBlendFactors("one", "zero");
        context->clear(dst[0], dst[1], dst[2], dst[3]);
        context->setBlendFactors(s, d);
        drawQuad(0, 0, 8, 8, {src[0], src[1], src[2], src[3]});
        const std::array<int, 4> got = pixel(4, 4);
        for (int c = 0; c < 4; ++c) {
            // For sourceAlpha with oneMinusSourceAlpha, red is 0.3 * 0.6 + 0.2 * 0.4 = 0.26. The
            // cap matters for sums such as one with one, where alpha would be 0.6 + 0.5 = 1.1.
            const double expected = std::min(1.0, src[c] * factor(s, c) + dst[c] * factor(d, c));
            // The tolerance of about one step covers rounding, as the background and the result
            // are both stored in 8 bits.
            EXPECT_NEAR(got[size_t(c)], expected * 255, 1.01) << s << ", " << d << " channel " << c;
        }
    }
}

TEST_F(GpuDraw, ScissoredDrawTouchesOnlyItsRectangleAndClearIgnoresIt) {
    context->clear(0, 0, 0, 1);
    context->setProgram(colourProgram());
    // Left 1, top 2, width 3, height 4: columns 1 to 3 and rows 2 to 5 of the picture below.
    const platform::geom::Rectangle scissor(1, 2, 3, 4);
    context->setScissorRectangle(&scissor);
    drawQuad(0, 0, 8, 8, {0, 0, 1, 1});
    EXPECT_EQ(picture(colours(), 0x0000FF),
              "........\n"
              "........\n"
              ".###....\n"
              ".###....\n"
              ".###....\n"
              ".###....\n"
              "........\n"
              "........\n");
    // The scissor is still set here, yet all 64 pixels must turn blue.
    context->clear(0, 0, 1, 1);
    EXPECT_EQ(colours(), std::vector<uint32_t>(64, 0x0000FF));
    // Null lifts the scissor, so the same full quad now covers the whole buffer.
    context->setScissorRectangle(nullptr);
    context->clear(0, 0, 0, 1);
    drawQuad(0, 0, 8, 8, {0, 0, 1, 1});
    EXPECT_EQ(colours(), std::vector<uint32_t>(64, 0x0000FF));
}

TEST_F(GpuDraw, DrawingIntoATextureThenShowingItKeepsTheTopRowUp) {
    auto target = context->createTexture(8, 8, "bgra", true);
    // From here on, clear and draw act on the texture until setRenderToBackBuffer is called.
    context->setRenderToTexture(target);
    context->clear(0, 0, 0, 1);
    context->setProgram(colourProgram());
    drawQuad(0, 0, 8, 2, {1, 0, 0, 1});  // the top two rows red
    context->setRenderToBackBuffer();
    context->clear(0, 0, 0, 1);
    context->setProgram(textureProgram());
    // The texture is bound for sampling only after it has stopped being the render target.
    context->setTextureAt(0, target);
    drawQuad(0, 0, 8, 8);
    EXPECT_EQ(picture(colours(), 0xFF0000),
              "########\n"
              "########\n"
              "........\n"
              "........\n"
              "........\n"
              "........\n"
              "........\n"
              "........\n");
}

TEST_F(GpuDraw, SingleLevelTextureSamplesItsColourUnderMipSamplers) {
    auto texture = context->createTexture(16, 16, "bgra", false);
    texture->uploadFromBitmapData(make<BitmapData>(16, 16, false, 0xFF30A050));
    for (uint32_t mip : {MIP_NEAREST, MIP_LINEAR}) {
        context->clear(0, 0, 0, 1);
        context->setProgram(textureProgram(SAMPLE_LINEAR | mip));
        context->setTextureAt(0, texture);
        drawQuad(0, 0, 4, 4);  // minified four times: a mip sampler would pick level 2
        // Index 9 is column 1 of row 1, inside the 4 x 4 quad. If the sampler reached for a level
        // that was never uploaded, the colour would be wrong.
        EXPECT_EQ(colours()[9], 0x30A050u) << mip;
    }
    // Drawing with a mip sampler must not add levels to the texture.
    EXPECT_EQ(texture->levels(), 1);
}

TEST_F(GpuDraw, UploadedMipLevelsAreSampled) {
    auto texture = context->createTexture(4, 4, "bgra", false);
    texture->uploadFromBitmapData(make<BitmapData>(4, 4, false, 0xFFFF0000));
    // Level 2 of a 4 x 4 texture is 1 x 1. Level 1 is never uploaded here, but the count still
    // becomes 3.
    texture->uploadFromBitmapData(make<BitmapData>(1, 1, false, 0xFF0000FF), 2);
    EXPECT_EQ(texture->levels(), 3);
    context->clear(0, 0, 0, 1);
    context->setProgram(textureProgram(SAMPLE_NEAREST | MIP_NEAREST));
    context->setTextureAt(0, texture);
    drawQuad(0, 0, 1, 1);  // 4 x 4 texels on one pixel: level 2
    // Level 0 is red and level 2 is blue, so blue proves which level was sampled.
    EXPECT_EQ(colours()[0], 0x0000FFu);
}

TEST_F(GpuDraw, CullingKeepsClockwiseQuadsAsFrontFaces) {
    context->setProgram(colourProgram());
    // The quad survives culling of back faces and vanishes when front faces are culled, so it
    // counts as a front face.
    const std::pair<const char*, uint32_t> cases[] = {
        {"none", 0xFFFFFF}, {"back", 0xFFFFFF}, {"front", 0}, {"frontAndBack", 0}};
    for (const auto& [face, expected] : cases) {
        context->clear(0, 0, 0, 1);
        context->setCulling(face);
        drawQuad(0, 0, 8, 8);
        EXPECT_EQ(colours()[0], expected) << face;
    }
}

TEST_F(GpuDraw, ConstantsAreContextStateSeenByEveryProgram) {
    auto first = program(Shader::vertex().add(op::M44, out(), va(0), vc(1)),
                         Shader::fragment().add(op::MOV, out(), fc(2)));
    auto second = program(Shader::vertex().add(op::M44, out(), va(0), vc(1)),
                          Shader::fragment().add(op::ADD, out(), fc(2), fc(0)));
    // Constant 0 is zero, so the second program's sum equals constant 2 and both programs should
    // give the same colour.
    context->setProgramConstantsFromVector("fragment", 0, std::vector<double>{0, 0, 0, 0});
    context->setProgramConstantsFromVector("fragment", 2, std::vector<double>{1, 0, 0, 1});
    context->clear(0, 0, 0, 1);
    context->setProgram(first);
    drawQuad(0, 0, 4, 8);
    context->setProgram(second);
    // The first program has the left half and the second the right; pixels 0 and 7 stand for them.
    drawQuad(4, 0, 8, 8);
    EXPECT_EQ(colours()[0], 0xFF0000u);
    EXPECT_EQ(colours()[7], 0xFF0000u);
    // A later write reaches both programs, each at its next draw.
    context->setProgramConstantsFromVector("fragment", 2, std::vector<double>{0, 1, 0, 1});
    // The programs are now drawn in the opposite order without setting the constant again, so one
    // that kept its old value would leave its half red.
    drawQuad(4, 0, 8, 8);
    context->setProgram(first);
    drawQuad(0, 0, 4, 8);
    EXPECT_EQ(colours()[0], 0x00FF00u);
    EXPECT_EQ(colours()[7], 0x00FF00u);
}

TEST_F(GpuDraw, MatrixConstantsAreRowsWhenTransposedAndColumnsOtherwise) {
    platform::geom::Matrix3D m;  // pixels to clip space, as the fixture sets it transposed
    // Maps x from 0..8 to -1..1 and y from 0..8 to 1..-1, so that pixel row 0 is at the top of
    // clip space.
    m.rawData = {2.0 / W, 0, 0, 0, 0, -2.0 / H, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    platform::geom::Matrix3D columns;  // the same matrix, given so that its columns are the rows
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            columns.rawData[size_t(4 * r + c)] = m.rawData[size_t(4 * c + r)];
    }
    // Overwrites the matrix that the programs read from vertex constant 1 onwards; untransposed,
    // each column of the argument fills one register.
    context->setProgramConstantsFromMatrix("vertex", 1, columns, false);
    context->clear(0, 0, 0, 1);
    context->setProgram(colourProgram());
    drawQuad(0, 0, 1, 1);
    // The first nine characters are the top row and its line break. A matrix passed the wrong way
    // round would not put the quad on the first pixel alone.
    EXPECT_EQ(picture(colours(), 0xFFFFFF).substr(0, 9), "#.......\n");
}

TEST_F(GpuDraw, RelativeAddressingPicksTheIndexedConstantAndClamps) {
    // mov v0, vc[va1.x + 5]: the colour attribute's red channel holds the index.
    auto p = program(
        Shader::vertex().add(op::M44, out(), va(0), vc(1)).add(op::MOV, toV(0), vcAt(va(1), 0, 5)),
        Shader::fragment().add(op::MOV, out(), v(0)));
    // Eight numbers fill two registers: constant 5 is red and constant 6 is green.
    context->setProgramConstantsFromVector("vertex", 5,
                                           std::vector<double>{1, 0, 0, 1, 0, 1, 0, 1});
    context->setProgramConstantsFromVector("vertex", 127, std::vector<double>{0, 0, 1, 1});
    context->clear(0, 0, 0, 1);
    context->setProgram(p);
    drawQuad(0, 0, 2, 8, {0, 0, 0, 0});
    // Index 1 plus the fixed offset 5 selects constant 6, just as index 0 above selected constant
    // 5.
    drawQuad(2, 0, 4, 8, {1, 0, 0, 0});
    drawQuad(4, 0, 6, 8, {500, 0, 0, 0});  // far past the bank: clamped to vc127
    const std::vector<uint32_t> c = colours();
    // Pixels 0, 2 and 4 are the first columns of the three strips, each two pixels wide.
    EXPECT_EQ(c[0], 0xFF0000u);
    EXPECT_EQ(c[2], 0x00FF00u);
    EXPECT_EQ(c[4], 0x0000FFu);
}

TEST_F(GpuDraw, KilDiscardsAndUnwrittenVaryingsReadZero) {
    // kil v0.x with the colour's red negative on the left quad; v3 is never written.
    auto p = program(Shader::vertex().add(op::M44, out(), va(0), vc(1)).add(op::MOV, toV(0), va(1)),
                     Shader::fragment().kil(v(0, 0x00)).add(op::ADD, out(), v(0), v(3)));
    context->clear(0, 0, 0, 1);
    context->setProgram(p);
    // Red is -1, below zero, so the fragments are discarded and the cleared black stays.
    drawQuad(0, 0, 4, 8, {-1, 1, 1, 1});
    // Red is positive, so the quad is kept. Adding the unwritten v3 must change nothing, which
    // leaves yellow.
    drawQuad(4, 0, 8, 8, {1, 1, 0, 1});
    EXPECT_EQ(colours()[0], 0u);
    EXPECT_EQ(colours()[7], 0xFFFF00u);
}

TEST_F(GpuDraw, ReadBackUnpremultipliesForTransparentPictures) {
    context->clear(0.5, 0.25, 0, 0.5);
    auto straight = make<BitmapData>(W, H, true);
    auto opaque = make<BitmapData>(W, H, false);
    context->drawToBitmapData(straight);
    context->drawToBitmapData(opaque);
    // The buffer holds premultiplied values, so they are divided by the alpha of one half: red 0.5
    // becomes 0xFF and green 0.25 becomes 0x80.
    EXPECT_EQ(straight->getPixel32(0, 0), 0x80FF8000u);
    // An opaque picture takes the stored colour undivided, 0x80 and 0x40, and gets full alpha.
    EXPECT_EQ(opaque->getPixel32(7, 7), 0xFF804000u);
    // A picture larger than the back buffer keeps the rest.
    auto large = make<BitmapData>(10, 10, false, 0xFF123456);
    context->drawToBitmapData(large);
    // Pixel (9, 9) lies outside the 8 x 8 buffer and keeps its old colour, while (7, 7) is the
    // last one copied.
    EXPECT_EQ(large->getPixel32(9, 9), 0xFF123456u);
    EXPECT_EQ(large->getPixel32(7, 7), 0xFF804000u);
}

TEST_F(GpuDraw, BackBufferCanBeReconfigured) {
    context->configureBackBuffer(32, 32, 0, false);
    // The second configuration replaces the first, in size as well as in its last argument.
    context->configureBackBuffer(4, 2, 0, true);
    EXPECT_EQ(context->backBufferWidth(), 4);
    EXPECT_EQ(context->backBufferHeight(), 2);
    context->clear(1, 0, 0, 1);
    auto bmp = make<BitmapData>(8, 8, false, 0xFF000000);
    context->drawToBitmapData(bmp);
    // (3, 1) is the last pixel of the 4 x 2 buffer; its neighbours to the right and below must
    // keep the black of the picture.
    EXPECT_EQ(bmp->getPixel(3, 1), 0xFF0000u);
    EXPECT_EQ(bmp->getPixel(4, 1), 0u);
    EXPECT_EQ(bmp->getPixel(3, 2), 0u);
    EXPECT_THROW(context->configureBackBuffer(0, 8, 0, false), platform::ArgumentError);
}

// Off, the back buffer's draws are left out while render textures are still drawn; a read of
// a back buffer that missed a draw fails, and a scope that draws gives the usual pixels.
TEST_F(GpuDraw, UndrawnBackBufferFramesKeepTextureDrawsAndRefuseToBeRead) {
    context->setBackBufferDrawnForTesting(false);
    auto target = context->createTexture(8, 8, "bgra", true);
    context->setRenderToTexture(target);
    context->clear(0, 0, 0, 1);
    context->setProgram(colourProgram());
    // This draw goes to the texture, so it is carried out although back buffer drawing is off; the
    // scope below shows its two red rows.
    drawQuad(0, 0, 8, 2, {1, 0, 0, 1});
    context->setRenderToBackBuffer();
    context->clear(0, 0, 0, 1);
    EXPECT_EQ(colours()[0], 0u);  // nothing missed yet
    context->setProgram(textureProgram());
    context->setTextureAt(0, target);
    // This draw is left out, which is what makes the read after it throw.
    drawQuad(0, 0, 8, 8);
    EXPECT_THROW(colours(), platform::Error);
    {
        // Turns back buffer drawing on for as long as this object lives; the check after the block
        // expects it to be off again.
        const platform::gpu::GpuContext::BackBufferDrawn drawn(context.get());
        // Starts the buffer afresh after the draw that was left out. The program and the texture
        // set before the scope are still in place, so the quad alone completes the picture.
        context->clear(0, 0, 0, 1);
        drawQuad(0, 0, 8, 8);
        EXPECT_EQ(picture(colours(), 0xFF0000),
                  "########\n"
                  "########\n"
                  "........\n"
                  "........\n"
                  "........\n"
                  "........\n"
                  "........\n"
                  "........\n");
    }
    EXPECT_FALSE(context->backBufferDrawn());
}
