#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/GlslTranslator.h"

namespace platform::gpu {

// A program compiled and linked by the driver, with its uniform locations and the constant bank
// stamps it last uploaded (uniforms belong to the driver's program). Byte code that differs only
// in its sampler flags translates to the same GLSL, so its pairs share one: a software
// rasteriser keeps every program's compiled code, and the same code twice costs memory only.
// Its GL name dies with its context.
struct DriverProgram {
    uint32_t id = 0;
    std::vector<int32_t> vertexLocations;    // uniform location of vc[i]
    std::vector<int32_t> fragmentLocations;  // uniform location of fc[i]
    uint64_t vertexSynced = 0;               // constant bank stamps last uploaded
    uint64_t fragmentSynced = 0;
};

// A translated pair of shader programs, shared by every GpuProgram of its context that uploads
// the same bytes; its sampler units are its own, its driver program may be shared.
struct LinkedProgram {
    std::shared_ptr<DriverProgram> driver;
    GlslProgram code;
};

}  // namespace platform::gpu
