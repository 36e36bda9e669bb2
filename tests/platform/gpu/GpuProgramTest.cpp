/*
 * Checks how shader byte code is validated, translated and cached when a program is uploaded. A
 * valid vertex and fragment pair is the starting point: one test breaks it in one way per table
 * entry, another stretches it to the limits. The remaining tests compare the linked results of
 * several programs and the context's counters, which tell translated byte code apart from programs
 * held by the driver. Where the outcome is visible only on screen, quads are drawn and single
 * pixels read back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Error.h"
#include "platform/gpu/GpuFixture.h"
#include "platform/gpu/LinkedProgram.h"

using namespace gpu_test;

namespace {

// The smallest useful pair: the vertex program transforms va0 by the matrix at vc1 and passes va1
// on in v0, which the fragment program writes out. It is built anew for each use, so changes to
// one pair cannot leak into another.
struct Pair {
    Shader vertex = Shader::vertex().add(op::M44, out(), va(0), vc(1)).add(op::MOV, toV(0), va(1));
    Shader fragment = Shader::fragment().add(op::MOV, out(), v(0));
};

// One way to break a valid pair. The name appears in failure messages, since all cases run in a
// single test.
struct BadCase {
    const char* name;
    std::function<void(Pair&)> spoil;
};

// Each entry changes a fresh pair through the builder or directly in its bytes. Byte offsets rest
// on the layout from ShaderBytes.h: a header of 7 bytes, with the second marker at offset 5, then
// 24 bytes per instruction. Register cases use the first number outside the range, such as
// temporary 8. A matrix at vc125 would need vc125 to vc128, one more than there is.
const BadCase kBadCases[] = {
    {"wrong first header byte", [](Pair& p) { p.vertex.raw()[0] = 0xA1; }},
    {"wrong second header byte", [](Pair& p) { p.fragment.raw()[5] = 0xA0; }},
    {"shorter than the header", [](Pair& p) { p.vertex.raw().resize(6); }},
    {"version 2",
     [](Pair& p) {
         // The version is part of the header, so the whole shader is built again with another one.
         p.fragment = Shader(platform::gpu::ShaderKind::Fragment, 2).add(op::MOV, out(), v(0));
     }},
    {"fragment code as the vertex program", [](Pair& p) { std::swap(p.vertex, p.fragment); }},
    {"partial instruction", [](Pair& p) { p.vertex.raw().push_back(0); }},
    {"unknown opcode", [](Pair& p) { p.vertex.add(0x99, toT(0), va(0)); }},
    {"unassigned opcode 0x22", [](Pair& p) { p.vertex.add(0x22, toT(0), va(0)); }},
    {"version-2 opcode ddx", [](Pair& p) { p.fragment.add(0x1A, toT(0), v(0)); }},
    {"tex in a vertex program", [](Pair& p) { p.vertex.tex(toT(0), va(0), 0, SAMPLE_NEAREST); }},
    {"temporary 8", [](Pair& p) { p.vertex.add(op::MOV, toT(8), va(0)); }},
    {"attribute 8", [](Pair& p) { p.vertex.add(op::MOV, toT(0), va(8)); }},
    {"vertex constant 128", [](Pair& p) { p.vertex.add(op::MOV, toT(0), vc(128)); }},
    {"fragment constant 28", [](Pair& p) { p.fragment.add(op::MOV, out(), fc(28)); }},
    {"matrix past the constants", [](Pair& p) { p.vertex.add(op::M44, toT(0), va(0), vc(125)); }},
    {"varying 8", [](Pair& p) { p.fragment.add(op::MOV, out(), v(8)); }},
    {"output 1",
     [](Pair& p) {
         p.fragment.add(op::MOV, {reg::OUTPUT, 1}, v(0));
     }},
    {"sampler 8", [](Pair& p) { p.fragment.tex(out(), v(0), 8, SAMPLE_NEAREST); }},
    {"attribute read in a fragment program",
     [](Pair& p) { p.fragment.add(op::MOV, out(), va(0)); }},
    {"attribute as destination",
     [](Pair& p) {
         p.vertex.add(op::MOV, {reg::ATTRIBUTE, 0}, va(1));
     }},
    {"output as source",
     [](Pair& p) {
         p.vertex.add(op::MOV, toT(0), {reg::OUTPUT, 0});
     }},
    {"unknown register type",
     [](Pair& p) {
         p.vertex.add(op::MOV, toT(0), {7, 0});
     }},
    {"empty write mask", [](Pair& p) { p.vertex.add(op::MOV, toT(0, 0), va(0)); }},
    {"relative addressing in a fragment program",
     [](Pair& p) { p.fragment.add(op::MOV, out(), vcAt(ft(0), 0, 0)); }},
    {"relative addressing of a temporary",
     [](Pair& p) {
         Src s = vcAt(va(0), 0, 0);
         // vcAt yields a constant operand; changing its type afterwards keeps the
         // relative-addressing bit on a register that may not have it.
         s.type = reg::TEMPORARY;
         p.vertex.add(op::MOV, toT(0), s);
     }},
    {"varying as index register", [](Pair& p) { p.vertex.add(op::MOV, toT(0), vcAt(v(0), 0, 0)); }},
    {"offset on a direct operand",
     [](Pair& p) {
         Src s = vc(0);
         // The word field stays 0, so the operand is direct and an offset has no meaning for it.
         s.offset = 3;
         p.vertex.add(op::MOV, toT(0), s);
     }},
    {"cube sampler", [](Pair& p) { p.fragment.tex(out(), v(0), 0, SAMPLE_NEAREST | 1u << 12); }},
    {"sampler flags without 5", [](Pair& p) { p.fragment.tex(out(), v(0), 0, 4); }},
    {"third operand of mov",
     [](Pair& p) {
         p.vertex.add(op::MOV, toT(0), va(0));
         // mov reads one source, so the 8 bytes of the second must be zero. This sets the last of
         // them.
         p.vertex.raw().back() = 1;
     }},
    {"destination on kil",
     [](Pair& p) {
         p.fragment.kil(v(0));
         // An instruction is 24 bytes and starts with a 4-byte opcode, so the byte 20 from the end
         // is the first of the destination field, which kil must leave zero.
         p.fragment.raw()[p.fragment.raw().size() - 20] = 1;
     }},
    {"2049 instructions",
     [](Pair& p) {
         for (int i = 0; i < 2048; ++i) p.vertex.add(op::MOV, toT(0), va(0));
     }},
};

}  // namespace

using GpuProgramUpload = GpuFixture;

TEST_F(GpuProgramUpload, BadByteCodeIsRefusedBeforeTheDriverSeesIt) {
    for (const BadCase& c : kBadCases) {
        // A new pair and a new program per case keep one failure from hiding or causing another.
        Pair pair;
        c.spoil(pair);
        auto program = context->createProgram();
        try {
            program->upload(pair.vertex.bytes(), pair.fragment.bytes());
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const platform::Error& e) {
            // The fixed prefix shows that the byte code check refused the program, and not some
            // later stage that also throws an Error.
            EXPECT_EQ(std::string(e.message()).rfind("Invalid shader byte code: ", 0), 0u)
                << c.name << ": " << e.message();
        }
        EXPECT_EQ(program->linked(), nullptr) << c.name;
    }
    // None of the refused programs may have reached translation or left an entry in the cache.
    EXPECT_EQ(context->compiledProgramCount(), 0u);
}

TEST_F(GpuProgramUpload, TheLimitsThemselvesAreAccepted) {
    Pair pair;
    // Uses the highest number of each register kind. The matrix at vc124 takes vc124 to vc127 and
    // so ends on the last vertex constant.
    pair.vertex.add(op::MOV, toT(7), va(7))
        .add(op::M44, toT(0), va(0), vc(124))
        .add(op::MOV, toV(7), vc(127));
    pair.fragment.add(op::MOV, toT(7), fc(27))
        .tex(toT(0), v(7), 7, SAMPLE_LINEAR | MIP_LINEAR | REPEAT, -4);
    // Depth is a second output of fragment programs, written here with only the first component in
    // the mask.
    pair.fragment.add(op::MOV, {reg::DEPTH, 0, 1}, ft(0));
    // Subtracting the header and dividing by 24 gives the instructions so far: 2 from the pair and
    // 3 added make 5. The loop then adds 2043, which brings the program to exactly 2048.
    for (int i = int(pair.vertex.raw().size() - 7) / 24; i < 2048; ++i)
        pair.vertex.add(op::MOV, toT(1), va(1));
    auto program = context->createProgram();
    program->upload(pair.vertex.bytes(), pair.fragment.bytes());
    EXPECT_NE(program->linked(), nullptr);
}

TEST_F(GpuProgramUpload, EveryOpcodeTranslates) {
    Shader vertex = Shader::vertex();
    for (uint32_t code = 0; code <= op::SNE; ++code) {
        const platform::gpu::ShaderOpcode* o = platform::gpu::ShaderOpcode::find(code);
        // Skips numbers without an opcode and those that only fragment programs may use; kil and
        // tex are covered by the fragment shader below.
        if (!o || o->fragmentOnly) continue;
        // The operand count must match the opcode, because a filled second source on a one-source
        // opcode is refused.
        if (o->sources == 2) {
            vertex.add(code, toT(1), va(0), vc(0));
        } else {
            vertex.add(code, toT(1), va(0));
        }
    }
    // The opcodes above write only a temporary, so the position output still has to be written
    // once.
    vertex.add(op::MOV, out(), vt(1));
    Shader fragment = Shader::fragment().kil(ft(0, 0)).tex(out(), v(0), 0, SAMPLE_LINEAR, 8);
    auto program = context->createProgram();
    program->upload(vertex.bytes(), fragment.bytes());
    EXPECT_NE(program->linked(), nullptr);
}

TEST_F(GpuProgramUpload, TheSameBytesAreTranslatedOnce) {
    auto first = colourProgram();
    auto second = colourProgram();
    auto third = textureProgram();
    // Three uploads but two different byte codes. The equal pair shares one linked object, so the
    // comparison below is by pointer.
    EXPECT_EQ(context->compiledProgramCount(), 2u);
    EXPECT_EQ(first->linked(), second->linked());
}

TEST_F(GpuProgramUpload, ByteCodeDifferingInSamplerFlagsSharesTheDriversProgram) {
    auto nearest = textureProgram(SAMPLE_NEAREST);
    auto linear = textureProgram(SAMPLE_LINEAR | REPEAT);
    auto colour = colourProgram();
    // There are two levels of sharing: each distinct byte code is translated, giving 3, but the
    // two texture programs differ only in sampling and use one driver program, giving 2.
    EXPECT_EQ(context->compiledProgramCount(), 3u);
    EXPECT_EQ(context->driverProgramCount(), 2u);
    // The linked objects must stay separate because each carries its own sampler flags beside the
    // shared driver program.
    ASSERT_NE(nearest->linked(), linear->linked());
    EXPECT_EQ(nearest->linked()->driver, linear->linked()->driver);
    EXPECT_NE(nearest->linked()->code.units[0].flags, linear->linked()->code.units[0].flags);

    // Each draws with its own sampling, and the constants set between draws reach the shared
    // program: a blue and a red texel, nearest at the top left, linear (mixing them) at the top
    // right, nearest again at the bottom left through a projection of half the scale.
    auto texture = context->createTexture(2, 1, "bgra", false);
    // Texel 0 is blue and texel 1 is red.
    auto texels = make<BitmapData>(2, 1, false, 0xFF0000FF);
    texels->setPixel32(1, 0, 0xFFFF0000);
    texture->uploadFromBitmapData(texels);
    context->clear(0, 0, 0, 1);
    context->setTextureAt(0, texture);
    context->setProgram(nearest);
    // The 2 texels spread over 4 pixels, so nearest sampling changes from blue to red between
    // pixel 1 and pixel 2.
    drawQuad(0, 0, 4, 4);
    context->setProgram(linear);
    drawQuad(4, 0, 8, 4);
    // Coordinates now span 16 x 16, so the quad from (0, 8) to (8, 16) lands on pixels (0, 4) to
    // (4, 8). If the shared program kept the old projection, the quad would fall below the 8 x 8
    // target.
    pixelProjection(W * 2, H * 2);
    context->setProgram(nearest);
    drawQuad(0, 8, 8, 16);
    const std::array<int, 4> blue{0, 0, 255, 255}, red{255, 0, 0, 255};
    EXPECT_EQ(pixel(1, 1), blue);
    EXPECT_EQ(pixel(2, 1), red);
    // The centre of pixel 5 is at 1.5 / 4 = 0.375 across the quad, between the two texel centres
    // at 0.25 and 0.75, so both colours contribute.
    const std::array<int, 4> mixed = pixel(5, 1);
    EXPECT_TRUE(mixed[0] > 0 && mixed[2] > 0) << mixed[0] << " " << mixed[2];
    EXPECT_EQ(pixel(1, 5), blue);
    EXPECT_EQ(pixel(2, 5), red);
    // Lies outside the scaled quad and must still show the clear colour.
    EXPECT_EQ(pixel(5, 5), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(GpuProgramUpload, AFailedUploadLeavesNoCodeToDrawWith) {
    // Starts with a good upload, so the test shows that a failed one also drops the code that was
    // there before.
    auto program = colourProgram();
    Pair bad;
    bad.vertex.raw()[0] = 0;
    EXPECT_THROW(program->upload(bad.vertex.bytes(), bad.fragment.bytes()), platform::Error);
    // Setting a program without code is accepted; the draw is what refuses it.
    context->setProgram(program);
    EXPECT_THROW(drawQuad(0, 0, 8, 8), platform::Error);
}
