#pragma once

#include <cstdint>

namespace platform::xml {
class XML;
}

namespace platform::system {

class System {
public:
    System() = delete;
    // Bytes of memory the program occupies (its resident set), saturated at 4 GiB - 1.
    static uint32_t totalMemory();
    // The same without the saturation.
    static double totalMemoryNumber();
    // Releases the tree of an XML document at once (null is ignored).
    static void disposeXML(xml::XML* node);
};

}  // namespace platform::system
