#pragma once

#include <string_view>

namespace platform::gpu {

// The formats of GpuContext::createTexture and createRectangleTexture. The packed formats are
// stored with 8 bits a channel here; "compressed" (DXT1) and "compressedAlpha" (DXT5) take
// block-compressed data.
class GpuContextTextureFormat {
public:
    GpuContextTextureFormat() = delete;

    static constexpr const char* BGRA = "bgra";
    static constexpr const char* BGRA_PACKED = "bgraPacked4444";
    static constexpr const char* BGR_PACKED = "bgrPacked565";
    static constexpr const char* COMPRESSED = "compressed";
    static constexpr const char* COMPRESSED_ALPHA = "compressedAlpha";
    static constexpr const char* RGBA_HALF_FLOAT = "rgbaHalfFloat";

    // Whether the class has a constant of that name ("BGRA_PACKED"), as code that probes the
    // runtime's format list by name asks.
    static constexpr bool hasEntry(std::string_view name) {
        for (std::string_view entry : {"BGRA", "BGRA_PACKED", "BGR_PACKED", "COMPRESSED",
                                       "COMPRESSED_ALPHA", "RGBA_HALF_FLOAT"}) {
            if (entry == name) return true;
        }
        return false;
    }
    // Whether the text is one of the format values ("bgra", ...).
    static constexpr bool isValid(std::string_view format) {
        for (std::string_view value :
             {BGRA, BGRA_PACKED, BGR_PACKED, COMPRESSED, COMPRESSED_ALPHA, RGBA_HALF_FLOAT}) {
            if (value == format) return true;
        }
        return false;
    }
};

}  // namespace platform::gpu
