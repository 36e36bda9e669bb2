/*
 * Holds the text names that weight the source and destination colours in blending, as compile-time
 * constants of a class that cannot be instantiated.
 */
#pragma once

namespace platform::gpu {

// The factors of GpuContext::setBlendFactors.
class GpuContextBlendFactor {
public:
    GpuContextBlendFactor() = delete;

    static constexpr const char* ONE = "one";
    static constexpr const char* ZERO = "zero";
    static constexpr const char* SOURCE_ALPHA = "sourceAlpha";
    static constexpr const char* SOURCE_COLOR = "sourceColor";
    // At source alpha 0.25 this weight is 0.75. Paired with ONE it suits premultiplied colours,
    // with SOURCE_ALPHA straight ones.
    static constexpr const char* ONE_MINUS_SOURCE_ALPHA = "oneMinusSourceAlpha";
    static constexpr const char* ONE_MINUS_SOURCE_COLOR = "oneMinusSourceColor";
    static constexpr const char* DESTINATION_ALPHA = "destinationAlpha";
    static constexpr const char* DESTINATION_COLOR = "destinationColor";
    static constexpr const char* ONE_MINUS_DESTINATION_ALPHA = "oneMinusDestinationAlpha";
    static constexpr const char* ONE_MINUS_DESTINATION_COLOR = "oneMinusDestinationColor";
};

}  // namespace platform::gpu
