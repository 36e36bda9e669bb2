#pragma once

#include <memory>

#include "platform/gpu/GpuDevice.h"

namespace platform::desktop {

class WindowSurface;

// A GPU device on the window's GL context: contexts draw their back buffer straight into the
// window's framebuffer (or, when it has no depth and stencil, into a framebuffer object copied
// in) and present into the window. The context belongs to the window; once the window is gone the
// device draws nothing.
class WindowGpuDevice final : public gpu::GpuDevice {
public:
    explicit WindowGpuDevice(std::weak_ptr<WindowSurface> surface) : mSurface(std::move(surface)) {}
    void makeCurrent() override;
    int32_t windowFramebufferHeight() const override;
    void present(uint32_t framebuffer, int32_t width, int32_t height) override;

private:
    std::weak_ptr<WindowSurface> mSurface;
};

}  // namespace platform::desktop
