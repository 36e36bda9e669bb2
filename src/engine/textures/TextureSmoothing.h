#pragma once

#include <string_view>

namespace engine::textures {

// The texture filtering names.
class TextureSmoothing {
public:
    static constexpr const char* NONE = "none";
    static constexpr const char* BILINEAR = "bilinear";
    static constexpr const char* TRILINEAR = "trilinear";

    // Holds only names: throws AbstractClassError.
    TextureSmoothing();

    // True for exactly the three names (case-sensitive).
    static bool isValid(std::string_view smoothing);
};

}  // namespace engine::textures
