#include "platform/filesystem/ReadStream.h"

#include <array>

namespace platform::filesystem {

namespace {

template <typename Bytes>
bool readStreamRest(std::istream& in, Bytes& out) {
    out.clear();
    std::array<char, 64 * 1024> block;
    while (in) {
        in.read(block.data(), block.size());
        const auto got = static_cast<size_t>(in.gcount());
        out.insert(out.end(), block.data(), block.data() + got);
    }
    return !in.bad();
}

}  // namespace

bool readRest(std::istream& in, std::vector<uint8_t>& out) { return readStreamRest(in, out); }

bool readRest(std::istream& in, std::string& out) { return readStreamRest(in, out); }

}  // namespace platform::filesystem
