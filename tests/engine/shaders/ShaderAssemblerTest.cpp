/*
 * Checks the shader assembler byte by byte: header, operands, sampler options, relative addresses,
 * register limits, messages and trace output. Most tests pass a short source to ok(), which
 * requires an empty error, and then compare the bytes at fixed offsets with expected values. Tests
 * that expect a refusal call assemble() directly and read error(). The assembler is shared by the
 * calls within a test, so these also show what one call leaves behind for the next. The closing
 * tests feed it very long lines and randomly altered programs.
 */
#include "engine/shaders/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/Trace.h"

using engine::shaders::ShaderAssembler;
using Bytes = std::vector<uint8_t>;

namespace {

// Offsets into the byte code of a one-instruction program: the 7-byte header, then the token.
constexpr size_t kToken = 7;
// The mask follows the 4-byte opcode and the 2-byte register number, at byte 13 of the program.
constexpr size_t kDestMask = kToken + 4 + 2;
// Each source takes 8 bytes, so they start at bytes 15 and 23 and the program ends at 31.
constexpr size_t kSource1 = kToken + 8;
constexpr size_t kSource2 = kToken + 16;

// GoogleTest builds a new fixture for each test, so assembler state and captured trace carry over
// between the calls of one test but not from one test to another.
class ShaderAssemblerTest : public ::testing::Test {
protected:
    // Assembles source that must be valid and answers its bytes.
    Bytes ok(const std::string& mode, std::string_view source, uint32_t version = 1,
             bool ignorelimits = false) {
        // The error check does not stop the test: after a refusal the result is empty. Tests that
        // index into it directly must therefore assert its size first.
        auto bytes = assembler.assemble(mode, source, version, ignorelimits);
        EXPECT_EQ(assembler.error(), "") << source;
        // Returned by value, so the caller's bytes stay as they are when the assembler runs again.
        return bytes->vector();
    }
    Bytes slice(const Bytes& bytes, size_t from, size_t n) {
        // A range past the end gives an empty result, so that a program that is too short fails
        // the comparison instead of being read out of bounds.
        if (from + n > bytes.size()) return {};
        return Bytes(bytes.begin() + from, bytes.begin() + from + n);
    }

