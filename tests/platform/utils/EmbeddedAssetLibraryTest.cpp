/*
 * Writes files into a temporary application folder and checks that they can be found as asset
 * definitions. A name joins the file's base name and its kind with an underscore, so iconUI.xml is
 * looked up as iconUI_xml. The definition then creates a new object of the type that fits the
 * kind, and getDefinitionByName reaches the same assets.
 */
#include "platform/utils/EmbeddedAssetLibrary.h"

#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/filesystem/File.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/getDefinitionByName.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

using platform::utils::EmbeddedAssetLibrary;

namespace {

class EmbeddedAssetLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::filesystem::File::setApplicationDirectoryPath(app.path()); }
    void TearDown() override {
        // The library and the application directory are static state, so both are reset to keep
        // this folder's files out of later tests.
        EmbeddedAssetLibrary::resetForTesting();
        platform::filesystem::File::resetForTesting();
    }
    testing_support::TempFolder app;
};

TEST_F(EmbeddedAssetLibraryTest, FilesOfTheFolderAreAssetsByBaseAndKind) {
    app.write("assets/embedded/iconUI.xml", "<TextureAtlas/>");
    app.write("assets/embedded/login_bg.png",
              testing_support::encodePng(4, 3, std::vector<uint32_t>(12, 0xFF112233)));
    app.write("assets/embedded/button.wav", testing_support::encodeWav(20));
    auto xml = EmbeddedAssetLibrary::lookup("iconUI_xml");
    ASSERT_NE(xml, nullptr);
    auto bytes = xml->newInstance();
    ASSERT_NE(dynamic_cast<platform::utils::ByteArray*>(bytes.get()), nullptr);
    // The first object is still held by bytes, so the second cannot be given the same address by
    // chance.
    EXPECT_NE(xml->newInstance().get(), bytes.get()) << "a fresh object each time";

    auto picture = EmbeddedAssetLibrary::lookup("login_bg_png")->newInstance();
    auto* bitmap = dynamic_cast<platform::display::Bitmap*>(picture.get());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bitmapData()->width(), 4);
    EXPECT_NE(EmbeddedAssetLibrary::lookup("button_mp3"), nullptr) << "sounds are WAV files";

    // Both parts of the name must be present, joined by an underscore, and a path that leads back
    // into the folder is refused.
    for (const char* name :
         {"none_xml", "iconUI", "_xml", "iconUI_", "../embedded/iconUI_xml", "iconUI.xml", ""})
        EXPECT_EQ(EmbeddedAssetLibrary::lookup(name), nullptr) << name;
    EXPECT_NE(platform::utils::getDefinitionByName("iconUI_xml"), nullptr);
    EXPECT_EQ(platform::utils::getDefinitionByName("nothing"), nullptr);
}

}  // namespace
