#include "platform/system/System.h"

#include "platform/xml/XML.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <limits>

namespace platform::system {

double System::totalMemoryNumber() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long size = 0, resident = 0;
    int n = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    if (n != 2) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

namespace {
// The rasteriser allocates its frame's working blocks from the heap's top and frees them as the
// next frame starts: with a smaller limit that memory went back to the system and was mapped and
// zeroed anew every frame (about 0.5 ms of the main thread's frame on the home page). What the
// heap keeps at its top stays under this limit.
constexpr int KEPT_HEAP_TOP = 4 * 1024 * 1024;
}  // namespace

void System::returnLargeBlocksToSystem() {
    // Setting the limits fixes them: the C library no longer moves them after a free.
    constexpr int LARGE_BLOCK = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK);
    mallopt(M_TRIM_THRESHOLD, KEPT_HEAP_TOP);
}

void System::returnFreeMemory() {
    malloc_trim(KEPT_HEAP_TOP);
}

uint32_t System::totalMemory() {
    double bytes = totalMemoryNumber();
    constexpr double kMax = std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(bytes < kMax ? bytes : kMax);
}

void System::disposeXML(xml::XML* node) {
    if (node) node->dispose();
}

}  // namespace platform::system
