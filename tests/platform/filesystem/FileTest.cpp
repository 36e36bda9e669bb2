/*
 * Checks how File maps native paths to app URLs and back, lists folders, and treats symbolic
 * links. The application and storage folders are static settings of File, so the fixture points
 * them at fresh temporary folders before a test and resets them afterwards. The tests then build
 * small trees on disk and compare names, URLs and counts.
 */
#include "platform/filesystem/File.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Error.h"
#include "support/TempFolder.h"

using platform::make;
using platform::filesystem::File;
using testing_support::TempFolder;

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        File::setApplicationDirectoryPath(app.path());
        // Names a folder below the temporary one, which the URL test later expects to find on
        // disk.
        File::setApplicationStorageDirectoryPath(storage.path() + "/store");
    }
    // Clears the static paths, which would otherwise still point at this test's folders in the
    // next one.
    void TearDown() override { File::resetForTesting(); }
    TempFolder app, storage;
};

TEST_F(FileTest, UrlsFollowTheFolderAFileIsIn) {
    EXPECT_EQ(make<File>(app.path() + "/assets/My Pic.png")->url(), "app:/assets/My%20Pic.png");
    EXPECT_EQ(File::applicationStorageDirectory()->resolvePath("s.dat")->url(),
              "app-storage:/s.dat");
    EXPECT_TRUE(std::filesystem::is_directory(storage.path() + "/store"));
    EXPECT_EQ(make<File>("/etc/hosts")->url(), "file:///etc/hosts");
    // And back: a URL names the same native path.
    auto f = make<File>("app:/assets/My%20Pic.png");
    EXPECT_EQ(f->nativePath(), app.path() + "/assets/My Pic.png");
    EXPECT_EQ(f->name(), "My Pic.png");
    EXPECT_EQ(f->extension(), "png");
    // A path that climbs above the application folder gives no result, whether it does so at once
    // or after going down first.
    EXPECT_FALSE(File::nativePathFromUrl("app:/../x"));
    EXPECT_FALSE(File::nativePathFromUrl("app:/a/../../x"));
    // Here a/.. cancels out and the path stays inside the folder, and the query after the question
    // mark is dropped.
    EXPECT_EQ(*File::nativePathFromUrl("app:/a/../x?v=1"), app.path() + "/x");
    EXPECT_FALSE(File::nativePathFromUrl("http://host/x"));
}

TEST_F(FileTest, ListsAFolderSortedWithHiddenMembersMarked) {
    app.write("d/b.png", "b");
    app.write("d/a.xml", "a");
    app.write("d/.hidden", "h");
    app.write("d/sub/c.json", "c");
    auto dir = File::applicationDirectory()->resolvePath("d");
    ASSERT_TRUE(dir->exists());
    ASSERT_TRUE(dir->isDirectory());
    std::vector<std::string> names;
    // Each name carries its own marks, so one comparison checks order, hidden state and kind
    // together.
    for (auto& f : dir->getDirectoryListing())
        names.push_back(f->name() + (f->isHidden() ? "(hidden)" : "") +
                        (f->isDirectory() ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{".hidden(hidden)", "a.xml", "b.png", "sub/"}));
    EXPECT_THROW(dir->resolvePath("a.xml")->getDirectoryListing(), platform::IOError);
    EXPECT_FALSE(dir->resolvePath("nothing")->exists());
}

// Walks a tree the way a recursive loader does; it must end whatever the links do.
int countFiles(const File& dir, int depth = 0) {
    // Stops a walk caught in a loop of links and returns a number so large that the expected count
    // cannot match.
    if (depth > 20) return 1000000;
    int n = 0;
    for (auto& f : dir.getDirectoryListing()) n += f->isDirectory() ? countFiles(*f, depth + 1) : 1;
    return n;
}

TEST_F(FileTest, LinksBackUpTheTreeAreLeftOutOfListings) {
    namespace fs = std::filesystem;
    app.write("a/file.txt", "1");
    app.write("c/other.txt", "2");
    // The target is relative to the link, so a/up leads to the application folder, the parent of
    // a.
    fs::create_directory_symlink("..", app.path() + "/a/up");
    fs::create_directory_symlink(app.path() + "/c", app.path() + "/a/toC");
    fs::create_directory_symlink(app.path() + "/a", app.path() + "/c/toA");
    // Despite its name this link leads to c, which makes it a second way to the same folder beside
    // toC.
    fs::create_directory_symlink(app.path() + "/c", app.path() + "/a/self");
    auto a = File::applicationDirectory()->resolvePath("a");
    // a/toC (= c) holds other.txt; c/toA leads back to a, above it: left out.
    EXPECT_EQ(countFiles(*a), 1 + 1 + 1);
    EXPECT_TRUE(a->resolvePath("toC")->isSymbolicLink());
}

}  // namespace
