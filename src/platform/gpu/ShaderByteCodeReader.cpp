/*
 * Turns shader byte code into a ShaderCode, or throws at the first rule it breaks. The header and
 * the length are checked first, then the tokens are walked in order; for each, the opcode table
 * decides which operand slots are decoded and which must be zero. A local Reader carries the
 * shader kind and the token's index, so register checks follow the kind and errors name the
 * instruction.
 */
#include "platform/gpu/ShaderByteCodeReader.h"

#include <string>

#include "platform/Error.h"
#include "platform/gpu/ShaderOpcode.h"

namespace platform::gpu {

namespace {

// A marker byte, four version bytes, a second marker and the kind byte.
constexpr size_t kHeaderSize = 7;
// Four bytes of opcode, four of destination, eight of first source, eight of second source or
// sampler.
constexpr size_t kTokenSize = 24;

const char* kindName(ShaderKind kind) {
    return kind == ShaderKind::Vertex ? "vertex" : "fragment";
}

[[noreturn]] void refuse(const std::string& why) {
    throw Error("Invalid shader byte code: " + why);
}

[[noreturn]] void refuseAt(size_t token, const std::string& why) {
    refuse(why + " (instruction " + std::to_string(token) + ")");
}

// Built byte by byte, so the value is little-endian on every host and p needs no alignment.
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t u16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

bool allZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != 0) return false;
    }
    return true;
}

bool readable(ShaderKind kind, uint8_t type) {
    if (kind == ShaderKind::Vertex) {
        return type == reg::ATTRIBUTE || type == reg::CONSTANT || type == reg::TEMPORARY ||
               type == reg::VARYING;
    }
    return type == reg::CONSTANT || type == reg::TEMPORARY || type == reg::VARYING;
}

bool writable(ShaderKind kind, uint8_t type) {
    if (type == reg::TEMPORARY || type == reg::OUTPUT || type == reg::VARYING) return true;
    return kind == ShaderKind::Fragment && type == reg::DEPTH;
}

class Reader {
public:
    Reader(ShaderKind kind, size_t token) : mKind(kind), mToken(token) {}

    // The number is in bytes 0 and 1, the mask in byte 2 and the type in byte 3.
    ShaderDestination destination(const uint8_t* p) const {
        ShaderDestination d{p[3], u16(p), p[2]};
        if (!writable(mKind, d.type))
            fail("register type " + std::to_string(d.type) + " cannot be written in a " +
                 kindName(mKind) + " program");
        checkNumber(d.type, d.number, 1);
        // At least one component must be written, and bits above w are refused.
        if (d.mask == 0 || d.mask > 0xF) fail("bad write mask");
        return d;
    }

    // rows is how many consecutive registers the operand covers, more than one only for a matrix.
    ShaderSource source(const uint8_t* p, uint8_t rows) const {
        ShaderSource s;
        s.number = u16(p);
        s.offset = p[2];
        s.swizzle = p[3];
        s.type = p[4];
        s.indexType = p[5];
        const uint16_t word = u16(p + 6);
        if (!readable(mKind, s.type))
            fail("register type " + std::to_string(s.type) + " cannot be read in a " +
                 kindName(mKind) + " program");
        // A zero last word means a direct operand. Otherwise bit 15 must be set and bits 0 and 1
        // pick the index component: 0x8002 selects component 2, while 0x8004 is refused for its
        // stray bit.
        if (word == 0) {
            if (s.offset != 0 || s.indexType != 0) fail("bad direct operand");
            checkNumber(s.type, s.number, rows);
            return s;
        }
        if ((word & 0x7FFC) != 0 || !(word & 0x8000)) fail("bad relative operand");
        if (mKind != ShaderKind::Vertex || s.type != reg::CONSTANT)
            fail("relative addressing reads vertex constants only");
        if (s.indexType != reg::ATTRIBUTE && s.indexType != reg::CONSTANT &&
            s.indexType != reg::TEMPORARY)
            fail("bad index register");
        // Here number names the index register, so it is held to the limit of indexType and not to
        // that of the constants.
        checkNumber(s.indexType, s.number, 1);
        s.relative = true;
        s.indexSelect = uint8_t(word & 3);
        return s;
    }

