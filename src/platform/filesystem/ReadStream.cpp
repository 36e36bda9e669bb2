#include "platform/filesystem/ReadStream.h"

#include <algorithm>

namespace platform::filesystem {

namespace {

// What is left of the stream, when it can tell (a file, a string); 0 when it cannot.
size_t readStreamRemaining(std::istream& in) {
    const auto here = in.tellg();
    if (here == std::istream::pos_type(-1)) return 0;
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.clear(in.rdstate() & ~std::ios::failbit);
    in.seekg(here);
    return end != std::istream::pos_type(-1) && end > here ? size_t(end - here) : 0;
}

// The bytes are read straight into `out`: a stream that tells its length is read in one call.
template <typename Bytes>
bool readStreamRest(std::istream& in, Bytes& out) {
    constexpr size_t kBlock = 64 * 1024;
    out.clear();
    // A length the stream tells sizes the store exactly (one more byte meets the end), so a
    // small file keeps no block-sized store behind it; an untold one is read a block at a time.
    const size_t remaining = readStreamRemaining(in);
    size_t want = remaining > 0 ? remaining + 1 : kBlock;
    while (in) {
        const size_t had = out.size();
        out.resize(had + want);
        in.read(reinterpret_cast<char*>(out.data() + had), std::streamsize(want));
        out.resize(had + size_t(in.gcount()));
        want = std::max(kBlock, out.size());
    }
    return !in.bad();
}

}  // namespace

bool readRest(std::istream& in, std::vector<uint8_t>& out) {
    return readStreamRest(in, out);
}

bool readRest(std::istream& in, std::string& out) {
    return readStreamRest(in, out);
}

}  // namespace platform::filesystem
