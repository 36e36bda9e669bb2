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
    // Makes freed large blocks (decoded pictures, upload buffers, the driver's texture stores)
    // go back to the system at once: they are mapped apart from the heap. The C library
    // otherwise raises its limit for that to the largest block freed so far (up to 32 MiB),
    // after which such blocks come from the heap and stay resident once freed. The program's
    // window calls it; calling it again changes nothing.
    static void returnLargeBlocksToSystem();
    // Gives the heap's pages that hold nothing back to the system: what a screen left freed
    // between blocks still in use otherwise stays resident. The heap's top that the rasteriser's
    // frames reuse is kept. Walks the whole heap (about 0.1 to 2 ms): call it now and then, at a
    // quiet moment, not every frame.
    static void returnFreeMemory();
    // Releases the tree of an XML document at once (null is ignored).
    static void disposeXML(xml::XML* node);
};

}  // namespace platform::system
