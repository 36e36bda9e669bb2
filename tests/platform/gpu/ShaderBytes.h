/*
 * Builds shader byte code in memory for the tests. The helper functions describe operands, and
 * Shader appends them to a byte vector behind a fixed header as instructions of 24 bytes, low byte
 * first. Nothing is validated on the way, so tests can also write code that an upload must refuse.
 * The result goes to a program's upload as a ByteArray.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Object.h"
#include "platform/gpu/ShaderCode.h"
#include "platform/gpu/ShaderOpcode.h"
#include "platform/utils/ByteArray.h"

// Shader byte code written by hand, token by token, for the GPU tests (the platform cannot use
// the engine's assembler).
namespace gpu_test {

namespace reg = platform::gpu::reg;
namespace op = platform::gpu::op;

// A source operand, packed into 8 bytes by Shader::source, which uses an order different from that
// of the fields here.
struct Src {
    uint8_t type;
    uint16_t number;
    uint8_t swizzle = 0xE4;
    uint8_t indexType = 0;
    uint16_t word = 0;  // 0x8000 + component for relative addressing
    uint8_t offset = 0;
};
struct Dst {
    uint8_t type;
    uint16_t number;
    // One bit per component, so 0xF writes all four and 0 writes nothing, which an upload refuses.
    uint8_t mask = 0xF;
};

// Sampler flag words as the assembler writes them.
constexpr uint32_t SAMPLE_NEAREST = 5;
constexpr uint32_t SAMPLE_LINEAR = 5 | 1u << 28;
// The mip and repeat values are only single fields and must be combined with a SAMPLE_ value. For
// example, SAMPLE_LINEAR | REPEAT is 0x10100005.
constexpr uint32_t MIP_NEAREST = 1u << 24;
constexpr uint32_t MIP_LINEAR = 2u << 24;
constexpr uint32_t REPEAT = 1u << 20;

inline Src va(uint16_t n, uint8_t swizzle = 0xE4) {
    return {reg::ATTRIBUTE, n, swizzle};
}
inline Src vc(uint16_t n, uint8_t swizzle = 0xE4) {
    return {reg::CONSTANT, n, swizzle};
}
// Yields the same operand as vc: the shader's kind in the header decides which constant bank is
// meant. The same holds for ft and vt.
inline Src fc(uint16_t n, uint8_t swizzle = 0xE4) {
    return {reg::CONSTANT, n, swizzle};
}
inline Src vt(uint16_t n, uint8_t swizzle = 0xE4) {
    return {reg::TEMPORARY, n, swizzle};
}
inline Src ft(uint16_t n, uint8_t swizzle = 0xE4) {
    return {reg::TEMPORARY, n, swizzle};
}
inline Src v(uint16_t n, uint8_t swizzle = 0xE4) {
    return {reg::VARYING, n, swizzle};
}
// vc[index.component + offset]
inline Src vcAt(Src index, uint8_t component, uint8_t offset) {
    // The number field holds the index register's number and not a constant's. For example,
    // vcAt(va(2), 1, 5) stores number 2, the attribute type as index type, word 0x8001 and offset
    // 5; the index's own swizzle is dropped.
    return {reg::CONSTANT, index.number, 0xE4, index.type, uint16_t(0x8000 + component), offset};
}
inline Dst out(uint8_t mask = 0xF) {
    return {reg::OUTPUT, 0, mask};
}
inline Dst toV(uint16_t n, uint8_t mask = 0xF) {
    return {reg::VARYING, n, mask};
}
inline Dst toT(uint16_t n, uint8_t mask = 0xF) {
    return {reg::TEMPORARY, n, mask};
}

// The adding methods return the same object so that calls can be chained. A chain that starts from
// vertex() or fragment() refers to a temporary, so copy the result or use it within the same
// expression.
class Shader {
public:
    explicit Shader(platform::gpu::ShaderKind kind, uint32_t version = 1) {
        // Seven bytes: a marker, the version in four bytes with the low one first, a second marker
        // and the shader's kind.
        mBytes = {0xA0,
                  uint8_t(version),
                  uint8_t(version >> 8),
                  uint8_t(version >> 16),
                  uint8_t(version >> 24),
                  0xA1,
                  uint8_t(kind)};
    }
    static Shader vertex() { return Shader(platform::gpu::ShaderKind::Vertex); }
    static Shader fragment() { return Shader(platform::gpu::ShaderKind::Fragment); }

    Shader& add(uint32_t code, Dst d, Src a) { return token(code, &d, a, nullptr, nullptr); }
    Shader& add(uint32_t code, Dst d, Src a, Src b) { return token(code, &d, a, &b, nullptr); }
    Shader& tex(Dst d, Src coordinates, uint16_t sampler, uint32_t flags, int8_t bias = 0) {
        // The sampler takes the place of the second source, also 8 bytes. A negative bias is
        // stored as its byte pattern, so -4 becomes 0xFC.
        const uint8_t s[8] = {
            uint8_t(sampler), uint8_t(sampler >> 8), uint8_t(bias),        0,
            uint8_t(flags),   uint8_t(flags >> 8),   uint8_t(flags >> 16), uint8_t(flags >> 24)};
        return token(op::TEX, &d, coordinates, nullptr, s);
    }
    Shader& kil(Src a) { return token(op::KIL, nullptr, a, nullptr, nullptr); }

    // Gives direct access for spoiling or measuring the code; instruction n starts at byte 7 + 24
    // * n as long as nothing was resized.
    std::vector<uint8_t>& raw() { return mBytes; }
    platform::Ref<platform::utils::ByteArray> bytes() const {
        return platform::make<platform::utils::ByteArray>(mBytes);
    }

private:
    void u32(uint32_t x) {
        for (int i = 0; i < 4; ++i) mBytes.push_back(uint8_t(x >> (8 * i)));
    }
    void u16(uint16_t x) {
        mBytes.push_back(uint8_t(x));
        mBytes.push_back(uint8_t(x >> 8));
    }
    void source(const Src& s) {
        u16(s.number);
        mBytes.insert(mBytes.end(), {s.offset, s.swizzle, s.type, s.indexType});
        u16(s.word);
    }
    // Appends 4 bytes of opcode, 4 of destination, 8 of first source and 8 of second source or
    // sampler. Absent parts are written as zeros, so the length stays 24 and later instructions
    // keep their offsets.
    Shader& token(uint32_t code, const Dst* d, const Src& a, const Src* b, const uint8_t* sampler) {
        u32(code);
        if (d) {
            u16(d->number);
            mBytes.insert(mBytes.end(), {d->mask, d->type});
        } else {
            u32(0);
        }
        source(a);
        if (b) {
            source(*b);
        } else if (sampler) {
            mBytes.insert(mBytes.end(), sampler, sampler + 8);
        } else {
            u32(0);
            u32(0);
        }
        return *this;
    }

    std::vector<uint8_t> mBytes;
};

}  // namespace gpu_test
