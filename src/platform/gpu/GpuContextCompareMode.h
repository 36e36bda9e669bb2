/*
 * Holds the depth comparisons as text constants in a class that cannot be instantiated.
 */
#pragma once

namespace platform::gpu {

// The comparisons of GpuContext::setDepthTest.
class GpuContextCompareMode {
public:
    GpuContextCompareMode() = delete;

    static constexpr const char* ALWAYS = "always";
    static constexpr const char* EQUAL = "equal";
    static constexpr const char* GREATER = "greater";
    static constexpr const char* GREATER_EQUAL = "greaterEqual";
    static constexpr const char* LESS = "less";
    // Against a depth cleared to 1.0, a fragment at exactly 1.0 passes this but fails LESS.
    static constexpr const char* LESS_EQUAL = "lessEqual";
    static constexpr const char* NEVER = "never";
    static constexpr const char* NOT_EQUAL = "notEqual";
};

}  // namespace platform::gpu
