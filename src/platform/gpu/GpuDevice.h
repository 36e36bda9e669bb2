#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::gpu {

// Where a GpuContext gets its OpenGL 3.3 core context: headless (EGL without a surface) or a
// window's. Headless, the back buffer is a framebuffer object; a window's device can take the
// back buffer straight into the window's own framebuffer, so presenting copies nothing.
class GpuDevice {
public:
    virtual ~GpuDevice() = default;
    // Makes the device's GL context current on this thread (cheap when it already is).
    virtual void makeCurrent() = 0;
    // The height in pixels of a window framebuffer (framebuffer 0, with depth and stencil) that
    // the back buffer may be drawn into; -1 when there is none.
    virtual int32_t windowFramebufferHeight() const { return -1; }
    // Shows the back buffer on the device's surface: `framebuffer` 0 means it was drawn into the
    // window framebuffer already; otherwise it is that framebuffer object (top row first), which
    // a window copies in flipped. Then the window swaps; a headless device does nothing.
    virtual void present(uint32_t framebuffer, int32_t width, int32_t height) = 0;
};

// Makes a device, or throws platform::Error when none can be had.
using GpuDeviceFactory = std::function<std::unique_ptr<GpuDevice>()>;

}  // namespace platform::gpu
