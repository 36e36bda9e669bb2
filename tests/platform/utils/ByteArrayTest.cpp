/*
 * Pins down how a ByteArray stores and reads back numbers, text, raw bytes and compressed data.
 * Reads and writes share one position, so the tests write, set the position back and then read in
 * the same order. The failure cases also look at length, position or content after the throw,
 * since a refused call must leave the array as it was. Both byte orders are covered, along with
 * copies of an array into itself.
 */
#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Error.h"

using platform::utils::ByteArray;
using platform::utils::Endian;

namespace {

std::vector<uint8_t> bytesOf(const ByteArray& b) {
    return b.vector();
}

// Writes one value of every kind in the given order and returns the bytes.
ByteArray writeAll(const char* endian) {
    ByteArray b;
    b.setEndian(endian);
    b.writeByte(-2);
    b.writeBoolean(true);
    b.writeShort(-2);
    b.writeInt(-123456789);
    b.writeUnsignedInt(0xDEADBEEF);
    b.writeFloat(1.5);
    b.writeDouble(-0.1);
    b.writeUTF("ok");
    return b;
}

}  // namespace

TEST(ByteArray, ByteOrderOfMultiByteValues) {
    ByteArray big;
    big.writeShort(0x1234);
    big.writeInt(0x01020304);
    EXPECT_EQ(bytesOf(big), (std::vector<uint8_t>{0x12, 0x34, 1, 2, 3, 4}));

    ByteArray little;
    little.setEndian(Endian::LITTLE);
    little.writeShort(0x1234);
    little.writeInt(0x01020304);
    little.writeDouble(1.0);
    // The double 1.0 has the bits 0x3FF0000000000000, so in little-endian order its six zero bytes
    // come first and F0 3F last.
    EXPECT_EQ(bytesOf(little),
              (std::vector<uint8_t>{0x34, 0x12, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST(ByteArray, ReadsBackWhatWasWrittenInEitherOrder) {
    for (const char* endian : {Endian::BIG, Endian::LITTLE}) {
        SCOPED_TRACE(endian);
        ByteArray b = writeAll(endian);
        EXPECT_EQ(b.position(), b.length());
        b.setPosition(0);
        EXPECT_EQ(b.readByte(), -2);
        EXPECT_TRUE(b.readBoolean());
        EXPECT_EQ(b.readShort(), -2);
        EXPECT_EQ(b.readInt(), -123456789);
        EXPECT_EQ(b.readUnsignedInt(), 0xDEADBEEFu);
        // 1.5 has an exact 32-bit form, so it survives writeFloat unchanged; a value such as -0.1
        // needs the double to compare equal.
        EXPECT_EQ(b.readFloat(), 1.5);
        EXPECT_EQ(b.readDouble(), -0.1);
        EXPECT_EQ(b.readUTF(), "ok");
        EXPECT_EQ(b.bytesAvailable(), 0u);
    }
}

TEST(ByteArray, WritesKeepTheLowBitsAndReadsSignOrNot) {
    ByteArray b;
    // Only the low 8 or 16 bits are stored: 0x1FF becomes FF and 0x18000 becomes 80 00. The same
    // bytes then read as 255 and 32768 unsigned, or -1 and -32768 signed.
    b.writeByte(0x1FF);
    b.writeShort(0x18000);
    b.setPosition(0);
    EXPECT_EQ(b.readUnsignedByte(), 0xFFu);
    EXPECT_EQ(b.readUnsignedShort(), 0x8000u);
    b.setPosition(0);
    EXPECT_EQ(b.readByte(), -1);
    EXPECT_EQ(b.readShort(), -32768);
}

TEST(ByteArray, ReadPastTheEndThrowsEofAndKeepsThePosition) {
    ByteArray b;
    b.writeShort(7);
    b.setPosition(1);
    try {
        b.readInt();
        FAIL() << "no EOFError";
    } catch (const platform::EOFError& e) {
        EXPECT_STREQ(e.what(), "Error #2030: End of file was encountered.");
        EXPECT_EQ(e.errorID(), 2030);
    }
    // An int needs four bytes and one was left; the failed read must not consume that one.
    EXPECT_EQ(b.position(), 1u);
    EXPECT_THROW(b.readUTFBytes(2), platform::EOFError);
    b.setPosition(10);
    EXPECT_EQ(b.bytesAvailable(), 0u);
    EXPECT_THROW(b.readByte(), platform::EOFError);

    ByteArray prefixOnly;
    // The length prefix promises five bytes but three follow. readUTF has to go back over the
    // prefix too, so the position ends at 0 and not 2.
    prefixOnly.writeShort(5);
    prefixOnly.writeUTFBytes("abc");
    prefixOnly.setPosition(0);
    EXPECT_THROW(prefixOnly.readUTF(), platform::EOFError);
    EXPECT_EQ(prefixOnly.position(), 0u);
}

TEST(ByteArray, WritingPastTheEndPadsWithZeros) {
    ByteArray b;
    b.setPosition(3);
    b.writeByte(9);
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{0, 0, 0, 9}));
    b.setLength(2);
    EXPECT_EQ(b.length(), 2u);
    // Shortening the array leaves the position at 4, beyond the new end.
    EXPECT_EQ(b.position(), 4u);
    b.setLength(5);
    // The 9 was at index 3 and was cut off by setLength(2); growing again fills with zeros and
    // does not bring it back.
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
    b.clear();
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.position(), 0u);
}

TEST(ByteArray, NothingReadOrWrittenOnAnEmptyArray) {
    ByteArray b;
    b.writeUTFBytes("");
    b.writeRaw({});
    EXPECT_EQ(b.length(), 0u);
    b.setPosition(1);
    // Reading zero bytes succeeds even with the position past the end, where a read of one byte
    // would throw.
    EXPECT_EQ(b.readUTFBytes(0), "");
    EXPECT_EQ(b.position(), 1u);
    ByteArray target;
    b.setPosition(0);
    b.readBytes(target, 0, 0);
    EXPECT_EQ(target.length(), 0u);
}

TEST(ByteArray, EndianAcceptsOnlyTheTwoNames) {
    ByteArray b;
    EXPECT_EQ(b.endian(), "bigEndian");
    EXPECT_THROW(b.setEndian("middleEndian"), platform::ArgumentError);
    EXPECT_EQ(b.endian(), "bigEndian");
}

TEST(ByteArray, Utf8Text) {
    ByteArray b;
    b.writeUTF("中文");
    // Two bytes of length prefix, then two characters of three UTF-8 bytes each.
    EXPECT_EQ(b.length(), 2u + 6u);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 6);
    b.setPosition(0);
    EXPECT_EQ(b.readUTF(), "中文");

    ByteArray withMark(std::vector<uint8_t>{0xEF, 0xBB, 0xBF, '{', '}', 0, 'x'});
    // The byte order mark is skipped and the text ends at the zero byte, yet the position moves
    // over all seven bytes asked for.
    EXPECT_EQ(withMark.readUTFBytes(withMark.length()), "{}");
    EXPECT_EQ(withMark.position(), 7u);

    ByteArray tooLong;
    // The 16-bit prefix can hold at most 65535. The length of 0 afterwards shows that the check
    // comes before the prefix is written.
    EXPECT_THROW(tooLong.writeUTF(std::string(70000, 'a')), platform::RangeError);
    EXPECT_EQ(tooLong.length(), 0u);
}

