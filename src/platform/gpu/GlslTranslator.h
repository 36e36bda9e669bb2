#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/ShaderCode.h"

namespace platform::gpu {

// A pair of checked shader programs (ShaderByteCodeReader) as GLSL 330 sources, with what
// drawing needs to know of them.
struct GlslProgram {
    // One texture unit for each distinct pair of sampler number and sampler flags.
    struct SamplerUnit {
        uint32_t sampler;
        uint32_t flags;
    };

    std::string vertexSource;
    std::string fragmentSource;
    uint32_t attributeMask = 0;      // bit n: the vertex program reads va<n>
    uint32_t vertexConstants = 0;    // length of the vc array (128 with relative addressing)
    uint32_t fragmentConstants = 0;  // length of the fc array
    std::vector<SamplerUnit> units;  // texture unit i samples through uniform "tex<i>"
};

// Translates the byte code into GLSL. Registers keep their names (va0, vt0, vc[1] ...); the
// vertex output is turned from the byte code's clip space (y up, depth 0..w) into OpenGL's with
// y flipped, so that row 0 of every target is the top row; varyings are the union of those the
// two programs use, set to zero before the vertex program runs; every temporary starts at zero.
class GlslTranslator {
public:
    static GlslProgram translate(const ShaderCode& vertex, const ShaderCode& fragment);
};

}  // namespace platform::gpu
