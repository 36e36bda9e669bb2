/*
 * Checks the argument, range and lifetime rules of a GPU context and of the textures, buffers and
 * programs it creates. The tests run on the fixture's headless context, which is set up before a
 * test and disposed after it. Refused calls often stand beside an accepted call at the boundary,
 * so that both sides of a limit are pinned. Tests that draw go through drawQuad, which replaces
 * the fixture's vertex and index buffers and binds them before it draws. Later steps of the same
 * test may therefore reuse those buffers, and the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/gpu/GpuContextTextureFormat.h"
#include "platform/gpu/GpuFixture.h"
#include "platform/gpu/textures/RectangleTexture.h"
#include "platform/gpu/textures/Texture.h"
#include "platform/utils/ByteArray.h"

using namespace gpu_test;
using platform::ArgumentError;
using platform::Error;
using platform::make;
using platform::RangeError;
using platform::display::BitmapData;

using GpuContextRules = GpuFixture;

TEST_F(GpuContextRules, DriverInfoNamesTheDriverUntilDisposed) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(context->driverInfo().rfind("OpenGL ", 0), 0u);
    EXPECT_NE(context->driverInfo().find(" ("), std::string::npos);
    EXPECT_EQ(context->profile(), "baseline");
    EXPECT_TRUE(context->offers("createRectangleTexture"));
    EXPECT_FALSE(context->offers("createCubeTexture"));
    // TearDown disposes the context once more after this, so the test also relies on a repeated
    // dispose being harmless.
    context->dispose(false);
    EXPECT_EQ(context->driverInfo(), "Disposed");
}

TEST_F(GpuContextRules, TextureSizesAndFormatsAreChecked) {
    const int max = context->maxTextureSize();
    // Zero, negative, not a power of two (3 and 6) and over the limit. Each pair keeps one side at
    // the valid size 4, so only the other side can cause the refusal.
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {3, 4}, {4, 6}, {max * 2, 4}, {-4, 4}}) {
        EXPECT_THROW(context->createTexture(w, h, "bgra", false), ArgumentError) << w << "x" << h;
    }
    EXPECT_THROW(context->createTexture(4, 4, "rgb", false), ArgumentError);
    using Format = platform::gpu::GpuContextTextureFormat;
    // The lookup goes by the spelling of the constant, so the camel-case string is not an entry.
    EXPECT_TRUE(Format::hasEntry("BGRA_PACKED"));
    EXPECT_FALSE(Format::hasEntry("bgraPacked4444"));
    // A side exactly on the limit is allowed, and the two sides may differ as far as 1 against
    // max.
    EXPECT_NO_THROW(context->createTexture(1, max, "compressedAlpha", false));
    // Rectangle textures take sides that are not powers of two, but zero and anything over the
    // limit are still refused.
    EXPECT_NO_THROW(context->createRectangleTexture(3, 5, "bgra", true));
    EXPECT_THROW(context->createRectangleTexture(0, 5, "bgra", true), ArgumentError);
    EXPECT_THROW(context->createRectangleTexture(max + 1, 5, "bgra", true), ArgumentError);
}

TEST_F(GpuContextRules, TextureUploadsMustFitTheirLevel) {
    // The levels halve from 8 x 4 to 4 x 2, 2 x 1 and 1 x 1, with a side staying at 1 once it gets
    // there. Level 3 is thus the last one and level 4 does not exist.
    auto texture = context->createTexture(8, 4, "bgra", false);
    EXPECT_THROW(texture->uploadFromBitmapData(make<BitmapData>(4, 4)), ArgumentError);
    EXPECT_NO_THROW(texture->uploadFromBitmapData(make<BitmapData>(4, 2), 1));
    EXPECT_NO_THROW(texture->uploadFromBitmapData(make<BitmapData>(1, 1), 3));
    EXPECT_THROW(texture->uploadFromBitmapData(make<BitmapData>(1, 1), 4), ArgumentError);
    EXPECT_THROW(texture->uploadFromBitmapData(nullptr), platform::TypeError);
    // Level 0 needs 8 * 4 * 4 = 128 bytes and this array holds 127. The same array is ample for
    // level 1, which needs 4 * 2 * 4 = 32.
    auto bytes = make<platform::utils::ByteArray>(std::vector<uint8_t>(8 * 4 * 4 - 1));
    EXPECT_THROW(texture->uploadFromByteArray(bytes, 0), RangeError);
    EXPECT_NO_THROW(texture->uploadFromByteArray(bytes, 0, 1));
}

TEST_F(GpuContextRules, RawBytesAreBlueGreenRedAlpha) {
    auto texture = context->createRectangleTexture(1, 1, "bgra", false);
    // Blue 0x10, green 0x20, red 0x30 and opaque alpha. Read back as 0xRRGGBB the pixel is
    // 0x302010, and any other channel order would give a different number.
    auto bytes = make<platform::utils::ByteArray>(std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF});
    texture->uploadFromByteArray(bytes, 0);
    context->setProgram(textureProgram());
    context->setTextureAt(0, texture);
    context->clear();
    drawQuad(0, 0, 8, 8);
    EXPECT_EQ(colours()[0], 0x302010u);
}

TEST_F(GpuContextRules, BufferSizesAndUploadsAreChecked) {
    EXPECT_THROW(context->createVertexBuffer(0, 4), ArgumentError);
    // A vertex count of 65536 and 65 values per vertex are over the limits, and a usage name
    // outside the known list is an argument error too.
    EXPECT_THROW(context->createVertexBuffer(65536, 4), ArgumentError);
    EXPECT_THROW(context->createVertexBuffer(4, 65), ArgumentError);
    EXPECT_THROW(context->createVertexBuffer(4, 4, "sometimes"), ArgumentError);
    EXPECT_THROW(context->createIndexBuffer(0), ArgumentError);
    // Four vertices of two values each, so a full upload takes 8 values. The uploads below pass
    // the first vertex and then the number of vertices.
    auto vb = context->createVertexBuffer(4, 2, "dynamicDraw");
    const std::vector<double> six(6, 0.0);
    EXPECT_THROW(vb->uploadFromVector(six, 0, 4), RangeError);  // 8 values needed
    EXPECT_THROW(vb->uploadFromVector(six, 2, 3), RangeError);  // past the last vertex
    // Vertices 1 to 3 end exactly at the buffer's end and use exactly the 6 values given.
    EXPECT_NO_THROW(vb->uploadFromVector(six, 1, 3));
    auto ib = context->createIndexBuffer(3);
    // 65536 is one more than a 16-bit index can hold, so the value itself is refused although the
    // count fits.
    EXPECT_THROW(ib->uploadFromVector(std::vector<uint32_t>{0, 1, 65536}, 0, 3), RangeError);
    // The two values are there, but starting at index 2 they would end at 4 in a buffer of 3.
    EXPECT_THROW(ib->uploadFromVector(std::vector<uint32_t>{0, 1}, 2, 2), RangeError);
}

TEST_F(GpuContextRules, NamesOutsideTheirListsAreRefused) {
    EXPECT_THROW(context->setBlendFactors("one", "half"), ArgumentError);
    EXPECT_THROW(context->setDepthTest(false, "sometimes"), ArgumentError);
    EXPECT_THROW(context->setCulling("left"), ArgumentError);
    auto vb = context->createVertexBuffer(4, 4);
    EXPECT_THROW(context->setVertexBufferAt(0, vb, 0, "float5"), ArgumentError);
    // The format is valid, but four values from offset 1 end at 5 while a vertex has only 4. That
    // makes it a range error and not an argument error.
    EXPECT_THROW(context->setVertexBufferAt(0, vb, 1, "float4"), RangeError);
    // Vertex inputs are numbered 0 to 7, so 8 is the first slot outside.
    EXPECT_THROW(context->setVertexBufferAt(8, vb, 0, "float1"), RangeError);
    EXPECT_THROW(context->setProgramConstantsFromVector("geometry", 0, std::vector<double>(4)),
                 ArgumentError);
}

TEST_F(GpuContextRules, ConstantsStayInsideTheirBanks) {
    // Eight values fill two registers of four, so an upload at register n also writes n + 1.
    const std::vector<double> two(8, 0.0);
    // Fills registers 126 and 127, the last two of the vertex bank. Starting at 127 would reach
    // 128.
    EXPECT_NO_THROW(context->setProgramConstantsFromVector("vertex", 126, two));
    EXPECT_THROW(context->setProgramConstantsFromVector("vertex", 127, two), RangeError);
    // The fragment bank is smaller and ends at register 27, so the second register would be 28.
    EXPECT_THROW(context->setProgramConstantsFromVector("fragment", 27, two), RangeError);
    EXPECT_THROW(context->setProgramConstantsFromVector("vertex", -1, two), RangeError);
    // Six values are one and a half registers, and a partial register is refused.
    EXPECT_THROW(context->setProgramConstantsFromVector("vertex", 0, std::vector<double>(6)),
                 RangeError);
    // An explicit count of 3 registers needs 12 values, but only 8 are given.
    EXPECT_THROW(context->setProgramConstantsFromVector("vertex", 0, two, 3), RangeError);
    // A matrix takes four registers, here 25 to 28, which is one past the fragment bank.
    EXPECT_THROW(context->setProgramConstantsFromMatrix("fragment", 25, {}), RangeError);
}

TEST_F(GpuContextRules, DrawsThatWouldReadOutOfBoundsAreRefused) {
    context->clear();
    context->setProgram(textureProgram());
    // The draw call is what throws, after drawQuad has bound its buffers, so the missing texture
    // is the only thing wrong.
    EXPECT_THROW(drawQuad(0, 0, 8, 8), Error);  // no texture at fs0
    auto texture = context->createTexture(8, 8, "bgra", true);
    context->setTextureAt(0, texture);
    // Binding one texture as both input and target is accepted here; the conflict is reported when
    // a draw would use it.
    context->setRenderToTexture(texture);
    EXPECT_THROW(drawQuad(0, 0, 8, 8), Error);  // samples its own target
    context->setRenderToBackBuffer();
    // Succeeds, and leaves a buffer of 4 vertices and one of 6 indices bound for the checks that
    // follow.
    drawQuad(0, 0, 8, 8);
    context->setVertexBufferAt(2, nullptr);
    EXPECT_THROW(context->drawTriangles(indexBuffer), Error);  // va2 unset
    context->setVertexBufferAt(2, vertexBuffer, 6, "float2");
    // Overwrites the first three of the six indices, giving 0, 1, 4, 1, 3, 2. Vertex 4 does not
    // exist, as the buffer ends at vertex 3.
    indexBuffer->uploadFromVector(std::vector<uint32_t>{0, 1, 4}, 0, 3);
    EXPECT_THROW(context->drawTriangles(indexBuffer, 0, 1), RangeError);  // vertex 4 of 4
    // Only the indices a draw uses are checked: the triangle from index 3 is 1, 3, 2, so the bad
    // index before it does no harm.
    EXPECT_NO_THROW(context->drawTriangles(indexBuffer, 3, 1));
    EXPECT_THROW(context->drawTriangles(indexBuffer, 3, 2), RangeError);      // past the indices
    EXPECT_THROW(context->drawTriangleStrip(indexBuffer, 0, 3), RangeError);  // vertex 4
    // The last argument counts indices and not triangles. Three from index 3 end exactly at 6,
    // while four would end at 7.
    EXPECT_NO_THROW(context->drawTriangleStrip(indexBuffer, 3, 3));
    EXPECT_THROW(context->drawTriangleStrip(indexBuffer, 3, 4), RangeError);  // past the end
    EXPECT_THROW(context->drawTriangleStrip(nullptr), platform::TypeError);
    context->setProgram(nullptr);
    EXPECT_THROW(context->drawTriangles(indexBuffer), Error);
}

TEST_F(GpuContextRules, ObjectsOfAnotherContextAreRefused) {
    // A second context on a device of its own, so its objects are valid but belong elsewhere.
    auto other =
        make<platform::gpu::GpuContext>(platform::gpu::HeadlessGpuDevice::create(), "baseline");
    auto texture = other->createTexture(4, 4, "bgra", false);
    auto buffer = other->createVertexBuffer(4, 4);
    EXPECT_THROW(context->setTextureAt(0, texture), Error);
    EXPECT_THROW(context->setRenderToTexture(texture), Error);
    EXPECT_THROW(context->setVertexBufferAt(0, buffer), Error);
    EXPECT_THROW(context->setProgram(other->createProgram()), Error);
    // Both contexts keep working side by side.
    context->clear(1, 0, 0, 1);
    // Clearing the second context to green between the first one's clear and its read-back shows
    // that neither draws into the other's back buffer.
    other->configureBackBuffer(4, 4, 0, false);
    other->clear(0, 1, 0, 1);
    EXPECT_EQ(colours()[0], 0xFF0000u);
}

TEST_F(GpuContextRules, LiveObjectsAreCounted) {
    using Counts = platform::gpu::GpuResourceCounts;
    EXPECT_EQ(context->resourceCounts(), Counts{});
    auto texture = context->createTexture(4, 4, "bgra", false);
    auto rectangle = context->createRectangleTexture(3, 3, "bgra", false);
    auto vb = context->createVertexBuffer(4, 4);
    auto ib = context->createIndexBuffer(6);
    auto program = colourProgram();
    // Both kinds of texture share the first count, hence 2.
    EXPECT_EQ(context->resourceCounts(), (Counts{2, 1, 1, 1}));
    texture->dispose();
    // The second dispose must not count down again: the textures go from 2 to 1 and not to 0.
    texture->dispose();
    vb->dispose();
    EXPECT_EQ(context->resourceCounts(), (Counts{1, 0, 1, 1}));
    // Dropping the last handle must lower the counts just as dispose does, or unreferenced objects
    // would stay counted.
    rectangle = nullptr;  // released without dispose
    ib = nullptr;
    program = nullptr;
    EXPECT_EQ(context->resourceCounts().total(), 0);
}

TEST_F(GpuContextRules, ADisposedContextRefusesWorkAndItsObjectsLetGoQuietly) {
    auto texture = context->createTexture(4, 4, "bgra", false);
    auto program = colourProgram();
    // The program is still the current one when the context goes, so the disposal has to cope with
    // an object in use.
    context->setProgram(program);
    context->dispose(false);
    context->dispose(false);
    // Clearing, creating, presenting and uploading need a live device and throw, while the state
    // setters below are accepted without an error.
    EXPECT_THROW(context->clear(), Error);
    EXPECT_THROW(context->createTexture(4, 4, "bgra", false), Error);
    EXPECT_THROW(context->present(), Error);
    EXPECT_THROW(texture->uploadFromBitmapData(make<BitmapData>(4, 4)), Error);
    EXPECT_NO_THROW(context->setBlendFactors("one", "one"));
    EXPECT_NO_THROW(context->setScissorRectangle(nullptr));
    // Owners may release objects after the context is gone, so their dispose must neither throw
    // nor push the counts below zero.
    EXPECT_NO_THROW(texture->dispose());
    EXPECT_NO_THROW(program->dispose());
    EXPECT_EQ(context->resourceCounts().total(), 0);
}
