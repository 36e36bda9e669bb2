#pragma once

namespace platform::utils {

// The byte orders a ByteArray accepts. The C library defines BIG_ENDIAN and LITTLE_ENDIAN as
// macros, so the constants are named without the suffix.
struct Endian {
    static constexpr const char* BIG = "bigEndian";
    static constexpr const char* LITTLE = "littleEndian";
};

}  // namespace platform::utils
