#pragma once

namespace platform::gpu {

// The capability profiles a GpuStage can be asked for. Every profile gets the same OpenGL 3.3
// context here; the context reports the profile that was asked for.
class GpuContextProfile {
public:
    GpuContextProfile() = delete;

    static constexpr const char* BASELINE_CONSTRAINED = "baselineConstrained";
    static constexpr const char* BASELINE = "baseline";
    static constexpr const char* BASELINE_EXTENDED = "baselineExtended";
    static constexpr const char* STANDARD_CONSTRAINED = "standardConstrained";
    static constexpr const char* STANDARD = "standard";
    static constexpr const char* STANDARD_EXTENDED = "standardExtended";
};

}  // namespace platform::gpu
