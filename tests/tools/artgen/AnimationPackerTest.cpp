/*
 * Checks that animation descriptions survive a round trip through compressed JSON and that damaged
 * input ends in a std::runtime_error. One helper compresses arbitrary text, so that a valid stream
 * can carry broken or extreme JSON which pack would not produce. The rest of the bad input is made
 * by cutting or altering the output of pack.
 */
#include "artgen/AnimationPacker.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

using tools::artgen::AnimationPacker;

namespace {

std::vector<uint8_t> deflated(const std::string& text) {
    // compress2 needs room for the worst case. It then sets size to the length it really wrote,
    // and the buffer is cut down to that.
    uLongf size = compressBound(uLong(text.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()),
              9);
    out.resize(size);
    return out;
}

nlohmann::ordered_json sample() {
    return nlohmann::ordered_json::parse(R"({"img":{"a_f0":[48,48]},"mc":{"mc_a":{
        "objCount":{"a_f0":["img",1]},"frames":[[["a_f0","img",0,0,1,1,0,0,1,null]]],
        "labels":[["first",0,0]],"loop":true}}})");
}

TEST(AnimationPackerTest, PacksJsonIntoOneZlibStreamAndBack) {
    std::vector<uint8_t> bytes = AnimationPacker::pack(sample());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0x78);  // a zlib header, not raw deflate or gzip
    // The first two zlib bytes, read as one big-endian number, must be a multiple of 31; for
    // example 0x78 0xDA is 30938 = 31 * 998.
    EXPECT_EQ((bytes[0] * 256 + bytes[1]) % 31, 0);
    nlohmann::ordered_json back = AnimationPacker::unpack(bytes);
    EXPECT_EQ(back, sample());
    EXPECT_EQ(back.begin().key(), "img");  // key order kept
}

TEST(AnimationPackerTest, RefusesBytesThatAreNotOneWholeStreamOfJson) {
    std::vector<uint8_t> good = AnimationPacker::pack(sample());
    // A zlib stream ends in a 4-byte checksum, so cutting 6 bytes also removes the end of the
    // compressed data.
    std::vector<uint8_t> cut(good.begin(), good.end() - 6);
    EXPECT_THROW(AnimationPacker::unpack({}), std::runtime_error);
    EXPECT_THROW(AnimationPacker::unpack({'{', '}'}), std::runtime_error);
    EXPECT_THROW(AnimationPacker::unpack(cut), std::runtime_error);
    // The stream itself is whole here; it is the JSON inside that breaks off.
    EXPECT_THROW(AnimationPacker::unpack(deflated("{\"img\": ")), std::runtime_error);
    // A stream that inflates past the limit stops there.
    std::string huge(1 << 20, ' ');
    // As quoted JSON this is 1048579 bytes, far over the limit of 65536 passed below, though the
    // repeated spaces compress to very little.
    huge += "1";
    std::vector<uint8_t> bomb = AnimationPacker::pack(nlohmann::ordered_json(huge));
    EXPECT_THROW(AnimationPacker::unpack(bomb, 1 << 16), std::runtime_error);
}

TEST(AnimationPackerTest, MutatedHugeAndDeeplyNestedInputsFailCleanly) {
    // The fixed seed makes each run try the same inputs, so a failure can be repeated.
    std::mt19937 rng(20261217);
    std::vector<uint8_t> good = AnimationPacker::pack(sample());
    int refused = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<uint8_t> bytes = good;
        int edits = 1 + int(rng() % 4);
        for (int k = 0; k < edits; ++k) {
            size_t at = rng() % bytes.size();
            switch (rng() % 3) {
                case 0:
                    bytes[at] = uint8_t(rng());
                    break;
                case 1:
                    bytes.erase(bytes.begin() + long(at));
                    break;
                default:
                    bytes.insert(bytes.begin() + long(at), uint8_t(rng()));
                    break;
            }
            // The next edit takes a remainder by the size, which must not be zero.
            if (bytes.empty()) bytes.push_back(0);
        }
        try {
            // Just std::runtime_error is caught, so another exception type fails the test. The
            // JSON library's own parse errors are not of that type, so unpack has to turn them
            // into it.
            AnimationPacker::unpack(bytes);
        } catch (const std::runtime_error&) {
            ++refused;
        }
    }
    // Not all 4000 need be refused: an edit can write back the value a byte already had, which
    // leaves the input valid.
    EXPECT_GT(refused, 3000);
    // Deep nesting, whole or cut, neither overflows the stack.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(AnimationPacker::unpack(deflated(deep)).is_array());
    // The first 150000 characters hold all 100000 opening brackets but just 50000 closing ones.
    EXPECT_THROW(AnimationPacker::unpack(deflated(deep.substr(0, 150000))), std::runtime_error);
}

}  // namespace
