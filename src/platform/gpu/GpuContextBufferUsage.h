#pragma once

namespace platform::gpu {

// How often a vertex or index buffer is expected to change.
class GpuContextBufferUsage {
public:
    GpuContextBufferUsage() = delete;

    static constexpr const char* STATIC_DRAW = "staticDraw";
    static constexpr const char* DYNAMIC_DRAW = "dynamicDraw";
};

}  // namespace platform::gpu
