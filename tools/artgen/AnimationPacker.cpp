/*
 * Turns a JSON description into compact text inside one zlib stream and back. pack() compresses in
 * a single call into a buffer of worst-case size. unpack() cannot know the inflated size
 * beforehand, so it collects the text in chunks up to the caller's limit and then parses it.
 */
#include "AnimationPacker.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace tools::artgen {

std::vector<uint8_t> AnimationPacker::pack(const nlohmann::ordered_json& description) {
    std::string text = description.dump();
    uLongf size = compressBound(uLong(text.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                  uLong(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot compress an animation description");
    // compress2 has replaced size, at first the capacity, with the bytes it really wrote; the
    // unused tail is cut off here.
    out.resize(size);
    return out;
}

nlohmann::ordered_json AnimationPacker::unpack(const std::vector<uint8_t>& bytes,
                                               size_t maxInflated) {
    z_stream s{};
    if (inflateInit(&s) != Z_OK) throw std::runtime_error("cannot start inflating");
    s.next_in = const_cast<Bytef*>(bytes.data());
    s.avail_in = uInt(bytes.size());
    std::string text;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(chunk);
        s.avail_out = sizeof chunk;
        rc = inflate(&s, Z_NO_FLUSH);
        text.append(chunk, sizeof chunk - s.avail_out);
        // Tested after each chunk, so the text exceeds the limit by one chunk at most. The error
        // code ends the loop and leads to the throw below.
        if (text.size() > maxInflated) rc = Z_MEM_ERROR;
        if (rc == Z_BUF_ERROR && s.avail_in == 0) break;
    }
    // Released before the checks that throw, so a bad stream does not leak the inflate state.
    inflateEnd(&s);
    if (rc != Z_STREAM_END) throw std::runtime_error("not a whole zlib stream");
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
}

}  // namespace tools::artgen
