#pragma once

#include <cstdint>

namespace platform::system {

class System {
public:
    System() = delete;
    // Bytes of memory the program occupies (its resident set), saturated at 4 GiB - 1.
    static uint32_t totalMemory();
    // The same without the saturation.
    static double totalMemoryNumber();
};

}  // namespace platform::system
