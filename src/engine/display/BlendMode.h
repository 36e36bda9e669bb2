#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine::display {

// The blend mode names and, separately for premultiplied and straight alpha, the pair of GPU
// blend factors (source, destination) each stands for. "auto" has no factors: it inherits the
// mode in force and never reaches the GPU.
class BlendMode {
public:
    using Factors = std::array<std::string, 2>;

    static constexpr const char* AUTO = "auto";
    static constexpr const char* NONE = "none";
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* ADD = "add";
    static constexpr const char* MULTIPLY = "multiply";
    static constexpr const char* SCREEN = "screen";
    static constexpr const char* ERASE = "erase";
    static constexpr const char* BELOW = "below";

    // Holds only class-level members: throws AbstractClassError.
    BlendMode();

    // The stored pair itself (registering the mode again changes it in place). ArgumentError
    // "Invalid blend mode" for a name neither table holds.
    static const Factors& getBlendFactors(std::string_view mode, bool premultipliedAlpha = true);
    // Stores the pair for the given alpha form, and for the other form too unless that one
    // already has the name.
    static void registerMode(std::string_view name, std::string_view sourceFactor,
                             std::string_view destFactor, bool premultipliedAlpha = true);
    // Back to the built-in modes.
    static void resetForTesting();
};

}  // namespace engine::display
