/*
 * Checks a request for a GPU context, then creates the context in a task posted to the main loop
 * and reports the outcome as an event. Bad arguments throw at once, while a failure to get a
 * device arrives as an ErrorEvent.
 */
#include "platform/display/GpuStage.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/events/ErrorEvent.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuContextProfile.h"
#include "platform/gpu/GpuContextRenderMode.h"
#include "platform/gpu/HeadlessGpuDevice.h"

namespace platform::display {

namespace {

bool oneOf(std::string_view value, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

}  // namespace

GpuStage::GpuStage() : mFactory(&gpu::HeadlessGpuDevice::create) {}

GpuStage::~GpuStage() = default;

void GpuStage::requestGpuContext(std::string_view renderMode, std::string_view profile) {
    using P = gpu::GpuContextProfile;
    using R = gpu::GpuContextRenderMode;
    if (!oneOf(renderMode, {R::AUTO, R::SOFTWARE})) {
        throw ArgumentError("Invalid render mode: " + std::string(renderMode));
    }
    if (!oneOf(profile, {P::BASELINE_CONSTRAINED, P::BASELINE, P::BASELINE_EXTENDED,
                         P::STANDARD_CONSTRAINED, P::STANDARD, P::STANDARD_EXTENDED})) {
        throw ArgumentError("Invalid profile: " + std::string(profile));
    }
    scheduleCreation(std::string(profile));
}

void GpuStage::scheduleCreation(const std::string& profile) {
    // The posted task holds only a weak reference, so a waiting request does not keep the stage
    // alive and does nothing once it is gone.
    WeakRef<GpuStage> self(this);
    MainLoop::current().post([self, profile] {
        if (Ref<GpuStage> stage = self.lock()) stage->create(profile);
    });
}

void GpuStage::create(const std::string& profile) {
    // A live context is kept and merely announced again, so the profile of such a request has no
    // effect.
    if (!mContext || mContext->driverInfo() == gpu::GpuContext::DISPOSED) {
        try {
            std::unique_ptr<gpu::GpuDevice> device = mFactory ? mFactory() : nullptr;
            if (!device) throw Error("GPU context not available: no device.");
            auto context = make<gpu::GpuContext>(std::move(device), profile);
            context->mStage = this;
            // Assigned only after creation has succeeded, so a failure leaves the lost context in
            // place.
            mContext = context;
        } catch (const Error& e) {
            dispatchEvent(make<events::ErrorEvent>(events::ErrorEvent::ERROR, false, false,
                                                   e.message(), 3702));
            // Without this return, the error would be followed by a GPU_CONTEXT_CREATE event.
            return;
        }
    }
    dispatchEvent(make<events::Event>(events::Event::GPU_CONTEXT_CREATE));
}

void GpuStage::simulateContextLoss() {
    if (mContext) mContext->dispose(true);
}

}  // namespace platform::display
