/*
 * Checks stored objects against real files in a temporary storage folder. A test changes the data
 * of an object, writes it with flush() or close(), and then restarts, which forgets the open
 * objects so that the next getLocal() has to read the file. The open objects and the storage path
 * are static state, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Error.h"
#include "platform/Trace.h"
#include "platform/filesystem/File.h"
#include "platform/net/SharedObject.h"
#include "support/TempFolder.h"

namespace {

using platform::Json;
using platform::net::SharedObject;

class SharedObjectTest : public ::testing::Test {
protected:
    // The path is set before a test opens anything, as the files are placed below it. The folder
    // is a member of the fixture and so outlives TearDown.
    void SetUp() override {
        platform::filesystem::File::setApplicationStorageDirectoryPath(folder.path());
        SharedObject::resetForTesting();
    }
    void TearDown() override {
        SharedObject::resetForTesting();
        platform::filesystem::File::resetForTesting();
    }
    // A later run of the program: nothing open any more.
    static void restart() { SharedObject::resetForTesting(); }
    // Puts text in place of a stored file without going through flush(). The parent folder may not
    // exist yet, and the unnamed stream is closed at the end of its statement, so the file is
    // complete on return.
    static void store(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(
            std::filesystem::path(SharedObject::pathFor(name)).parent_path());
        std::ofstream(SharedObject::pathFor(name), std::ios::binary) << text;
    }
    testing_support::TempFolder folder;
};

TEST_F(SharedObjectTest, DataSurvivesARestartInKeyOrderAndOneNameIsOneObject) {
    auto so = SharedObject::getLocal("varnekkaconfig_version");
    EXPECT_TRUE(so->data().is_object());
    EXPECT_TRUE(so->data().empty());
    EXPECT_EQ(SharedObject::getLocal("varnekkaconfig_version").get(), so.get());
    // "z" goes in before "a", so a container that sorts its keys would fail the comparison of the
    // dump below.
    so->data()["z"] = 1;
    so->data()["a"] = Json::parse(R"({"b": [1, "二"]})");
    EXPECT_EQ(so->flush(), SharedObject::FLUSHED);
    // Set after the flush, so it reaches the file only if close() writes too.
    so->data()["after"] = true;
    so->close();
    restart();
    auto again = SharedObject::getLocal("varnekkaconfig_version");
    // The old object is still held by so, which means its address cannot have been reused by the
    // new one.
    EXPECT_NE(again.get(), so.get());
    EXPECT_EQ(again->data().dump(), R"({"z":1,"a":{"b":[1,"二"]},"after":true})");
    // Only the file itself is left: the temporary copy was renamed over it.
    int files = 0;
    // "x" serves only to find the folder; no such object is opened.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(SharedObject::pathFor("x")).parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
    // What is kept (sign-in ids among it) is the user's alone, also over an older file.
    namespace fs = std::filesystem;
    // The mask leaves the nine permission bits, which must come to 0600.
    EXPECT_EQ(
        fs::status(SharedObject::pathFor("varnekkaconfig_version")).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
    // The file starts with full permissions for everybody; opening and closing it, with no change
    // to the data, must narrow them.
    store("varnekkaold", "{}");
    fs::permissions(SharedObject::pathFor("varnekkaold"), fs::perms::all);
    SharedObject::getLocal("varnekkaold")->close();
    EXPECT_EQ(fs::status(SharedObject::pathFor("varnekkaold")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SharedObjectTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // Covers the empty name, both kinds of slash, a leading dot or tilde, a space and a percent
    // sign. The name accepted at the end shows that an inner dot, a hyphen and an underscore are
    // fine.
    for (const char* name : {"", "../x", "a/b", ".hidden", "a\\b", "a b", "a%2e", "~x"}) {
        try {
            SharedObject::getLocal(name);
            ADD_FAILURE() << name;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.errorID(), 2134) << name;
        }
    }
    EXPECT_NO_THROW(SharedObject::getLocal("a.b-c_D9"));
}

TEST_F(SharedObjectTest, AFailedWriteIsAnErrorNotASuccess) {
    auto so = SharedObject::getLocal("blocked");
    so->data()["k"] = 1;
    // A folder where the file should be.
    std::filesystem::create_directories(SharedObject::pathFor("blocked") + ".tmp/inside");
    // The folder takes the name of the temporary copy, so that file cannot be opened for writing.
    // As it holds another folder, a plain remove would not clear it away either.
    try {
        so->flush();
        ADD_FAILURE() << "flush succeeded";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.errorID(), 2130);
    }
}

TEST_F(SharedObjectTest, ClearEmptiesTheDataAndRemovesTheFile) {
    auto so = SharedObject::getLocal("gone");
    so->data()["k"] = 1;
    // Writes the file first; otherwise its absence after clear() could prove nothing.
    so->flush();
    so->clear();
    EXPECT_TRUE(so->data().empty());
    EXPECT_FALSE(std::filesystem::exists(SharedObject::pathFor("gone")));
}

// A damaged store opens empty, never crashes: thousands of mutations of a valid file, and huge
// and deeply nested ones, read as stored data; a few of them through the file itself.
TEST_F(SharedObjectTest, DamagedStoredFilesOpenAsObjects) {
    platform::TraceCapture quiet;
    const std::string valid =
        R"({"version":{"lastest_version":3,"config_version":{"cards":2}},"currentVersion":1,)"
        R"("cards":{"name":"cards","1001":{"rarity":"A","name":"\u6b66"}}})";
    std::vector<std::string> inputs;
    // The fixed seed gives the same inputs on every run of one build, so a failure can be
    // repeated.
    std::mt19937 rng(26);
    for (int i = 0; i < 3000; ++i) {
        std::string text = valid;
        // One to four edits. An erase can leave the text empty, and the loop must stop then
        // because rng() % text.size() would divide by zero.
        for (int e = 0, n = 1 + static_cast<int>(rng() % 4); e < n && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = static_cast<char>(rng() % 256);
                    break;
                case 1:
                    text.erase(at, 1 + rng() % 8);
                    break;
                default:
                    text.insert(at, text.substr(rng() % text.size(), rng() % 16));
                    break;
            }
        }
        inputs.push_back(std::move(text));
    }
    // Nesting this deep could exhaust the stack of a parser that recurses per level. The second
    // input is never closed; the third is valid and merely large.
    inputs.push_back(std::string(200000, '[') + std::string(200000, ']'));
    inputs.push_back(R"({"a":)" + std::string(100000, '{'));
    inputs.push_back(R"({"big":")" + std::string(1 << 20, 'x') + "\"}");
    size_t opened = 0;
    for (const std::string& text : inputs) {
        // A text may be rejected, but what is accepted must be an object, not an array or a
        // number. The count proves that the loop did not pass by rejecting everything.
        auto parsed = SharedObject::parseStored(text);
        if (parsed) {
            ASSERT_TRUE(parsed->is_object());
            ++opened;
        }
    }
    EXPECT_GT(opened, 0u);
    // There are 3003 inputs, so the steps 0, 300, ... 3000 take ten mutated texts and the deeply
    // nested array. Without the restart the object already open under this name could be returned
    // unread.
    for (size_t i = 0; i < inputs.size(); i += 300) {
        restart();
        store("damaged", inputs[i]);
        ASSERT_TRUE(SharedObject::getLocal("damaged")->data().is_object());
    }
    restart();
    // The last input is the valid one with a string of 1048576 characters, which must come back
    // whole.
    store("damaged", inputs.back());
    EXPECT_EQ(SharedObject::getLocal("damaged")->data()["big"].get<std::string>().size(), 1u << 20);
}

}  // namespace
