#pragma once

#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/gpu/GpuDevice.h"

namespace platform::gpu {
class GpuContext;
}

namespace platform::display {

// A GPU surface of the native stage: it asks for a GPU context and reports the outcome on a
// later turn of the main loop, with "gpuContextCreate" (the context is then gpuContext()) or
// an ErrorEvent "error" (errorID 3702) when no context can be had. After a context is lost
// (disposed with recreate) a new one is made and announced the same way.
class GpuStage : public events::EventDispatcher {
public:
    GpuStage();
    ~GpuStage() override;
    PLATFORM_CLASS_NAME("platform.display::GpuStage")

    // The context, or nullptr before the first one arrives. A lost context stays here, with
    // driverInfo "Disposed", until its replacement arrives.
    gpu::GpuContext* gpuContext() const { return mContext.get(); }

    // renderMode: "auto" or "software"; profile: a GpuContextProfile value. Other values throw
    // ArgumentError at once. A request while a live context exists announces that context again.
    void requestGpuContext(std::string_view renderMode = "auto",
                           std::string_view profile = "baseline");

    double x() const { return mX; }
    void setX(double v) { mX = v; }
    double y() const { return mY; }
    void setY(double v) { mY = v; }
    bool visible() const { return mVisible; }
    void setVisible(bool v) { mVisible = v; }

    // Where contexts come from; headless EGL unless a window installs its own.
    void setDeviceFactory(gpu::GpuDeviceFactory factory) { mFactory = std::move(factory); }

    // Test hook: loses the GPU as a device reset would (the context's driverInfo becomes
    // "Disposed"; a new context follows with "gpuContextCreate").
    void simulateContextLoss();

private:
    friend class gpu::GpuContext;
    void scheduleCreation(const std::string& profile);
    void create(const std::string& profile);

    Ref<gpu::GpuContext> mContext;
    gpu::GpuDeviceFactory mFactory;
    double mX = 0.0;
    double mY = 0.0;
    bool mVisible = true;
};

}  // namespace platform::display
