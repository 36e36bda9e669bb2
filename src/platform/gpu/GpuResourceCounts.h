#pragma once

#include <cstdint>

namespace platform::gpu {

// The GPU objects of one context that exist and are not disposed: what a test reads to show
// that nothing leaks.
struct GpuResourceCounts {
    int32_t textures = 0;
    int32_t vertexBuffers = 0;
    int32_t indexBuffers = 0;
    int32_t programs = 0;

    int32_t total() const { return textures + vertexBuffers + indexBuffers + programs; }
    bool operator==(const GpuResourceCounts&) const = default;
};

}  // namespace platform::gpu
