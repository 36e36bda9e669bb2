#pragma once

#include <cstdint>
#include <span>

#include "platform/gpu/ShaderCode.h"

namespace platform::gpu {

// Reads one shader program of byte code and checks everything the translator relies on: the
// header (0xA0, version 1, 0xA1, the expected shader type), whole 24-byte tokens, known opcodes
// allowed in this kind of program, register types that this kind of program may read or write,
// register numbers within the version-1 limits, write masks, relative addressing (vertex
// constants only, indexed by an attribute, constant or temporary), sampler fields, and zero
// bytes in unused operand slots. Anything else is refused with platform::Error, so bad byte code
// never reaches the driver.
class ShaderByteCodeReader {
public:
    static constexpr uint32_t MAX_INSTRUCTIONS = 2048;

    static ShaderCode read(std::span<const uint8_t> bytes, ShaderKind expected);

    // Registers of a type that a program of that kind may use (0: none).
    static uint32_t registerLimit(ShaderKind kind, uint8_t type);
};

}  // namespace platform::gpu
