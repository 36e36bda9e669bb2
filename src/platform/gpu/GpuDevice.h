#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::gpu {

// Where a GpuContext gets its OpenGL 3.3 core context: headless (EGL without a surface) or a
// window's. Rendering always goes to a framebuffer object; a device with a window shows it.
class GpuDevice {
public:
    virtual ~GpuDevice() = default;
    // Makes the device's GL context current on this thread (cheap when it already is).
    virtual void makeCurrent() = 0;
    // Shows the back buffer (framebuffer object `framebuffer`, top row first) on the device's
    // surface: a window blits it flipped and swaps; a headless device does nothing.
    virtual void present(uint32_t framebuffer, int32_t width, int32_t height) = 0;
};

// Makes a device, or throws platform::Error when none can be had.
using GpuDeviceFactory = std::function<std::unique_ptr<GpuDevice>()>;

}  // namespace platform::gpu
