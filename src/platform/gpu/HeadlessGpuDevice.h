#pragma once

#include "platform/gpu/GpuDevice.h"

namespace platform::gpu {

// An OpenGL 3.3 core context on EGL's surfaceless platform: no window and no GPU needed (the
// driver renders in software where there is no GPU).
class HeadlessGpuDevice final : public GpuDevice {
public:
    // Throws platform::Error when EGL cannot give such a context.
    HeadlessGpuDevice();
    ~HeadlessGpuDevice() override;
    HeadlessGpuDevice(const HeadlessGpuDevice&) = delete;
    HeadlessGpuDevice& operator=(const HeadlessGpuDevice&) = delete;

    void makeCurrent() override;
    // Hands the frame's drawing to the driver and waits for it: a software renderer otherwise
    // keeps queueing the commands of frame after frame (tens of MiB) until something reads the
    // pixels back.
    void present(uint32_t, int32_t, int32_t) override;

    static std::unique_ptr<GpuDevice> create() { return std::make_unique<HeadlessGpuDevice>(); }

private:
    void* mContext = nullptr;
};

}  // namespace platform::gpu
