#pragma once

namespace platform::gpu {

// The formats of GpuContext::setVertexBufferAt: how many 32-bit values of each vertex an
// attribute reads. "bytes4" reads one value as four unsigned bytes scaled to 0..1.
class GpuContextVertexBufferFormat {
public:
    GpuContextVertexBufferFormat() = delete;

    static constexpr const char* BYTES_4 = "bytes4";
    static constexpr const char* FLOAT_1 = "float1";
    static constexpr const char* FLOAT_2 = "float2";
    static constexpr const char* FLOAT_3 = "float3";
    static constexpr const char* FLOAT_4 = "float4";
};

}  // namespace platform::gpu
