#pragma once

#include <cstdint>
#include <vector>

#include "platform/gpu/GlslTranslator.h"

namespace platform::gpu {

// A translated pair of shader programs compiled and linked by the driver, shared by every
// GpuProgram of its context that uploads the same bytes. Its GL name dies with its context.
struct LinkedProgram {
    uint32_t id = 0;
    GlslProgram code;
    std::vector<int32_t> vertexLocations;    // uniform location of vc[i]
    std::vector<int32_t> fragmentLocations;  // uniform location of fc[i]
    uint64_t vertexSynced = 0;               // constant bank stamps last uploaded
    uint64_t fragmentSynced = 0;
};

}  // namespace platform::gpu