    ShaderSampler sampler(const uint8_t* p) const {
        ShaderSampler s{u16(p), int8_t(p[2]), u32(p + 4)};
        checkNumber(reg::SAMPLER, s.number, 1);
        const uint32_t f = s.flags;
        // The flags are four-bit fields above a low byte that must be 5, the value of
        // reg::SAMPLER. 0x00100005, for example, has wrap 1 and zero in the other fields.
        const uint32_t format = f >> 8 & 0xF, dimension = f >> 12 & 0xF, special = f >> 16 & 0xF;
        if (p[3] != 0 || (f & 0xFF) != 5 || format > 2 || special > 7 || s.wrap() > 1 ||
            s.mipmap() > 2 || s.filter() > 1)
            fail("bad sampler field");
        if (dimension != 0) fail("only 2d samplers are supported");
        return s;
    }

    [[noreturn]] void fail(const std::string& why) const { refuseAt(mToken, why); }

private:
    // number + rows is one past the last register used, so it may equal the limit: four rows from
    // vertex constant 124 reach 128 and pass, from 125 they reach 129 and fail. A limit of 0
    // refuses every number.
    void checkNumber(uint8_t type, uint32_t number, uint32_t rows) const {
        if (number + rows > ShaderByteCodeReader::registerLimit(mKind, type)) {
            fail("register " + std::to_string(number) + " of type " + std::to_string(type) +
                 " is out of range");
        }
    }

    ShaderKind mKind;
    size_t mToken;
};

}  // namespace

uint32_t ShaderByteCodeReader::registerLimit(ShaderKind kind, uint8_t type) {
    const bool vertex = kind == ShaderKind::Vertex;
    switch (type) {
        case reg::ATTRIBUTE:
            return vertex ? 8 : 0;
        case reg::CONSTANT:
            return vertex ? 128 : 28;
        case reg::TEMPORARY:
            return 8;
        case reg::OUTPUT:
            return 1;
        case reg::VARYING:
            return 8;
        case reg::SAMPLER:
            return vertex ? 0 : 8;
        case reg::DEPTH:
            return vertex ? 0 : 1;
        default:
            return 0;
    }
}

ShaderCode ShaderByteCodeReader::read(std::span<const uint8_t> bytes, ShaderKind expected) {
    if (bytes.size() < kHeaderSize) refuse("shorter than its header");
    if (bytes[0] != 0xA0 || bytes[5] != 0xA1) refuse("bad header");
    ShaderCode code;
    code.version = u32(&bytes[1]);
    if (code.version != 1) refuse("unsupported version " + std::to_string(code.version));
    if (bytes[6] != uint8_t(expected)) {
        refuse(std::string("expected a ") + kindName(expected) + " program");
    }
    code.kind = expected;
    const size_t body = bytes.size() - kHeaderSize;
    if (body % kTokenSize != 0) refuse("length is not a whole number of instructions");
    const size_t count = body / kTokenSize;
    if (count > MAX_INSTRUCTIONS) refuse("more than 2048 instructions");
    code.instructions.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* t = bytes.data() + kHeaderSize + i * kTokenSize;
        Reader r(expected, i);
        ShaderInstruction in;
        in.opcode = u32(t);
        const ShaderOpcode* op = ShaderOpcode::find(in.opcode);
        // fail does not return, so op is non-null from here on.
        if (!op) r.fail("unknown opcode " + std::to_string(in.opcode));
        if (op->fragmentOnly && expected == ShaderKind::Vertex)
            r.fail(std::string(op->name) + " is allowed in fragment programs only");
        if (op->destination) {
            in.destination = r.destination(t + 4);
        } else if (!allZero(t + 4, 4)) {
            r.fail("operand where none is expected");
        }
        // Each opcode in the table has at least one source, so this slot is read without a test.
        in.a = r.source(t + 8, 1);
        // tex also counts two sources, so the sampler has to be tested first or its field would be
        // read as a register.
        if (op->sampler) {
            in.sampler = r.sampler(t + 16);
        } else if (op->sources == 2) {
            // matrixRows is 0 outside the matrix opcodes, where one register is read. For m44 a
            // second source of 10 covers registers 10 to 13.
            in.b = r.source(t + 16, op->matrixRows ? op->matrixRows : 1);
        } else if (!allZero(t + 16, 8)) {
            r.fail("operand where none is expected");
        }
        code.instructions.push_back(in);
    }
    return code;
}

}  // namespace platform::gpu
