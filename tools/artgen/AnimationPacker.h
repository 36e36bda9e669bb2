#pragma once

#include <cstdint>
#include <vector>

#include "json/Json.h"

namespace tools::artgen {

// The stored form of an animation-asset description: the JSON text, UTF-8, in one zlib stream.
class AnimationPacker {
public:
    static std::vector<uint8_t> pack(const nlohmann::ordered_json& description);
    // Throws std::runtime_error for bytes that are not one whole zlib stream of JSON, or that
    // inflate beyond maxInflated bytes.
    static nlohmann::ordered_json unpack(const std::vector<uint8_t>& bytes,
                                         size_t maxInflated = 64u << 20);
};

}  // namespace tools::artgen
