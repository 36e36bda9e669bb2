/*
 * Checks where TextureLoader gets a picture and what it announces: the shared cache, the
 * application's assets, a saved copy in storage or a download. A case writes or serves pictures,
 * calls load on the fixture's loader and reads the events that Outcomes recorded, in most cases
 * after settle has run the loop. Cached pictures and refused names are answered inside load, while
 * file and network results come on a later turn. The cache, the base URL and the download limit
 * belong to classes rather than to one loader, so a second loader sees the same state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/textures/TextureAtlas.h"
#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"
#include "game/tools/PictureFixture.h"
#include "platform/Trace.h"
#include "support/LoopbackServer.h"

namespace game_test {
namespace {

using game::tools::FileManager;
using game::tools::TextureCache;
using game::tools::TextureLoader;
using platform::Ref;

// Every event a loader sent, in order.
struct Outcomes {
    // Type and data are copied out of the event because its pointer is used only while the
    // listener runs. The copied data still refers to the texture, so a recorded entry can keep a
    // picture held.
    struct Entry {
        std::string type;
        platform::Value data;
    };
    std::vector<Entry> events;

    // The listener captures this, so the Outcomes object has to stay where it is for as long as
    // the loader may dispatch.
    void listen(TextureLoader* loader) {
        auto record = platform::Function([this](engine::events::Event* e) {
            events.push_back({e->type(), e->data()});
        });
        // One function serves both event types, so a success and a fault land in the same list and
        // a load that sent both would show two entries.
        loader->addEventListener(TextureLoader::LOADEDTEXTURE, record);
        loader->addEventListener(TextureLoader::LOADFAULT, record);
    }
    // Looks at the last event only and gives null when there is none. Tests that care about a
    // single result check the count first.
    engine::textures::Texture* texture() const {
        return events.empty() ? nullptr : events.back().data.as<engine::textures::Texture>();
    }
};

class TextureLoaderTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        loader = platform::make<TextureLoader>();
        outcomes.listen(loader.get());
    }
    // Members are destroyed in reverse order, so outcomes would go before loader. Dropping the
    // loader here ends the fixture's hold on it while the recorder its listeners point to still
    // exists.
    void TearDown() override {
        loader = nullptr;
        PictureFixture::TearDown();
    }
    // Runs the loop until the loader announced something.
    bool settle() {
        // Returns at the first event, so the list must be cleared before another load; otherwise
        // the condition already holds and nothing is run. To show that no second event follows, a
        // test has to run more frames itself.
        return runUntil([&] { return !outcomes.events.empty(); });
    }
    void serveCdn() { TextureLoader::setPictureBaseUrl(server.url("")); }

    platform::TraceCapture trace;
    testing_support::LoopbackServer server;
    Ref<TextureLoader> loader;
    Outcomes outcomes;
};

// No turn of the loop runs between load and the first assertion, so the event can only have come
// from inside load. Comparing pointers shows that the cached object itself was handed out and is
// still the entry.
TEST_F(TextureLoaderTest, ACachedPictureIsAnnouncedInsideLoadWithoutWritingTheCacheAgain) {
    auto texture = engine::textures::Texture::fromColor(4, 4, 0xFF00FF00);
    TextureCache::gi()->cacheTexture("card_1", texture.get());
    loader->load("card_1", true, TextureLoader::CARD);
    ASSERT_EQ(outcomes.events.size(), 1u) << "announced before load returned";
    EXPECT_EQ(outcomes.events[0].type, TextureLoader::LOADEDTEXTURE);
    EXPECT_EQ(outcomes.texture(), texture.get());
    EXPECT_EQ(loader->type(), TextureLoader::FROM_CACHE);
    EXPECT_EQ(loader->remotePath(), "cards/");
    EXPECT_EQ(TextureCache::gi()->getTexture("card_1"), texture.get());
    // Two more frames would bring out a second announcement left on the loop.
    loop().runFrames(2);
    EXPECT_EQ(outcomes.events.size(), 1u);
}

// The widths tell the files apart: card_2 exists as a PNG 6 wide and a JPEG 7 wide, so a result of
// 6 means the PNG won. card_3 has only the JPEG, 9 wide.
TEST_F(TextureLoaderTest, TheApplicationsPngComesBeforeItsJpegAndNeitherIsCopiedToStorage) {
    app.write("assets/cards/card_2.png", png(6, 5, 0xFFFF0000));
    app.write("assets/cards/card_2.jpg", jpeg(7, 5, 0xFF0000FF));
    app.write("assets/cards/card_3.jpg", jpeg(9, 5, 0xFF0000FF));
    struct Case {
        const char* name;
        int32_t source;
        double width;
    };
    for (const Case& c :
         {Case{"card_2", TextureLoader::FROM_PNG, 6}, Case{"card_3", TextureLoader::FROM_JPG, 9}}) {
        SCOPED_TRACE(c.name);
        outcomes.events.clear();
        loader->load(c.name, true, TextureLoader::CARD);
        EXPECT_TRUE(outcomes.events.empty()) << "files are read on a later turn";
        ASSERT_TRUE(settle());
        ASSERT_EQ(outcomes.events.size(), 1u);
        EXPECT_EQ(outcomes.events[0].type, TextureLoader::LOADEDTEXTURE);
        EXPECT_EQ(loader->type(), c.source);
        ASSERT_NE(outcomes.texture(), nullptr);
        EXPECT_EQ(outcomes.texture()->width(), c.width);
        EXPECT_EQ(TextureCache::gi()->getTexture(c.name), outcomes.texture());
        EXPECT_FALSE(savedExists(std::string("cards/") + c.name + ".png"));
    }
}

// The home page forgets the pictures by name that nothing but the cache holds; one still shown
// and the atlases' regions stay, and a forgotten one is read again at its next load.
TEST_F(TextureLoaderTest, PicturesOnlyTheCacheHoldsAreForgottenAndReadAgain) {
    app.write("assets/cards/card_2.png", png(6, 5, 0xFFFF0000));
    loader->load("card_2", true, TextureLoader::CARD);
    ASSERT_TRUE(settle());
    ASSERT_NE(TextureCache::gi()->getTexture("card_2"), nullptr);
    // The local reference is the second holder that makes this picture count as still shown.
    auto shown = engine::textures::Texture::fromColor(4, 4, 0xFF00FF00);
    TextureCache::gi()->cacheTexture("shown", shown.get());
    auto page = engine::textures::Texture::fromColor(16, 16, 0xFF0000FF);
    auto atlas = platform::make<engine::textures::TextureAtlas>(page.get());
    atlas->addRegion("region", platform::geom::Rectangle(0, 0, 8, 8));
    // The test does not keep the returned region, so its survival below does not depend on a
    // reference held here.
    ASSERT_NE(TextureCache::gi()->fromAtlas(atlas.get(), "region"), nullptr);
    // The loader and its announcement let card_2 go.
    outcomes.events.clear();
    loader = platform::make<TextureLoader>();
    // The listeners belonged to the replaced loader, so the new one has to be connected again or
    // settle would wait in vain.
    outcomes.listen(loader.get());

    TextureCache::gi()->forgetUnheldPictures();
    EXPECT_FALSE(TextureCache::gi()->hasTexture("card_2")) << "held by the cache alone";
    EXPECT_EQ(TextureCache::gi()->getTexture("shown"), shown.get());
    EXPECT_TRUE(TextureCache::gi()->hasTexture("region"));

    loader->load("card_2", true, TextureLoader::CARD);
    ASSERT_TRUE(settle());
    // A source of FROM_CACHE here would mean that the picture had not really been forgotten.
    EXPECT_EQ(loader->type(), TextureLoader::FROM_PNG) << "read again";
    ASSERT_NE(outcomes.texture(), nullptr);
    EXPECT_EQ(outcomes.texture()->width(), 6);
}

// The first load downloads and saves the picture; the second must find that file. Resetting the
// cache in between matters, because otherwise the second load would be answered from memory and
// would prove nothing about storage.
TEST_F(TextureLoaderTest, ADownloadIsSavedOnceDecodedAndReadFromStorageNextTimeWithoutARequest) {
    server.serve("/cdn/cards/card_7.png", {200, "image/png", png(8, 8, 0xFF336699)});
    serveCdn();
    loader->load("card_7", true, TextureLoader::CARD);
    ASSERT_TRUE(settle());
    ASSERT_EQ(outcomes.events.size(), 1u);
    EXPECT_EQ(outcomes.events[0].type, TextureLoader::LOADEDTEXTURE);
    EXPECT_EQ(loader->type(), TextureLoader::FROM_DOWNLOAD);
    EXPECT_TRUE(savedExists("cards/card_7.png"));

    // A later run: nothing cached, and no server to ask.
    TextureCache::gi()->reset();
    TextureLoader::setPictureBaseUrl("");
    outcomes.events.clear();
    loader->load("card_7", false, TextureLoader::CARD);
    ASSERT_TRUE(settle());
    ASSERT_EQ(outcomes.events.size(), 1u);
    EXPECT_EQ(outcomes.events[0].type, TextureLoader::LOADEDTEXTURE);
    EXPECT_EQ(loader->type(), TextureLoader::FROM_STORAGE);
    EXPECT_EQ(outcomes.texture()->width(), 8);
    EXPECT_FALSE(TextureCache::gi()->hasTexture("card_7")) << "isCache false leaves the cache";
}

// Four ways to fail: an error status, a good status with a body that is no picture, a body over
// the size limit, and a path the server was not given. The HTML body has 26 bytes, below the limit
// of 100, so it is refused for its content and not its size.
TEST_F(TextureLoaderTest, FailedOrRefusedDownloadsEndInOneFaultAndKeepNothing) {
    server.serve("/cdn/cards/missing.png", {404, "text/plain", "not found"});
    server.serve("/cdn/cards/text.png", {200, "text/html", "<html>not a picture</html>"});
    server.serve("/cdn/cards/big.png", {200, "image/png", png(64, 64, 0xFF112233)});
    TextureLoader::setMaxDownloadBytes(100);
    serveCdn();
    for (const char* name : {"missing", "text", "big", "nowhere"}) {
        SCOPED_TRACE(name);
        outcomes.events.clear();
        loader->load(name, true, TextureLoader::CARD);
        ASSERT_TRUE(settle());
        // Frames after the first event give a second fault for the same load the chance to appear.
        loop().runFrames(2);
        ASSERT_EQ(outcomes.events.size(), 1u);
        EXPECT_EQ(outcomes.events[0].type, TextureLoader::LOADFAULT);
        EXPECT_EQ(outcomes.events[0].data, platform::Value("fault"));
        EXPECT_FALSE(savedExists(std::string("cards/") + name + ".png"));
        EXPECT_FALSE(TextureCache::gi()->hasTexture(name));
        EXPECT_TRUE(trace.contains(std::string("======================>") + name));
    }
}

// The source stays FROM_STORAGE although the load failed, which tells where the bad bytes came
// from. Deleting the file keeps the next load from meeting the same bytes again.
TEST_F(TextureLoaderTest, ASavedCopyThatDoesNotDecodeIsDeletedAndReported) {
    storage.write("cardHead/cardHead_5.png", "PNG? no: damaged bytes");
    loader->load("cardHead_5", true, TextureLoader::CARDHEAD);
    ASSERT_TRUE(settle());
    ASSERT_EQ(outcomes.events.size(), 1u);
    EXPECT_EQ(outcomes.events[0].type, TextureLoader::LOADFAULT);
    EXPECT_EQ(loader->type(), TextureLoader::FROM_STORAGE);
    EXPECT_FALSE(savedExists("cardHead/cardHead_5.png"));
}

TEST_F(TextureLoaderTest, NamesOtherThanPlainWordsFailWithoutTouchingFilesOrNetwork) {
    // Each would reach a picture if it were used as a path.
    app.write("assets/x.png", png(2, 2, 0xFFFFFFFF));
    storage.write("x.png", png(2, 2, 0xFFFFFFFF));
    server.serve("/cdn/x.png", {200, "image/png", png(2, 2, 0xFFFFFFFF)});
    serveCdn();
    // Covers parent folders, separators, an absolute path, a dot, the empty name, a space, letters
    // outside ASCII and percent encoding. With the cards folder in front, "../x" would lead to
    // assets/x.png, which exists, so a missing file cannot be the reason for the fault.
    for (const char* name :
         {"../x", "..", "a/b", "/tmp/x", "x.png", "", "card 1", "名字", "x%2f"}) {
        SCOPED_TRACE(name);
        outcomes.events.clear();
        loader->load(name, true, TextureLoader::CARD);
        ASSERT_EQ(outcomes.events.size(), 1u) << "refused inside load";
        EXPECT_EQ(outcomes.events[0].type, TextureLoader::LOADFAULT);
        // A null list shows that the name was refused before the file manager was asked about it.
        EXPECT_EQ(FileManager::gi()->textureList(), nullptr) << "no existence test";
        EXPECT_EQ(loader->loader(), nullptr) << "no request";
        loop().runFrames(2);
        EXPECT_EQ(outcomes.events.size(), 1u);
    }
    // The counterpart to the refusals: letters, digits, underscore and hyphen are accepted.
    EXPECT_TRUE(TextureLoader::isValidName("card_1-b"));
}

// Both folders have a cards directory, each with a file the other lacks, so an answer taken from
// the wrong folder would show.
TEST_F(TextureLoaderTest, FileManagerAnswersEachFolderAndRefusesPathsThatLeaveIt) {
    app.write("assets/cards/only_app.png", "x");
    storage.write("cards/only_saved.png", "x");
    auto* files = FileManager::gi();
    EXPECT_TRUE(files->isAssetsFileExist("cards/only_app.png"));
    EXPECT_FALSE(files->isFileExist("cards/only_app.png"));
    EXPECT_TRUE(files->isFileExist("cards/only_saved.png"));
    EXPECT_FALSE(files->isAssetsFileExist("cards/only_saved.png"));
    // A link inside the folder that points out of it.
    std::filesystem::create_directories(storage.path() + "/linked");
    // The file can be reached through this link and the path has no ".." in it, so only resolving
    // the link reveals that it lies outside storage.
    std::filesystem::create_directory_symlink(app.path() + "/assets/cards",
                                              storage.path() + "/linked/cards");
    EXPECT_FALSE(files->isFileExist("linked/cards/only_app.png"));
    // This path steps out and comes straight back to the storage folder, which exists, yet it is
    // refused.
    EXPECT_FALSE(
        files->isFileExist("../" + std::filesystem::path(storage.path()).filename().string()));
    EXPECT_FALSE(files->isAssetsFileExist(app.path() + "/assets/cards/only_app.png"));
}

// Covers both ways in which a result can come too late: the loader was disposed while the server
// held the reply, or another load took over before the first had finished.
TEST_F(TextureLoaderTest, ADisposedLoaderAndAReplacedLoadDropTheirLateCompletions) {
    server.serveHeld("/cdn/cards/slow.png", png(4, 4, 0xFF00FF00));
    serveCdn();
    loader->load("slow", true, TextureLoader::CARD);
    loader->dispose();
    server.release();
    loop().runFrames(30);
    // The condition is never true, so the whole limit of 200 is spent waiting for a late reply.
    runUntil([] { return false; }, 200);
    EXPECT_TRUE(outcomes.events.empty());
    EXPECT_FALSE(savedExists("cards/slow.png"));

    // A second load on a loader replaces the first: one event, the second picture's.
    auto other = platform::make<TextureLoader>();
    Outcomes seen;
    seen.listen(other.get());
    app.write("assets/cards/first.png", png(3, 3, 0xFFFF0000));
    app.write("assets/cards/second.png", png(5, 5, 0xFF00FF00));
    other->load("first", true, TextureLoader::CARD);
    // No loop turn separates the two calls, so the first load is still open here. The widths 3 and
    // 5 tell which picture was announced.
    other->load("second", true, TextureLoader::CARD);
    ASSERT_TRUE(runUntil([&] { return !seen.events.empty(); }));
    loop().runFrames(5);
    ASSERT_EQ(seen.events.size(), 1u);
    EXPECT_EQ(seen.texture()->width(), 5);
    EXPECT_FALSE(TextureCache::gi()->hasTexture("first"));
}

// Damages a valid PNG in 400 ways and requires one event each time, whether or not the result
// still decodes.
TEST_F(TextureLoaderTest, MutatedSavedCopiesEachEndInExactlyOneEvent) {
    const std::string valid = png(5, 4, 0xFF808080);
    // The fixed seed repeats the same sequence, so the mutation number in a failure message can be
    // found again with the same build.
    std::mt19937 rng(25);
    int loaded = 0, faults = 0;
    for (int i = 0; i < 400; ++i) {
        std::string bytes = valid;
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // At most four edits remove at most 8 bytes each, 32 in all, which is less than the
            // smallest PNG, so the size is never zero in this remainder.
            const size_t at = rng() % bytes.size();
            switch (rng() % 3) {
                case 0:
                    bytes[at] = char(rng());
                    break;
                case 1:
                    bytes.erase(at, 1 + rng() % 8);
                    break;
                default:
                    bytes.insert(at, std::string(1 + rng() % 8, char(rng())));
                    break;
            }
        }
        storage.write("props/props_1.png", bytes);
        outcomes.events.clear();
        // With isCache false a picture that still decodes is not cached, so the next round has to
        // read its own bytes.
        loader->load("props_1", false, TextureLoader::PROPS);
        ASSERT_TRUE(settle()) << "mutation " << i;
        loop().runPosted();
        ASSERT_EQ(outcomes.events.size(), 1u) << "mutation " << i;
        (outcomes.events[0].type == TextureLoader::LOADFAULT ? faults : loaded) += 1;
    }
    EXPECT_GT(faults, 0);
    // A huge file that claims a picture.
    std::string huge = valid.substr(0, 16) + std::string(6 << 20, '\x7f');
    storage.write("props/props_1.png", huge);
    outcomes.events.clear();
    loader->load("props_1", false, TextureLoader::PROPS);
    ASSERT_TRUE(settle());
    EXPECT_EQ(outcomes.events.size(), 1u);
    EXPECT_EQ(outcomes.events[0].type, TextureLoader::LOADFAULT);
    (void)loaded;
}

}  // namespace
}  // namespace game_test
