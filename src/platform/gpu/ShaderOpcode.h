#pragma once

#include <cstdint>

namespace platform::gpu {

// What the byte code reader and the translator need to know of each opcode of the version-1
// instruction set.
struct ShaderOpcode {
    uint32_t code;
    const char* name;
    uint8_t sources;     // 0, 1 or 2 (tex: the coordinates and the sampler)
    bool destination;    // false for kil
    uint8_t matrixRows;  // m33 3, m34 3, m44 4: registers the second source spans
    bool fragmentOnly;
    bool sampler;  // the second source is a sampler field

    // The opcode of that code, or nullptr when version 1 has none.
    static const ShaderOpcode* find(uint32_t code);
};

namespace op {
inline constexpr uint32_t MOV = 0x00, ADD = 0x01, SUB = 0x02, MUL = 0x03, DIV = 0x04, RCP = 0x05,
                          MIN = 0x06, MAX = 0x07, FRC = 0x08, SQT = 0x09, RSQ = 0x0A, POW = 0x0B,
                          LOG = 0x0C, EXP = 0x0D, NRM = 0x0E, SIN = 0x0F, COS = 0x10, CRS = 0x11,
                          DP3 = 0x12, DP4 = 0x13, ABS = 0x14, NEG = 0x15, SAT = 0x16, M33 = 0x17,
                          M44 = 0x18, M34 = 0x19, KIL = 0x27, TEX = 0x28, SGE = 0x29, SLT = 0x2A,
                          SGN = 0x2B, SEQ = 0x2C, SNE = 0x2D;
}  // namespace op

}  // namespace platform::gpu
