#pragma once

namespace platform::gpu {

// Which constant bank GpuContext::setProgramConstantsFromVector and ...FromMatrix write.
class GpuContextProgramType {
public:
    GpuContextProgramType() = delete;

    static constexpr const char* VERTEX = "vertex";
    static constexpr const char* FRAGMENT = "fragment";
};

}  // namespace platform::gpu