    platform::TraceCapture trace;
    ShaderAssembler assembler;
};

TEST_F(ShaderAssemblerTest, EmptySourceGivesTheHeaderAlone) {
    // The header is 0xA0, the version as four bytes with the lowest first, 0xA1, and then 0 for a
    // vertex or 1 for a fragment program.
    EXPECT_EQ(ok("vertex", ""), (Bytes{0xA0, 1, 0, 0, 0, 0xA1, 0}));
    EXPECT_EQ(ok("fragment", "", 2), (Bytes{0xA0, 2, 0, 0, 0, 0xA1, 1}));
    EXPECT_EQ(assembler.bytecode()->endian(), "littleEndian");
}

TEST_F(ShaderAssemblerTest, MatrixInstructionIsOneToken) {
    // After the 7-byte header come opcode 0x18, the destination with full mask 0x0F and type 3,
    // va0 as number 0 of type 0, and vc1 as number 1 of type 1. The matrix is named by its first
    // register alone.
    Bytes expected{0xA0, 0x01, 0x00, 0x00, 0x00, 0xA1, 0x00, 0x18, 0x00, 0x00, 0x00,
                   0x00, 0x00, 0x0F, 0x03, 0x00, 0x00, 0x00, 0xE4, 0x00, 0x00, 0x00,
                   0x00, 0x01, 0x00, 0x00, 0xE4, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(ok("vertex", "m44 op, va0, vc1"), expected);
    // Operands need no separator, a comment is cut off, blanks around a line do not count.
    EXPECT_EQ(ok("vertex", "m44 op va0 vc1"), expected);
    EXPECT_EQ(ok("vertex", "  m44 op, va0, vc1 // the position\t"), expected);
}

TEST_F(ShaderAssemblerTest, ReturnsANewArrayEachCall) {
    auto first = assembler.assemble("vertex", "mov op, va0");
    auto second = assembler.assemble("vertex", "mov op, va0\nmov vt0, va1");
    EXPECT_NE(first.get(), second.get());
    // bytecode() follows the latest call, while the array from the earlier call keeps its own 31
    // bytes. A caller may hold on to a result across calls.
    EXPECT_EQ(assembler.bytecode().get(), second.get());
    EXPECT_EQ(first->length(), 7u + 24);
    EXPECT_EQ(second->length(), 7u + 48);
}

TEST_F(ShaderAssemblerTest, SourceSwizzles) {
    // A swizzle holds two bits per component, the first in the lowest bits, with x=0, y=1, z=2 and
    // w=3. Missing components repeat the last one given: ".xy" is read as x, y, y, y, which is 0 +
    // 4 + 16 + 64 = 0x54. With no components the order is x, y, z, w, or 0xE4.
    const std::pair<const char*, uint8_t> cases[] = {
        {"", 0xE4},   {".x", 0x00},  {".xy", 0x54}, {".xyz", 0xA4},
        {".w", 0xFF}, {".zw", 0xFE}, {".yx", 0x01}, {".wzyx", 0x1B},
    };
    for (auto [components, swizzle] : cases) {
        Bytes b = ok("vertex", std::string("mov vt0, va0") + components);
        ASSERT_EQ(b.size(), 31u);
        // The swizzle is the fourth byte of a source, after the two number bytes and the offset or
        // bias byte.
        EXPECT_EQ(b[kSource1 + 3], swizzle) << components;
    }
}

TEST_F(ShaderAssemblerTest, DestinationMasks) {
    // A destination has one bit per component instead: x=1, y=2, z=4, w=8. Nothing is repeated, so
    // ".xw" is 1 + 8 = 0x09.
    const std::pair<const char*, uint8_t> cases[] = {
        {"", 0x0F}, {".xyz", 0x07}, {".w", 0x08}, {".xw", 0x09}, {".y", 0x02}};
    for (auto [components, mask] : cases) {
        Bytes b = ok("vertex", std::string("mov vt0") + components + ", va0");
        ASSERT_EQ(b.size(), 31u);
        EXPECT_EQ(b[kDestMask], mask) << components;
    }
}

TEST_F(ShaderAssemblerTest, SamplerOptions) {
    struct Case {
        const char* options;
        Bytes flags;
        uint8_t bias;
    };
    // Flags are listed lowest byte first: the sampler type 5, then format with dimension above it,
    // then special bits with wrapping above, then mip with filter above. Within a field the later
    // word replaces the earlier, so "linear, nearest" ends as 0, whereas the special words add up,
    // as "centroid, ignoresampler" does to 5. A number is the bias in eighths as a signed byte:
    // -0.5 gives -4, or 0xFC, and in "2, 1.5" the last number wins with 12.
    const Case cases[] = {
        {"", {0x05, 0x00, 0x00, 0x00}, 0},
        {"<2d, linear, mipnone, repeat>", {0x05, 0x00, 0x10, 0x10}, 0},
        {"<dxt1, 2d, linear, mipnearest, repeat>", {0x05, 0x01, 0x10, 0x11}, 0},
        {"<2d, linear, miplinear, clamp>", {0x05, 0x00, 0x00, 0x12}, 0},
        {"<cube, dxt5, wrap, nomip>", {0x05, 0x12, 0x10, 0x00}, 0},
        {"<3d, video, single>", {0x05, 0x23, 0x02, 0x00}, 0},
        {"<centroid, ignoresampler>", {0x05, 0x00, 0x05, 0x00}, 0},
        {"<linear, nearest>", {0x05, 0x00, 0x00, 0x00}, 0},
        {"<dxt1, rgba>", {0x05, 0x00, 0x00, 0x00}, 0},
        {"<-0.5>", {0x05, 0x00, 0x00, 0x00}, 0xFC},
        {"<2, 1.5>", {0x05, 0x00, 0x00, 0x00}, 12},
        // Unknown words are taken as the bias: not a number, so no bias.
        {"<Linear, 3, bogus>", {0x05, 0x00, 0x00, 0x00}, 0},
    };
    for (const Case& c : cases) {
        // The same assembler takes all the cases, so a flag left over from the case before would
        // show up here. Register 3 makes the number byte differ from the zeros around it.
        Bytes b = ok("fragment", std::string("tex ft0, v0, fs3 ") + c.options);
        ASSERT_EQ(b.size(), 31u) << c.options;
        EXPECT_EQ(slice(b, kSource2, 4), (Bytes{3, 0, c.bias, 0})) << c.options;
        EXPECT_EQ(slice(b, kSource2 + 4, 4), c.flags) << c.options;
    }
}

TEST_F(ShaderAssemblerTest, OptionsCarryOverToLaterLines) {
    Bytes b = ok("fragment", "tex ft0, v0, fs0 <2d, repeat, linear>\ntex ft1, v1, fs1\n");
    ASSERT_EQ(b.size(), 7u + 48);
    EXPECT_EQ(slice(b, kSource2 + 4, 4), (Bytes{0x05, 0x00, 0x10, 0x10}));
    // The second tex has no options of its own and still gets the repeat and linear flags of the
    // first. Clearing the options at each line would give 05 00 00 00 here.
    EXPECT_EQ(slice(b, kSource2 + 24 + 4, 4), (Bytes{0x05, 0x00, 0x10, 0x10}));
}

TEST_F(ShaderAssemblerTest, RelativeAddressing) {
    Bytes b = ok("vertex", "mov vt0, vc[va0.x+5]");
    // A relative source holds the index register's number (2 bytes), the offset, the swizzle, the
    // type of the register being indexed, the type of the index register, the index component and
    // the marker 0x80. Here that is va0, offset 5, no swizzle, vc as 1, va as 0 and x as 0.
    EXPECT_EQ(slice(b, kSource1, 8), (Bytes{0x00, 0x00, 0x05, 0xE4, 0x01, 0x00, 0x00, 0x80}));
    // The number is the index register's; the selector and the components are encoded.
    b = ok("vertex", "mov vt0, vc[vt3.y+7].xy");
    EXPECT_EQ(slice(b, kSource1, 8), (Bytes{0x03, 0x00, 0x07, 0x54, 0x01, 0x02, 0x01, 0x80}));
    b = ok("vertex", "add vt0, va1, vc[va2.w]");
    EXPECT_EQ(slice(b, kSource2, 8), (Bytes{0x02, 0x00, 0x00, 0xE4, 0x01, 0x00, 0x03, 0x80}));
}

TEST_F(ShaderAssemblerTest, InstructionsWithoutDestination) {
    Bytes kil = ok("fragment", "kil ft0.x");
    // With no destination, its four bytes stay zero and the source keeps its usual place at byte 8
    // of the token. The first operand must not slide into the destination field.
    EXPECT_EQ(slice(kil, kToken, 24), (Bytes{0x27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00,
                                             0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Bytes els = ok("fragment", "els", 2);
    Bytes expected(24, 0);
    expected[0] = 0x20;
    EXPECT_EQ(slice(els, kToken, 24), expected);
    Bytes ife = ok("fragment", "ife ft1.x, fc2.y", 2);
    // Both operands are sources here, at bytes 8 and 16. The single component of fc2.y fills all
    // four places, which gives 0x55.
    EXPECT_EQ(slice(ife, kToken, 24), (Bytes{0x1C, 0, 0, 0, 0, 0, 0, 0,    1, 0, 0, 0x00,
                                             2,    0, 0, 0, 2, 0, 0, 0x55, 1, 0, 0, 0}));
}

TEST_F(ShaderAssemblerTest, AliasesNameTheirRegisters) {
    // op, oc, od, v, i and fi are the outputs and the varyings.
    Bytes b = ok("vertex", "mov op, va0\nmov v3, va1");
    // Bytes 4 to 7 of a token are the destination: number, mask and type. op is output 0 of type
    // 3, and v3 on the next line is varying 3 of type 4.
    EXPECT_EQ(slice(b, kToken + 4, 4), (Bytes{0, 0, 0x0F, 3}));
    EXPECT_EQ(slice(b, kToken + 24 + 4, 4), (Bytes{3, 0, 0x0F, 4}));
    // "i2" is no operand at all: the line has one.
    ShaderAssembler other;
    // Called directly because ok() would fail on the error that is expected here.
    other.assemble("vertex", "mov i2, va2");
    EXPECT_NE(other.error(), "");
    b = ok("fragment", "mov oc, fi1\nmov od, ft0");
    // The slice covers the destination and the first source, so it shows oc as output 0 of type 3
    // and fi1 as varying 1 of type 4.
    EXPECT_EQ(slice(b, kToken + 4, 12), (Bytes{0, 0, 0x0F, 3, 1, 0, 0, 0xE4, 4, 0, 0, 0}));
    EXPECT_EQ(slice(b, kToken + 24 + 4, 4), (Bytes{0, 0, 0x0F, 6}));
}

TEST_F(ShaderAssemblerTest, RegisterLimitsFollowTheVersion) {
    struct Case {
        const char* mode;
        const char* source;
        uint32_t version;
        bool ignorelimits;
        bool accepted;
    };
    // Several cases sit on both sides of a limit: in version 1 vc127 passes and vc128 does not,
    // and in version 2 the last one is vc250. Ignoring the limits raises the bound to 1024 instead
    // of removing it. Version 0 is not held to the version 1 limit, so vt8 passes there, and fd
    // takes number 9 in version 1 but only 0 in version 2.
    const Case cases[] = {
        {"vertex", "mov vt7, vc127", 1, false, true},
        {"vertex", "mov vt0, vc128", 1, false, false},
        {"vertex", "mov vt27, vc250", 2, false, true},
        {"vertex", "mov vt0, vc251", 2, false, false},
        {"vertex", "mov vt8, va0", 1, false, false},
        {"vertex", "mov vt8, va0", 2, false, true},
        {"vertex", "mov vt8, va0", 0, false, true},
        {"vertex", "mov vt0, va8", 3, false, false},
        {"vertex", "mov vt0, vc1024", 1, true, true},
        {"vertex", "mov vt0, vc1025", 1, true, false},
        {"fragment", "mov ft7, fc27", 1, false, true},
        {"fragment", "mov ft0, fc28", 1, false, false},
        {"fragment", "mov fo3, fc63", 2, false, true},
        {"fragment", "mov fo1, ft0", 1, false, false},
        {"fragment", "mov fd, ft0", 1, false, true},
        {"fragment", "mov fd9, ft0", 1, false, true},
        {"fragment", "mov fd0, ft0", 2, false, true},
        {"fragment", "mov fd1, ft0", 2, false, false},
        {"fragment", "tex ft0, v11, fs7", 2, false, true},
        {"fragment", "tex ft0, v12, fs0", 2, false, false},
    };
    for (const Case& c : cases) {
        assembler.assemble(c.mode, c.source, c.version, c.ignorelimits);
        // Compares only whether there was an error; the exact messages are checked in
        // ErrorsEmptyTheArrayAndNameTheLine.
        EXPECT_EQ(assembler.error().empty(), c.accepted)
            << c.source << " version " << c.version << ": " << assembler.error();
    }
}

TEST_F(ShaderAssemblerTest, LinesWithoutAnOpcodeAreSkipped) {
    // Opcode names are case-sensitive. An unknown one costs a warning and the line, not the
    // program: error() stays empty and the 7-byte header is still returned.
    EXPECT_EQ(ok("vertex", "MOV op, va0").size(), 7u);
    EXPECT_TRUE(trace.contains("warning: bad line 0: MOV op, va0"));

    // Runs of line breaks are one break: "xyz" is line 1.
    EXPECT_EQ(ok("vertex", "mov op, va0\r\n\r\nxyz").size(), 7u + 24);
    EXPECT_TRUE(trace.contains("warning: bad line 1: xyz"));

    // Short lines and comments are skipped quietly.
    platform::TraceCapture quiet;
    // A second capture is needed because trace already holds the two warnings from above.
    EXPECT_EQ(ok("vertex", "\n// set up\nab\n  \nmov op, va0\n\n").size(), 7u + 24);
    EXPECT_EQ(quiet.text(), "");
}

// One refused source. The error is compared as a whole: the message, a line break, then the line's
// index and its text.
struct ErrorCase {
    const char* mode;
    std::string source;
    uint32_t version;
    std::string error;
};

TEST_F(ShaderAssemblerTest, ErrorsEmptyTheArrayAndNameTheLine) {
    // Operands and lines are counted from 0 in the messages. An index without a component, as in
    // "vc[va0+5]", is not read as one relative operand, so the line seems to have three operands.
    // A relative offset has a single byte in the token, hence the range 0 to 255.
    const ErrorCase cases[] = {
        {"pixel", "mov op, va0", 1,
         "ERROR: mode needs to be \"fragment\" or \"vertex\" but is \"pixel\".\n"
         "  at line 0 mov op, va0"},
        {"fragment", "ddx ft0, vi0", 1,
         "error: opcode requires version 2.\n  at line 0 ddx ft0, vi0"},
        {"vertex", "tex vt0, va0, fs0", 1,
         "error: opcode is only allowed in fragment programs.\n  at line 0 tex vt0, va0, fs0"},
        {"vertex", "mov op, i0", 1,
         "error: wrong number of operands. found 1 but expected 2.\n  at line 0 mov op, i0"},
        {"vertex", "mov vt0, vc[va0+5]", 1,
         "error: wrong number of operands. found 3 but expected 2.\n  at line 0 mov vt0, "
         "vc[va0+5]"},
        {"vertex", "mov op, VA0", 1,
         "error: could not find register name for operand 1 (VA0).\n  at line 0 mov op, VA0"},
        {"fragment", "mov oc, va0", 1,
         "error: register operand 1 (va0) only allowed in vertex programs.\n"
         "  at line 0 mov oc, va0"},
        {"fragment", "mov oc, vc[va0.x]", 1,
         "error: register operand 1 (vc0) only allowed in vertex programs.\n"
         "  at line 0 mov oc, vc[va0.x]"},
        {"vertex", "mov op, fc0", 1,
         "error: register operand 1 (fc0) only allowed in fragment programs.\n"
         "  at line 0 mov op, fc0"},
        {"vertex", "mov vt8, va0", 1,
         "error: register operand 0 (8) index exceeds limit of 8.\n  at line 0 mov vt8, va0"},
        {"fragment", "mov fd1, ft0", 2,
         "error: register operand 0 (1) index exceeds limit of 1.\n  at line 0 mov fd1, ft0"},
        {"vertex", "mov vc[va0.x], vt0", 1,
         "error: relative can not be destination\n  at line 0 mov vc[va0.x], vt0"},
        {"vertex", "mov vt0, vc[vs0.x]", 1,
         "error: bad index register\n  at line 0 mov vt0, vc[vs0.x]"},
        {"vertex", "mov vt0, vc[va0]", 1,
         "error: bad index register select\n  at line 0 mov vt0, vc[va0]"},
        {"vertex", "mov vt0, vc[va0.x+300]", 1,
         "error: index offset 300 out of bounds. [0..255]\n  at line 0 mov vt0, vc[va0.x+300]"},
        // The line index counts the lines that remain; the line is quoted as written.
        {"vertex", "mov op, va0\n\n   mov vt8, va0 // copy", 1,
         "error: register operand 0 (8) index exceeds limit of 8.\n"
         "  at line 1    mov vt8, va0 // copy"},
    };
    for (const ErrorCase& c : cases) {
        platform::TraceCapture traced;
        auto bytes = assembler.assemble(c.mode, c.source, c.version);
        EXPECT_EQ(assembler.error(), c.error);
        EXPECT_EQ(bytes.get(), assembler.bytecode().get());
        // Even the header is gone, so a refused program cannot be taken for a short valid one.
        EXPECT_EQ(bytes->length(), 0u) << c.source;
        EXPECT_TRUE(traced.contains(c.error)) << c.source;
    }
    // The next call starts afresh.
    EXPECT_EQ(ok("vertex", "mov op, va0").size(), 31u);
}

TEST_F(ShaderAssemblerTest, AtMost2048Instructions) {
    std::string source;
    for (int i = 0; i < 2048; ++i) source += "mov vt0, va0\n";
    EXPECT_EQ(ok("vertex", source).size(), 7u + 2048 * 24);
    source += "mov vt1, va1\n";
    EXPECT_EQ(assembler.assemble("vertex", source)->length(), 0u);
    EXPECT_EQ(assembler.error(),
              "error: too many opcodes. maximum is 2048.\n  at line 2048 mov vt1, va1");
}

TEST_F(ShaderAssemblerTest, DebuggingTracesTablesAndBytes) {
    ShaderAssembler debugging(true);
    // Capturing starts after the constructor, so the tables looked for below must be traced by
    // assemble().
    platform::TraceCapture traced;
    debugging.assemble("vertex", "m44 op, va0, vc1");
    EXPECT_TRUE(traced.contains("[OpCode name=\"m44\", numRegister=3, emitCode=24, flags=16]"));
    EXPECT_TRUE(traced.contains(
        "[Register name=\"vo\", longName=\"vertex output\", emitCode=3, range=0, flags=65]"));
    // The dump shows four bytes per group and four groups per row. The 31 bytes fill one row of 16
    // and leave 15, so the last group has only three.
    EXPECT_TRUE(
        traced.contains("generated bytecode:\n a0010000 00a10018 00000000 000f0300\n "
                        "0000e400 00000001 0000e401 000000\n"));
}

TEST_F(ShaderAssemblerTest, VerboseTracesTheEncoding) {
    assembler.setVerbose(true);
    platform::TraceCapture traced;
    ok("vertex", "mov vt0, vc[va0.x+5]");
    ok("fragment", "tex ft0, v0, fs0 <linear, -0.5>");
    // The bits are those of the options alone: linear is 1 << 28, or 268435456, without the
    // sampler type 5. Only the start of the timing line is compared, since the time varies.
    for (const char* line :
         {"emit opcode=[OpCode name=\"mov\", numRegister=2, emitCode=0, flags=0]", "IS REL",
          "RELATIVE: type=0==va sel=0==.x idx=0 offset=5", "  emit sampler", "    opt: linear",
          "    bias: -0.5", "    bits: 268435456", "ShaderAssembler.assemble time: "})
        EXPECT_TRUE(traced.contains(line)) << line;
}

}  // namespace

namespace {

TEST_F(ShaderAssemblerTest, VeryLongLinesAreReadInOnePass) {
    // A register number of 20,000 digits is zero, directly and inside a relative address.
    const std::string zeros(20000, '0');
    // Comparing with the short spelling is enough: ok() reports an error on either side, so two
    // empty results cannot pass as equal.
    EXPECT_EQ(ok("vertex", "mov vt0, va" + zeros), ok("vertex", "mov vt0, va0"));
    EXPECT_EQ(ok("vertex", "mov vt0, vc[va" + zeros + ".x+1]"),
              ok("vertex", "mov vt0, vc[va0.x+1]"));
    // Options without a closing ">" are no options; the line has no instruction either.
    EXPECT_EQ(ok("fragment", std::string(300000, '<')).size(), 7u);
    // The run of "<" before the real options must neither hide them nor change the result.
    EXPECT_EQ(ok("fragment", "tex ft0, v0, fs0 " + std::string(300000, '<') + "<2d,nearest>"),
              ok("fragment", "tex ft0, v0, fs0 <2d,nearest>"));
}

// Mutated valid programs: every outcome is bytes or an error, never a crash.
TEST_F(ShaderAssemblerTest, MutatedSourceIsAssembledOrRefused) {
    // The seeds cover plain instructions, sampler options, relative addresses up to the largest
    // offset, and conditionals that need version 2. All are far longer than six characters, so six
    // edits that erase one character each cannot empty a source.
    const std::string seeds[] = {
        "m44 op, va0, vc1 \nmul v0, va1, vc0 \nmov v1, va2      \n",
        "tex ft1,  v1, fs0 <2d,clamp,linear,mipnone> \nmul  oc, ft1,  v0       \n",
        "mov vt0, vc[va0.x+5].xyz\nadd op, vt0, vc[vt1.w+255]\n",
        "ife ft0.x, fc0.y\nkil ft0.w\nels\nsge ft1, ft0, fc1\neif\nmov oc, ft1\n",
    };
    const std::string alphabet = "vofacstdipxyzw0123456789.,+[]<> \n\t/VCXOFA";
    // A fixed start value makes the sequence repeatable, and a failing source is printed with the
    // assertion.
    uint64_t state = 2024;
    // Gives a number from 0 to n - 1, so n must not be 0. The multiplication wraps around, which
    // is defined for unsigned types, and the shift drops the low bits, which vary least in this
    // kind of generator.
    auto next = [&](uint64_t n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % n;
    };
    for (int i = 0; i < 4000; ++i) {
        std::string source = seeds[next(std::size(seeds))];
        const int edits = 1 + static_cast<int>(next(6));
        for (int e = 0; e < edits; ++e) {
            // One past the last character is allowed, so that text can also be added at the end.
            // Erasing and overwriting have to check for that position themselves.
            const size_t at = next(source.size() + 1);
            switch (next(4)) {
                case 0:
                    source.insert(at, 1, alphabet[next(alphabet.size())]);
                    break;
                case 1:
                    if (at < source.size()) source.erase(at, 1);
                    break;
                case 2:
                    // Takes all byte values, including zero and bytes outside ASCII, unlike the
                    // insertion above, which stays within the alphabet.
                    if (at < source.size()) source[at] = static_cast<char>(next(256));
                    break;
                default:
                    // substr() makes a copy before the insertion, so the source can safely be
                    // inserted into itself. The copy has at most 39 characters and is shorter near
                    // the end.
                    source.insert(at, source.substr(next(source.size()), next(40)));
                    break;
            }
        }
        const bool fragment = next(2) == 0;
        // The one assembler runs through all 4000 programs, so each also meets whatever state the
        // previous one left.
        auto bytes = assembler.assemble(fragment ? "fragment" : "vertex", source, 1 + next(2));
        if (!assembler.error().empty()) {
            ASSERT_EQ(bytes->length(), 0u) << source;
        } else {
            // Without an error the result must be the header and whole 24-byte tokens. An empty
            // array would fail too, because taking 7 from 0 leaves no multiple of 24.
            ASSERT_EQ((bytes->length() - 7) % 24, 0u) << source;
        }
    }
}

}  // namespace
