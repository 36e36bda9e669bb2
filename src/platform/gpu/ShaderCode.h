#pragma once

#include <cstdint>
#include <vector>

namespace platform::gpu {

// One shader program of byte code, read and checked (ShaderByteCodeReader): what the translator
// to GLSL works from. Register type codes as the byte code writes them.
namespace reg {
inline constexpr uint8_t ATTRIBUTE = 0;
inline constexpr uint8_t CONSTANT = 1;
inline constexpr uint8_t TEMPORARY = 2;
inline constexpr uint8_t OUTPUT = 3;
inline constexpr uint8_t VARYING = 4;
inline constexpr uint8_t SAMPLER = 5;
inline constexpr uint8_t DEPTH = 6;
}  // namespace reg

enum class ShaderKind : uint8_t { Vertex = 0, Fragment = 1 };

struct ShaderDestination {
    uint8_t type = 0;
    uint16_t number = 0;
    uint8_t mask = 0;  // bit 0 x ... bit 3 w
};

struct ShaderSource {
    uint8_t type = 0;
    uint16_t number = 0;  // for relative addressing: the number of the index register
    uint8_t swizzle = 0;  // two bits a component, component 0 lowest
    bool relative = false;
    uint8_t indexType = 0;
    uint8_t indexSelect = 0;  // component of the index register, 0..3
    uint8_t offset = 0;
};

struct ShaderSampler {
    uint16_t number = 0;
    int8_t bias = 0;  // in eighths
    uint32_t flags = 0;

    uint32_t filter() const { return flags >> 28 & 0xF; }
    uint32_t mipmap() const { return flags >> 24 & 0xF; }
    uint32_t wrap() const { return flags >> 20 & 0xF; }
};

struct ShaderInstruction {
    uint32_t opcode = 0;
    ShaderDestination destination;
    ShaderSource a;
    ShaderSource b;
    ShaderSampler sampler;  // tex only
};

struct ShaderCode {
    ShaderKind kind = ShaderKind::Vertex;
    uint32_t version = 1;
    std::vector<ShaderInstruction> instructions;
};

}  // namespace platform::gpu
