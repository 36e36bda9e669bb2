/*
 * Runs the engine's built-in shader programs through the assembler and checks what comes out.
 * Sources come from fixedPrograms() and imagePrograms(), and expectAssembles() holds each to a
 * clean result of the expected length. Two tests go further and compare bytes: the whole
 * untextured quad program, and the sampler field of the textured ones. The last test uploads the
 * pairs to a headless GPU context.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/shaders/EngineProgramSources.h"
#include "engine/shaders/ShaderAssembler.h"
#include "platform/Trace.h"

using engine::shaders::ShaderAssembler;
using Bytes = std::vector<uint8_t>;

namespace {

// Counts lines that end in '\n' and hold something besides spaces, so "a\n  \nb\n" gives 2. Text
// after the last '\n' is not counted; an instruction there would make the length check in
// expectAssembles() fail.
size_t countInstructions(const std::string& source) {
    size_t n = 0, start = 0;
    for (size_t end; (end = source.find('\n', start)) != std::string::npos; start = end + 1)
        if (source.find_first_not_of(' ', start) < end) ++n;
    return n;
}

// Assembles both programs as the render support does (version 1, limits on) and checks that
// every line became one instruction, without a warning.
void expectAssembles(const engine_programs::ProgramSource& program) {
    ShaderAssembler assembler;
    platform::TraceCapture traced;
    for (auto [mode, source] :
         {std::pair{"vertex", &program.vertex}, std::pair{"fragment", &program.fragment}}) {
        auto bytes = assembler.assemble(mode, *source, 1, false);
        EXPECT_EQ(assembler.error(), "") << program.name << " " << mode;
        // The header takes 7 bytes and each instruction 24, so three instructions give 79.
        EXPECT_EQ(bytes->length(), 7 + 24 * countInstructions(*source)) << program.name << mode;
    }
    EXPECT_EQ(traced.text(), "") << program.name;
}

TEST(EnginePrograms, FixedProgramsAssemble) {
    for (const auto& program : engine_programs::fixedPrograms()) expectAssembles(program);
}

TEST(EnginePrograms, UntexturedQuadProgramBytes) {
    ShaderAssembler assembler;
    // Each instruction is laid out as opcode (4 bytes), destination (4), first source (8) and
    // second source (8).
    EXPECT_EQ(assembler.assemble("vertex", engine_programs::QUAD_VERTEX)->vector(),
              (Bytes{0xA0, 1, 0, 0,    0, 0xA1, 0,           // header
                     0x18, 0, 0, 0,    0, 0,    0x0F, 3,     // m44 op
                     0,    0, 0, 0xE4, 0, 0,    0,    0,     //     va0
                     1,    0, 0, 0xE4, 1, 0,    0,    0,     //     vc1
                     0x03, 0, 0, 0,    0, 0,    0x0F, 4,     // mul v0
                     1,    0, 0, 0xE4, 0, 0,    0,    0,     //     va1
                     0,    0, 0, 0xE4, 1, 0,    0,    0}));  //     vc0
    EXPECT_EQ(assembler.assemble("fragment", engine_programs::QUAD_FRAGMENT)->vector(),
              (Bytes{0xA0, 1, 0, 0,    0, 0xA1, 1,        // header
                     0x00, 0, 0, 0,    0, 0,    0x0F, 3,  // mov oc
                     0,    0, 0, 0xE4, 4, 0,    0,    0,  //     v0
                     0,    0, 0, 0,    0, 0,    0,    0}));
}

TEST(EnginePrograms, EveryImageProgramAssemblesWithItsSamplerState) {
    auto programs = engine_programs::imagePrograms();
    // Two tint, two mip and two repeat states times three smoothings and three formats make 72.
    ASSERT_EQ(programs.size(), 72u);
    std::set<std::string> names;
    for (const auto& p : programs) {
        names.insert(p.source.name);
        expectAssembles(p.source);

        uint32_t format = p.format == "compressed" ? 1 : p.format == "compressedAlpha" ? 2 : 0;
        uint32_t filter = p.smoothing == "none" ? 0 : 1;
        uint32_t mip = !p.mipMapping ? 0 : p.smoothing == "trilinear" ? 2 : 1;
        // Packs the second source's flag word, with 5 in the low bits. Compressed, repeating,
        // mip-mapped and trilinear gives 0x12100105.
        uint32_t expected = 5 | format << 8 | uint32_t{p.repeat} << 20 | mip << 24 | filter << 28;

        ShaderAssembler assembler;
        auto bytes = assembler.assemble("fragment", p.source.fragment);
        ASSERT_GE(bytes->length(), 31u);
        // The second source starts 16 bytes into the first instruction. Its flag word lies 4 bytes
        // further, past the register number and two more bytes, hence the second jump.
        bytes->setPosition(7 + 16);
        EXPECT_EQ(bytes->readUnsignedShort(), 0u) << p.source.name;  // fs0
        bytes->setPosition(7 + 20);
        EXPECT_EQ(bytes->readUnsignedInt(), expected) << p.source.name << p.source.fragment;
    }
    // The set drops duplicates, so 72 names mean that no two programs share one.
    EXPECT_EQ(names.size(), 72u);
    EXPECT_TRUE(names.count("QB_i.13"));
    EXPECT_TRUE(names.count("QB_i.0"));
}

}  // namespace

#include "platform/Error.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/HeadlessGpuDevice.h"

TEST(EnginePrograms, AssembleAndLinkOnTheGpu) {
    auto context = platform::make<platform::gpu::GpuContext>(
        platform::gpu::HeadlessGpuDevice::create(), "baseline");
    ShaderAssembler assembler;
    auto programs = engine_programs::fixedPrograms();
    for (const auto& image : engine_programs::imagePrograms()) programs.push_back(image.source);
    for (const auto& p : programs) {
        auto program = assembler.assemble2(context.get(), 1, p.vertex, p.fragment);
        EXPECT_TRUE(program) << p.name;
    }
    // A failed assembly hands the upload an empty array, which it refuses.
    EXPECT_THROW(assembler.assemble2(context.get(), 1, "mov op, va99", "mov oc, v0"),
                 platform::Error);
    // Disposed last, because the assemble2() calls above need the context.
    context->dispose(false);
}