TEST(ByteArray, CopiesBetweenArrays) {
    ByteArray src(std::vector<uint8_t>{1, 2, 3, 4, 5});
    ByteArray dst;
    dst.writeBytes(src, 1, 2);
    // With no length given, everything from the offset on is copied, here 4 and 5.
    dst.writeBytes(src, 3);
    EXPECT_EQ(bytesOf(dst), (std::vector<uint8_t>{2, 3, 4, 5}));
    EXPECT_THROW(dst.writeBytes(src, 6), platform::RangeError);
    // Offset 4 plus length 2 reaches 6, one past the five source bytes.
    EXPECT_THROW(dst.writeBytes(src, 4, 2), platform::RangeError);

    src.setPosition(2);
    ByteArray into(std::vector<uint8_t>{9});
    src.readBytes(into, 2);
    // The copy starts at src's position 2 and lands at offset 2 of the target, so the gap at index
    // 1 is filled with zero. The target's own position does not move.
    EXPECT_EQ(bytesOf(into), (std::vector<uint8_t>{9, 0, 3, 4, 5}));
    EXPECT_EQ(into.position(), 0u);
    EXPECT_EQ(src.bytesAvailable(), 0u);
    src.setPosition(4);
    EXPECT_THROW(src.readBytes(into, 0, 2), platform::EOFError);

    ByteArray self(std::vector<uint8_t>{1, 2, 3});
    self.setPosition(3);
    // The source grows while it is being read, so the amount to copy must be fixed at three bytes
    // beforehand.
    self.writeBytes(self);
    EXPECT_EQ(bytesOf(self), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3}));
    self.setPosition(0);
    self.readBytes(self, 1, 3);
    // Source bytes 0 to 2 overlap target bytes 1 to 3. A plain forward copy would overwrite its
    // own input and give 1, 1, 1, 1.
    EXPECT_EQ(bytesOf(self), (std::vector<uint8_t>{1, 1, 2, 3, 2, 3}));
}

TEST(ByteArray, CompressRoundTrip) {
    ByteArray b;
    for (int i = 0; i < 5000; ++i) b.writeUTFBytes("card battle ");
    const std::vector<uint8_t> original = bytesOf(b);
    b.compress();
    EXPECT_LT(b.length(), original.size() / 10);
    // compress leaves the position at the end, while uncompress leaves it at 0.
    EXPECT_EQ(b.position(), b.length());
    EXPECT_EQ(b[0], 0x78);  // the zlib wrapper
    b.uncompress();
    EXPECT_EQ(bytesOf(b), original);
    EXPECT_EQ(b.position(), 0u);

    ByteArray empty;
    empty.compress();
    empty.uncompress();
    EXPECT_EQ(empty.length(), 0u);
}

TEST(ByteArray, UncompressRejectsBadCutAndOversizedData) {
    ByteArray garbage(std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
    EXPECT_THROW(garbage.uncompress(), platform::IOError);
    EXPECT_EQ(garbage.length(), 6u);

    ByteArray big;
    big.setLength(100000);
    big.compress();
    const std::vector<uint8_t> packed = bytesOf(big);

    ByteArray cut(std::vector<uint8_t>(packed.begin(), packed.begin() + packed.size() / 2));
    EXPECT_THROW(cut.uncompress(), platform::IOError);
    EXPECT_EQ(cut.length(), packed.size() / 2);

    ByteArray capped(packed);
    // The limit is inclusive: 99999 is one byte too few for this data and 100000 is enough. The
    // refused call keeps the packed bytes, so the same array can be tried again.
    EXPECT_THROW(capped.uncompress(99999), platform::IOError);
    EXPECT_EQ(bytesOf(capped), packed);
    capped.uncompress(100000);
    EXPECT_EQ(capped.length(), 100000u);
}
