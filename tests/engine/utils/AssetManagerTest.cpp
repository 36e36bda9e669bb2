/*
 * Tests the loading queue of the asset manager and the stores it fills. Entries come from files, a
 * local server, embedded bundles or raw objects; loading them reports progress and files each
 * result by name under the kind its extension, reply type or content suggests. The fixture maps
 * application paths to a temporary folder, records the progress values and captures the trace
 * output. Loading is asynchronous, so a test starts the queue and then runs the loop until the
 * last report is exactly 1. Further tests cancel a run midway, spoil a download or drop the GPU
 * context, and check what is filed and what is still reported.
 */
#include "engine/utils/AssetManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../core/EngineFixture.h"
#include "CtfEncoder.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "platform/Array.h"
#include "platform/Error.h"
#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/filesystem/File.h"
#include "platform/net/HttpTransfers.h"
#include "platform/utils/EmbeddedAsset.h"
#include "platform/utils/EmbeddedAssetBundle.h"
#include "support/LoopbackServer.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

using engine::utils::AssetManager;
using platform::make;
using platform::Ref;
using platform::Value;
using platform::filesystem::File;
using testing_support::LoopbackServer;

namespace {

// Opens the protected naming operations.
class NamingManager : public AssetManager {
public:
    using AssetManager::getBasenameFromUrl;
    using AssetManager::getExtensionFromUrl;
    using AssetManager::getName;
};

class AssetManagerTest : public engine_test::EngineFixture {
protected:
    void SetUp() override {
        // The engine comes first, because loaded pictures become textures and need its context.
        EngineFixture::SetUp();
        // Addresses beginning with "app:/" are looked up in this folder, so tests write their
        // files there.
        File::setApplicationDirectoryPath(app.path());
        File::setApplicationStorageDirectoryPath(app.path() + "/storage");
        assets = make<AssetManager>();
        assets->setVerbose(true);
    }
    void TearDown() override {
        // Stored textures are released while the engine and its context still exist; the base
        // fixture is torn down last.
        assets->purge();
        assets = nullptr;
        File::resetForTesting();
        EngineFixture::TearDown();
    }
    // Starts the queue, recording every progress report.
    void start() {
        // Reports are appended, so a second start within one test adds to the same list.
        assets->loadQueue(platform::Function([this](double r) { ratios.push_back(r); }));
    }
    // Exactly 1 marks the end of a run, and the queue reports it once, so comparing without a
    // tolerance is right.
    bool finished() const { return !ratios.empty() && ratios.back() == 1.0; }
    void runToEnd() {
        // A timeout ends this helper alone; the calling test goes on and fails at its own checks.
        ASSERT_TRUE(runUntil([this] { return finished(); }));
    }
    static std::string png(int w = 2, int h = 2) {
        return testing_support::encodePng(w, h, std::vector<uint32_t>(size_t(w) * h, 0xFF336699));
    }

