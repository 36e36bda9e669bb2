/*
 * Forwards context, framebuffer height and present calls to the window surface through a weak
 * pointer; once the surface is gone they do nothing and the height is -1.
 */
#include "platform/desktop/WindowGpuDevice.h"

#include "platform/desktop/WindowSurface.h"

namespace platform::desktop {

void WindowGpuDevice::makeCurrent() {
    if (auto surface = mSurface.lock()) surface->makeCurrent();
}

int32_t WindowGpuDevice::windowFramebufferHeight() const {
    auto surface = mSurface.lock();
    return surface ? surface->backBufferFramebufferHeight() : -1;
}

void WindowGpuDevice::present(uint32_t framebuffer, int32_t width, int32_t height) {
    if (auto surface = mSurface.lock()) surface->present(framebuffer, width, height);
}

}  // namespace platform::desktop
