/*
 * Single-bit flags to be joined with |: COLOR | STENCIL is 5, and ALL is 1 | 2 | 4.
 */
#pragma once

#include <cstdint>

namespace platform::gpu {

// The buffers GpuContext::clear clears.
class GpuContextClearMask {
public:
    GpuContextClearMask() = delete;

    static constexpr uint32_t COLOR = 1;
    static constexpr uint32_t DEPTH = 2;
    static constexpr uint32_t STENCIL = 4;
    static constexpr uint32_t ALL = 7;
};

}  // namespace platform::gpu
