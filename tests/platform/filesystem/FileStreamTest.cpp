/*
 * Checks that written files appear whole or not at all, that File loads asynchronously, and that
 * readRest collects the rest of any stream. A FileStream opened for writing shows its result under
 * the target name only on close, and one dropped without close changes nothing. File::load reports
 * through events that arrive once the loop of the fixture runs its posted work. The readRest cases
 * need no files and use string streams, one of which refuses to tell its length.
 */
#include "platform/filesystem/FileStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/events/Event.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FileMode.h"
#include "platform/filesystem/ReadStream.h"
#include "support/LoopFixture.h"
#include "support/TempFolder.h"

using platform::make;
using platform::filesystem::File;
using platform::filesystem::FileMode;
using platform::filesystem::FileStream;
using platform::utils::ByteArray;
using testing_support::TempFolder;

namespace {

// Reads in binary so that no line ending is translated. A file that cannot be opened gives an
// empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts direct children only, and throws when the folder does not exist.
size_t entries(const std::string& folder) {
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder);
         it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}

class FileStreamTest : public testing_support::LoopFixture {
protected:
    TempFolder dir;
};

TEST_F(FileStreamTest, WritingCreatesFoldersAndReplacesTheFileOnlyWhenClosed) {
    const std::string target = dir.path() + "/a/b/pic.png";
    auto file = make<File>(target);
    auto stream = make<FileStream>();
    stream->open(file.get(), FileMode::WRITE);
    stream->writeBytes(ByteArray(std::vector<uint8_t>{'n', 'e', 'w'}));
    // The folders a and b did not exist when the stream was opened, and the target must still be
    // absent after the write.
    EXPECT_FALSE(std::filesystem::exists(target)) << "nothing shows before close";
    stream->close();
    EXPECT_EQ(contents(target), "new");
    // The one entry is pic.png itself; a leftover temporary file would make it 2.
    EXPECT_EQ(entries(dir.path() + "/a/b"), 1u) << "no temporary file is left";

    // A stream dropped without close leaves the old file as it was.
    {
        auto dropped = make<FileStream>();
        dropped->open(file.get(), FileMode::WRITE);
        dropped->writeUTFBytes("half");
    }
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(entries(dir.path() + "/a/b"), 1u);

    auto reader = make<FileStream>();
    reader->open(file.get(), FileMode::READ);
    EXPECT_EQ(reader->bytesAvailable(), 3u);
    ByteArray read;
    reader->readBytes(read, 0, 2);
    EXPECT_EQ(read.length(), 2u);
    // Two of the three bytes have been read, so one is left and a request for 5 runs past the end.
    EXPECT_THROW(reader->readBytes(read, 0, 5), platform::EOFError);
    EXPECT_THROW(reader->writeBytes(read), platform::IOError);
    reader->close();
    // Closing a closed stream must do nothing and not throw.
    reader->close();

    // The closed stream is opened again here, with three failures in turn: a missing file, a
    // folder as the target of a write, and an unknown mode.
    EXPECT_THROW(stream->open(make<File>(dir.path() + "/nope/none").get(), FileMode::READ),
                 platform::IOError);
    EXPECT_THROW(stream->open(make<File>(dir.path()).get(), FileMode::WRITE), platform::IOError);
    EXPECT_THROW(stream->open(file.get(), "sideways"), platform::ArgumentError);
}

TEST_F(FileStreamTest, AFileLoadsOnALaterTurnOrReportsAnError) {
    dir.write("x.bin", "bytes");
    auto file = make<File>(dir.path() + "/x.bin");
    std::vector<std::string> seen;
    auto record =
        platform::Function([&](platform::events::Event* e) { seen.push_back(e->type()); });
    file->addEventListener("complete", record);
    file->addEventListener("ioError", record);
    file->load();
    // load only starts the work; no event may fire before the loop has had its turn.
    EXPECT_TRUE(seen.empty());
    loop().runPosted();
    ASSERT_EQ(seen, (std::vector<std::string>{"complete"}));
    ASSERT_NE(file->data(), nullptr);
    EXPECT_EQ(file->data()->length(), 5u);

    auto missing = make<File>(dir.path() + "/none.bin");
    missing->addEventListener("ioError", record);
    missing->load();
    loop().runPosted();
    // Both files share one record, so "complete" is still first in the list and the last entry
    // belongs to the missing file.
    EXPECT_EQ(seen.back(), "ioError");
    EXPECT_EQ(missing->data(), nullptr);
}

TEST(ReadStreamTest, EveryByteArrivesAcrossBlocksFromWhereTheStreamStands) {
    // 204807 bytes: large enough to need many blocks, and the odd 7 leaves a last block that is
    // not full.
    std::string bytes(200 * 1024 + 7, '\0');
    // The pattern repeats every 251 bytes, a prime, so it never lines up with blocks of a power of
    // two and a lost or swapped block shows up.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 % 251);
    std::istringstream in(bytes);
    in.seekg(3);
    // Starts with two bytes in it to show that the old content is replaced, not appended to: the
    // size must be 204804, the total less the 3 skipped.
    std::vector<uint8_t> read{1, 2};
    ASSERT_TRUE(platform::filesystem::readRest(in, read));
    ASSERT_EQ(read.size(), bytes.size() - 3);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin() + 3,
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));

    // A stream that cannot tell its length is read a block at a time.
    struct Unseekable : std::stringbuf {
        using std::stringbuf::stringbuf;
        // tellg and seeks relative to the end come through here, so -1 makes the length unknown to
        // the reader.
        pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override {
            return pos_type(-1);
        }
    } pipe(bytes);
    std::istream piped(&pipe);
    std::string whole = "old";
    ASSERT_TRUE(platform::filesystem::readRest(piped, whole));
    EXPECT_EQ(whole, bytes);

    // A small stream of told length keeps no read block behind it: the program keeps many
    // small files it read (animation descriptions, tables) for as long as it runs.
    std::istringstream small(std::string(100, 'x'));
    std::vector<uint8_t> kept;
    ASSERT_TRUE(platform::filesystem::readRest(small, kept));
    EXPECT_EQ(kept.size(), 100u);
    // The limit leaves room for some slack over the 100 bytes but not for a large read buffer.
    EXPECT_LE(kept.capacity(), 4096u);

    std::istringstream empty;
    std::string text = "old";
    // Nothing to read counts as success, and the old text must still be cleared.
    EXPECT_TRUE(platform::filesystem::readRest(empty, text));
    EXPECT_EQ(text, "");
}

}  // namespace