    testing_support::TempFolder app;
    platform::TraceCapture trace;
    Ref<AssetManager> assets;
    std::vector<double> ratios;
};

TEST_F(AssetManagerTest, AnEmptyQueueReportsOneOnceBeforeLoadQueueReturns) {
    start();
    // With nothing to load the callback runs inside the call itself. Advancing the loop afterwards
    // shows that no second report follows.
    EXPECT_EQ(ratios, std::vector<double>{1.0});
    loop().advance(10);
    EXPECT_EQ(ratios, std::vector<double>{1.0});
    EXPECT_NO_THROW(start()) << "the manager is idle again";
}

TEST_F(AssetManagerTest, ProgressRisesToEachStepAndEndsWithExactlyOneOne) {
    app.write("a.json", "{\"a\":1}");
    app.write("b.xml", "<b/>");
    app.write("c.bin", "raw");
    assets->enqueue("app:/a.json", "app:/b.xml", "app:/c.bin");
    EXPECT_EQ(assets->numQueuedAssets(), 3);
    start();
    // The first report comes at once, while the files are not handled until the loop runs, so the
    // second start below meets a busy manager.
    EXPECT_EQ(ratios, std::vector<double>{0.0});
    EXPECT_THROW(start(), platform::Error);
    runToEnd();
    loop().advance(10);
    EXPECT_EQ(std::count(ratios.begin(), ratios.end(), 1.0), 1);
    EXPECT_TRUE(std::is_sorted(ratios.begin(), ratios.end()));
    // Written as one minus the share still to do, because the search compares exactly: 1 - 2/3 and
    // 1/3 differ in the last bits of a double.
    EXPECT_NE(std::find(ratios.begin(), ratios.end(), 1.0 - 2.0 / 3), ratios.end());
    EXPECT_NE(std::find(ratios.begin(), ratios.end(), 1.0 - 1.0 / 3), ratios.end());
    // Within the first entry: at most 99 % of its share.
    EXPECT_NEAR(ratios[1], 0.99 / 3, 1e-12);
    EXPECT_EQ(assets->getObject("a").asJson()->at("a"), 1);
    ASSERT_TRUE(assets->getXml("b"));
    EXPECT_EQ(assets->getXml("b")->localName(), "b");
    EXPECT_EQ(assets->getByteArray("c")->length(), 3u);
}

TEST_F(AssetManagerTest, NamesComeFromTheLastPathComponent) {
    auto m = make<NamingManager>();
    struct Case {
        std::string url, name;
        std::optional<std::string> extension;
    };
    // The query is cut off before the last path component is looked for, which makes "a?b/c.png"
    // just "a". Backslashes separate too, and percent codes are decoded. Only the last dot starts
    // an extension, and "~" is not accepted in one, so "notes.t~t" stays whole. A leading dot with
    // nothing before it belongs to the name.
    for (const Case& c : std::vector<Case>{{"a/b/c.png", "c", "png"},
                                           {"c.tar.gz", "c.tar", "gz"},
                                           {"img.PNG?v=2", "img", "PNG"},
                                           {"My%20Pic.png", "My Pic", "png"},
                                           {"a?b/c.png", "a", std::nullopt},
                                           {"dir\\file.x-y_1", "file", "x-y_1"},
                                           {"v1.2/notes.t~t", "notes.t~t", std::nullopt},
                                           {".png", ".png", std::nullopt}}) {
        EXPECT_EQ(m->getName(Value(c.url)), c.name) << c.url;
        EXPECT_EQ(m->getExtensionFromUrl(c.url), c.extension) << c.url;
    }
    EXPECT_EQ(m->getName(Value(make<File>("/x/y/Some%20File.ctf"))), "Some File");
    try {
        // A trailing slash leaves the last component empty, and there is nothing to use as a name.
        m->getName(Value("a/b/"));
        ADD_FAILURE();
    } catch (const platform::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Could not extract name from String 'a/b/'");
    }
    try {
        m->getName(Value(make<platform::utils::ByteArray>()));
        ADD_FAILURE();
    } catch (const platform::ArgumentError& e) {
        EXPECT_STREQ(e.what(),
                     "Cannot extract names for objects of type 'platform.utils::ByteArray'");
    }
    // The name is worked out when the entry is added, so the error appears here and not during
    // loading, and the queue stays empty.
    EXPECT_THROW(assets->enqueueWithName(Value("a/")), platform::ArgumentError);
    EXPECT_EQ(assets->numQueuedAssets(), 0);
}

TEST_F(AssetManagerTest, DownloadsAreRoutedByExtensionContentTypeAndContent) {
    LoopbackServer server;
    std::string wav = testing_support::encodeWav(50);
    server.serve("/pic.PNG", {200, "", png()});
    // Header names in any letter case.
    server.serve("/shown", {200, "", png(), "content-type", "image/png"});
    // The declared type says MPEG while the body is WAV; it must still end up as a sound.
    server.serve("/sound", {200, "audio/mpeg", wav});
    server.serve("/data", {200, "application/json", "[1,2]"});
    server.serve(
        "/photo.jpg",
        {200, "", testing_support::encodeJpeg(4, 4, std::vector<uint32_t>(16, 0xFF808080))});
    // A known extension never consults the reply's type.
    server.serve("/plain.txt", {200, "image/png", "hello"});
    for (auto p : {"/pic.PNG", "/shown", "/sound", "/data", "/photo.jpg", "/plain.txt"})
        assets->enqueue(server.url(p));
    start();
    runToEnd();
    ASSERT_TRUE(assets->getTexture("pic"));
    EXPECT_EQ(assets->getTexture("pic")->width(), 2);
    EXPECT_TRUE(assets->getTexture("shown"));
    ASSERT_TRUE(assets->getSound("sound"));
    EXPECT_NEAR(assets->getSound("sound")->length(), 50, 1);
    EXPECT_EQ(assets->getObject("data").asJson()->size(), 2u);
    EXPECT_TRUE(assets->getTexture("photo"));
    // Five bytes of "hello": had the reply's picture type counted, this would have failed to
    // decode.
    EXPECT_EQ(assets->getByteArray("plain")->length(), 5u);
    EXPECT_EQ(assets->getTextureNames(), (std::vector<std::string>{"photo", "pic", "shown"}));
}

TEST_F(AssetManagerTest, BytesAreRecognisedByTheirFirstMeaningfulCharacter) {
    const std::string utf8Bom = "\xEF\xBB\xBF";
    struct Case {
        std::string file, content, expect;  // expect: object, xml, bytes, none
    };
    // The byte order mark, line breaks and blanks before the first character are skipped, but a
    // tab is not, so the tabbed JSON stays bytes. Text that looks like JSON or XML but does not
    // parse falls back to bytes. The atlas document is used up as an atlas, which fails for lack
    // of its texture, so nothing is filed. Lengths are given where a NUL would otherwise end the
    // string early.
    std::vector<Case> cases = {
        {"bom.dat", utf8Bom + "\n\r  {\"k\":true}", "object"},
        {"tab.dat", "\t{\"k\":true}", "bytes"},
        {"nul.dat", std::string("\0\0[3]", 5), "bytes"},  // the text stops at the NUL
        {"u32.dat", std::string("\x00\x00\xFE\xFF", 4) + "<r/>", "bytes"},  // not XML after all
        {"doc.dat", " <root><x/></root>", "xml"},
        {"atlas.dat", "<TextureAtlas imagePath='nothing.png'/>", "none"},
        {"badjson.dat", "{oops", "bytes"},
        {"badxml.dat", "<a", "bytes"},
        {"empty.dat", "", "bytes"},
    };
    // Writing returns the full path; cutting off the folder and its slash leaves the part that
    // follows "app:/".
    for (auto& c : cases)
        assets->enqueue("app:/" + app.write(c.file, c.content).substr(app.path().size() + 1));
    start();
    runToEnd();
    for (auto& c : cases) {
        std::string name = c.file.substr(0, c.file.find('.'));
        // The stores are asked one after the other, and the first that knows the name decides.
        std::string got = !assets->getObject(name).isNull() ? "object"
                          : assets->getXml(name)            ? "xml"
                          : assets->getByteArray(name)      ? "bytes"
                                                            : "none";
        EXPECT_EQ(got, c.expect) << c.file;
    }
    EXPECT_NE(trace.text().find("[AssetManager] Could not parse JSON: "), std::string::npos);
    EXPECT_NE(trace.text().find("[AssetManager] Could not parse XML: "), std::string::npos);
    EXPECT_TRUE(trace.contains("Cannot create atlas: texture 'nothing' is missing."));
}

TEST_F(AssetManagerTest, AnErrorStatusOrAFailedDownloadFilesNothingAndTheQueueGoesOn) {
    LoopbackServer server;
    // The body is valid JSON on purpose: the status alone must keep it from being filed, even as
    // bytes.
    server.serve("/gone.json", {404, "application/json", "{\"error\":1}"});
    // Arrives intact but cannot be decoded, so the failure comes after the download, not during
    // it.
    server.serve("/broken.png", {200, "", "not a picture"});
    server.serve("/fine.json", {200, "", "{}"});
    assets->enqueue(server.url("/gone.json"), server.url("/broken.png"), server.url("/fine.json"));
    start();
    runToEnd();
    EXPECT_TRUE(assets->getObject("gone").isNull());
    EXPECT_FALSE(assets->getByteArray("gone"));
    EXPECT_FALSE(assets->getTexture("broken"));
    // The third entry loads although both before it failed.
    EXPECT_TRUE(assets->getObject("fine").isJson());
    EXPECT_TRUE(trace.contains("IO error: HTTP status 404"));
    EXPECT_TRUE(trace.contains("IO error: Error #2124: Loaded file is an unknown type."));
}

TEST_F(AssetManagerTest, ACancelDuringADownloadFilesNothingAndReportsNothingMore) {
    LoopbackServer server;
    // The server holds back part of the body until released, which leaves time to cancel in the
    // middle. The second entry names a file that was not written.
    server.serveHeld("/slow.json", "{\"slow\":\"" + std::string(4000, 's') + "\"}");
    assets->enqueue(server.url("/slow.json"), "app:/never.json");
    int cancels = 0;
    assets->addEventListener("cancel", platform::Function([&] { ++cancels; }));
    start();
    // The first report is the 0 from the start, so a second one means that data has come in.
    ASSERT_TRUE(runUntil([&] { return ratios.size() >= 2; })) << "part of the body arrived";
    assets->purgeQueue();
    EXPECT_EQ(cancels, 1);
    // Counted after the cancel, so a report made later would show as a larger number.
    size_t reported = ratios.size();
    server.release();
    // The rest of the body may still arrive after the release. Waiting for the transfer to end,
    // then advancing the loop, gives a late result its chance to be filed by mistake.
    ASSERT_TRUE(runUntil([] { return platform::net::HttpTransfers::activeCount() == 0; }));
    loop().advance(20);
    EXPECT_EQ(ratios.size(), reported);
    EXPECT_TRUE(assets->getObject("slow").isNull());
    EXPECT_FALSE(assets->getByteArray("slow"));
    EXPECT_EQ(assets->numQueuedAssets(), 0);
    EXPECT_NO_THROW(start()) << "a new run may start at once";
    // The listener refers to a local counter of this test, while the manager lives on until it is
    // purged in TearDown.
    assets->removeEventListeners("cancel");
}

TEST_F(AssetManagerTest, ATextureThatCannotBeMadeOrAnUnknownRawAssetEndsItsEntryOnly) {
    app.write("pic.png", png());
    assets->enqueue("app:/pic.png");
    assets->enqueueWithName(Value(make<platform::utils::ByteArray>()), "odd");
    app.write("after.json", "{}");
    assets->enqueue("app:/after.json");
    start();
    // Done after the start but before the loop runs, so the picture can still be read and just the
    // making of its texture fails.
    context->dispose(false);  // making a texture now fails
    runToEnd();
    EXPECT_FALSE(assets->getTexture("pic"));
    EXPECT_TRUE(trace.contains("Could not create texture 'pic': "));
    EXPECT_TRUE(trace.contains("Ignoring unsupported raw asset: platform.utils::ByteArray"));
    EXPECT_TRUE(assets->getObject("after").isJson());
    // The disposed context is dropped, so that TearDown does not work with it.
    context = nullptr;
}

TEST_F(AssetManagerTest, ABadAtlasDocumentStillEndsTheRun) {
    // The image path ends in a slash, so taking a texture name from it throws while the document
    // is processed. The error must be traced and the run must still finish.
    app.write("bad.xml", "<TextureAtlas imagePath='dir/'/>");
    app.write("font.xml", "<font><pages><page file='missing.png'/></pages></font>");
    assets->enqueue("app:/bad.xml", "app:/font.xml");
    start();
    runToEnd();
    EXPECT_EQ(std::count(ratios.begin(), ratios.end(), 1.0), 1);
    EXPECT_TRUE(trace.contains("Could not process XML: Could not extract name from String 'dir/'"));
    EXPECT_TRUE(trace.contains("Cannot create bitmap font: texture 'missing' is missing."));
    // Shows that the manager is idle again after both documents failed.
    EXPECT_NO_THROW(start());
}

TEST_F(AssetManagerTest, EmbeddedBundlesFoldersAndArraysAreWalkedInOrder) {
    auto bundle = make<platform::utils::EmbeddedAssetBundle>("assets::Embedded");
    Ref<platform::display::BitmapData> picture;
    bundle->addVariable("second", make<platform::utils::EmbeddedAsset>("Second", [] {
                            return Ref<platform::Object>(
                                make<platform::utils::ByteArray>(std::vector<uint8_t>{'[', ']'}));
                        }));
    // The test keeps its own reference to the picture, so it can check afterwards that the manager
    // released the pixels once the texture was made.
    bundle->addConstant(
        "logo", make<platform::utils::EmbeddedAsset>("Logo", [&picture] {
            picture = make<platform::display::BitmapData>(4, 4, true, 0xFFFF0000);
            return Ref<platform::Object>(make<platform::display::Bitmap>(picture.get()));
        }));
    app.write("dir/one.json", "{}");
    app.write("dir/sub/two.json", "{}");
    // Files and folders whose names start with a dot are skipped, so only "one" and "two" are
    // found, the second in a subfolder.
    app.write("dir/.hidden.json", "{}");
    app.write("dir/.hid/three.json", "{}");
    assets->enqueue(
        platform::arrayValue(
            {Value("app:/x/a.json"), platform::arrayValue({Value("b.json"), Value("c.json")})}),
        "d.json", bundle, File::applicationDirectory()->resolvePath("dir"),
        File::applicationDirectory()->resolvePath("absent"), 42);
    EXPECT_TRUE(trace.contains("Looking for static embedded assets in 'Embedded'"));
    EXPECT_TRUE(trace.contains("File or directory not found: 'app:/absent'"));
    EXPECT_TRUE(trace.contains("Ignoring unsupported asset type: int"));
    // Nested arrays are flattened to four entries, the bundle adds two and the folder two. The
    // absent folder and the number add none.
    EXPECT_EQ(assets->numQueuedAssets(), 8);  // a b c d logo second one two
    // Written after queueing: a path given as text is not opened until the queue runs, unlike the
    // absent File object, which was reported at once.
    app.write("x/a.json", "{}");
    start();
    runToEnd();
    ASSERT_TRUE(assets->getTexture("logo"));
    EXPECT_THROW(picture->width(), platform::ArgumentError) << "the picture was released";
    // "b", "c" and "d" have no files and fail without stopping the queue, while the embedded bytes
    // "[]" are recognised as JSON.
    EXPECT_EQ(assets->getObjectNames(), (std::vector<std::string>{"a", "one", "second", "two"}));
}

TEST_F(AssetManagerTest, StoresReplaceReleaseAndListIgnoringCase) {
    auto t1 = engine::textures::Texture::fromColor(2, 2);
    auto t2 = engine::textures::Texture::fromColor(2, 2);
    assets->addTexture("btn_b", t1.get());
    assets->addTexture("BTN_a", t2.get());
    assets->addTexture("other", engine::textures::Texture::fromColor(1, 1).get());
    std::vector<std::string> list = {"zzz"};
    // The given list is sorted together with the matches, so "btn_b" goes before "zzz". "BTN_a" is
    // not matched, because the prefix respects letter case even though the order does not.
    assets->getTextureNames("btn_", &list);
    EXPECT_EQ(list, (std::vector<std::string>{"btn_b", "zzz"}));
    EXPECT_EQ(assets->getTextureNames(""), (std::vector<std::string>{"BTN_a", "btn_b", "other"}));
    EXPECT_EQ(assets->getTextures("btn").size(), 1u);
    const auto before = context->resourceCounts().textures;
    // The second texture is now filed under two names, while the first is replaced and disposed,
    // so the context counts one fewer.
    assets->addTexture("btn_b", t2.get());
    EXPECT_TRUE(
        trace.contains("Warning: name was already in use; the previous texture will be replaced."));
    EXPECT_EQ(context->resourceCounts().textures, before - 1) << "the replaced one is disposed";
    // The false keeps the texture alive, which matters here because "BTN_a" still refers to it.
    assets->removeTexture("btn_b", false);
    EXPECT_EQ(context->resourceCounts().textures, before - 1);
    EXPECT_FALSE(assets->getTexture("btn_b"));
    auto bytes = make<platform::utils::ByteArray>(std::vector<uint8_t>{1, 2});
    assets->addByteArray("b", bytes.get());
    assets->dispose();
    // Disposing empties the stored bytes but leaves the entries in place; purging is what removes
    // them.
    EXPECT_EQ(assets->getByteArray("b"), bytes.get());
    EXPECT_EQ(bytes->length(), 0u);
    assets->purge();
    EXPECT_FALSE(assets->getByteArray("b"));
    EXPECT_FALSE(assets->getTexture("other"));
}

// Two regions side by side fill a 4 x 2 picture. The second, "digits", is the page that the font
// below asks for, so the font depends on the atlas and the atlas on the picture.
const char* kAtlasXml =
    "<TextureAtlas imagePath='atlas.png'>"
    "<SubTexture name='btn_a' x='0' y='0' width='2' height='2'/>"
    "<SubTexture name='digits' x='2' y='0' width='2' height='2'/></TextureAtlas>";
const char* kFontXml =
    "<font><info face='Other Face' size='8'/><common lineHeight='8' base='6'/>"
    "<pages><page id='0' file='digits.png'/></pages><chars count='1'>"
    "<char id='49' x='0' y='0' width='2' height='2' xoffset='0' yoffset='0' xadvance='3'/>"
    "</chars></font>";

TEST_F(AssetManagerTest, AtlasAndFontDocumentsWorkInEitherOrder) {
    app.write("atlas.png", png(4, 2));
    app.write("atlas.xml", kAtlasXml);
    app.write("font.fnt", kFontXml);
    for (bool documentsFirst : {true, false}) {
        auto m = make<AssetManager>();
        // With the documents first, both have to be held back until the picture is loaded, and the
        // atlas must then be made before the font.
        if (documentsFirst)
            m->enqueue("app:/font.fnt", "app:/atlas.xml", "app:/atlas.png");
        else
            m->enqueue("app:/atlas.png", "app:/atlas.xml", "app:/font.fnt");
        // Set before loading, and used below as the expected answer, so one pass keeps the atlas
        // document and the other drops it.
        m->setKeepAtlasXmls(documentsFirst);
        std::vector<double> reports;
        m->loadQueue(platform::Function([&](double r) { reports.push_back(r); }));
        ASSERT_TRUE(runUntil([&] { return !reports.empty() && reports.back() == 1.0; }));
        ASSERT_TRUE(m->getTextureAtlas("atlas")) << documentsFirst;
        EXPECT_TRUE(m->getTexture("btn_a"));
        EXPECT_EQ(m->getTextureNames("btn"), std::vector<std::string>{"btn_a"});
        EXPECT_EQ(m->getXml("atlas") != nullptr, documentsFirst) << "kept only when asked";
        // Registered under its texture's name, a region of the atlas made first.
        EXPECT_TRUE(engine::text::TextField::getBitmapFont("digits")) << documentsFirst;
        // The face named in the font document is not used for registering.
        EXPECT_FALSE(engine::text::TextField::getBitmapFont("other face"));
        EXPECT_FALSE(m->getXml("digits"));
        // Fonts are registered globally, not per manager, so a font left here would let the second
        // pass succeed without making its own.
        engine::text::TextField::unregisterBitmapFont("digits", false);
        m->purge();
    }
}

TEST_F(AssetManagerTest,
       ACompressedTextureHoldsTheQueueUntilItsUploadAndACancelledRunStaysStopped) {
    // 4 x 4 pixels of four bytes each make the 64 bytes.
    tools::ctf::Picture picture{4, 4, std::vector<uint8_t>(64, 0x80)};
    auto ctfBytes = tools::ctf::CtfEncoder::encode(picture, {});
    app.write("tex.ctf", std::string(ctfBytes.begin(), ctfBytes.end()));
    app.write("after.json", "{}");
    std::vector<std::string> calls;
    auto options = make<engine::textures::TextureOptions>();
    options->setOnReady(platform::Function([&] { calls.push_back("entry onReady"); }));
    // No name is given, so it is taken from the address and becomes "tex".
    assets->enqueueWithName(Value("app:/tex.ctf"), std::nullopt, options.get());
    assets->enqueue("app:/after.json");
    start();
    // The texture is filed before its upload has finished, and this gap is what the test uses to
    // cancel.
    ASSERT_TRUE(runUntil([&] { return assets->getTexture("tex") != nullptr; }));
    EXPECT_TRUE(assets->getObject("after").isNull()) << "the next entry waits for the upload";
    // Cancelled while the upload runs; a new run starts before it finishes.
    assets->purgeQueue();
    size_t reported = ratios.size();
    std::vector<double> second;
    // Queued again because the purge dropped the waiting entry together with the rest.
    assets->enqueue("app:/after.json");
    assets->loadQueue(platform::Function([&](double r) { second.push_back(r); }));
    ASSERT_TRUE(runUntil([&] { return !second.empty() && second.back() == 1.0; }));
    // Gives the finished upload time to continue the cancelled run, which it must not do.
    loop().advance(20);
    // The entry's own callback still runs, exactly once, although its run was cancelled.
    EXPECT_EQ(calls, std::vector<std::string>{"entry onReady"});
    EXPECT_EQ(ratios.size(), reported) << "the cancelled run never resumed";
    EXPECT_EQ(std::count(second.begin(), second.end(), 1.0), 1);
    EXPECT_TRUE(assets->getObject("after").isJson());
}

}  // namespace
