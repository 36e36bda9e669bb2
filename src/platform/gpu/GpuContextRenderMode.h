#pragma once

namespace platform::gpu {

// The render modes of GpuStage::requestGpuContext; both get the same context here.
class GpuContextRenderMode {
public:
    GpuContextRenderMode() = delete;

    static constexpr const char* AUTO = "auto";
    static constexpr const char* SOFTWARE = "software";
};

}  // namespace platform::gpu
