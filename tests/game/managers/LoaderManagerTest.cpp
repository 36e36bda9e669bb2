/*
 * Checks that LoaderManager reads texts and pictures below the application directory and ends a
 * call with one event, delivered later from the loop. Each test writes its files into a temporary
 * folder, starts loads with recorder(), runs the loop with settle() and then compares what was
 * recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/managers/LoaderManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/LoaderInfo.h"
#include "platform/events/Event.h"
#include "platform/filesystem/File.h"
#include "platform/net/URLLoader.h"
#include "platform/utils/ByteArray.h"
#include "support/LoopFixture.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace game_test {
namespace {

using game::managers::LoaderManager;
using platform::events::Event;

class LoaderManagerTest : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        platform::filesystem::File::setApplicationDirectoryPath(app.path());
    }
    void TearDown() override {
        platform::filesystem::File::resetForTesting();
        LoopFixture::TearDown();
    }
    // Records the one event each call ends with.
    platform::Function recorder() {
        // The callback holds this, so the fixture must outlive every pending load. Each event adds
        // a type, but texts and widths grow only for their own kind of target, so their indexes
        // need not match those of types.
        return platform::Function([this](Event* e) {
            types.push_back(e->type());
            if (auto* loader = dynamic_cast<platform::net::URLLoader*>(e->target()))
                texts.push_back(loader->data().isString() ? loader->data().asString() : "");
            if (auto* info = dynamic_cast<platform::display::LoaderInfo*>(e->target())) {
                // The cast gives null when there is no content or it is no bitmap; such a load,
                // like a failed one, is recorded as -1.
                auto* bitmap = dynamic_cast<platform::display::Bitmap*>(info->content());
                widths.push_back(
                    bitmap && e->type() == Event::COMPLETE ? bitmap->bitmapData()->width() : -1);
            }
        });
    }
    // Several passes let a load whose steps post further work come to its end.
    void settle() {
        for (int i = 0; i < 5; ++i) loop().runPosted();
    }

    testing_support::TempFolder app;
    std::vector<std::string> types;
    std::vector<std::string> texts;
    std::vector<int> widths;
};

TEST_F(LoaderManagerTest, ReadsPackageTextAndReportsAMissingFile) {
    app.write("config_file/baseConfig.txt", "{\"name\":\"baseConfig\"}");
    LoaderManager::loadByte("config_file/baseConfig.txt", recorder());
    LoaderManager::loadByte("config_file/none.txt", recorder());
    LoaderManager::loadByte("config_file/baseConfig.txt", nullptr);  // runs all the same
    EXPECT_TRUE(types.empty()) << "never inside the call";
    settle();
    // Three calls leave two events, because the one without a callback has nobody to tell.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], Event::COMPLETE);
    EXPECT_EQ(texts[0], "{\"name\":\"baseConfig\"}");
    EXPECT_EQ(types[1], "ioError");
}

TEST_F(LoaderManagerTest, DecodesPicturesFromUrlsAndBytesAndReportsWhatIsNoPicture) {
    app.write("assets/a.png",
              testing_support::encodePng(3, 2, std::vector<uint32_t>(6, 0xFF00FF00)));
    app.write("assets/b.txt", "plain text");
    // Settling after each load fixes the order of the events, so they can be compared by position.
    LoaderManager::load("assets/a.png", recorder());
    settle();
    LoaderManager::load("assets/b.txt", recorder());
    settle();
    LoaderManager::load("assets/none.png", recorder());
    settle();
    auto jpeg = testing_support::encodeJpeg(5, 4, std::vector<uint32_t>(20, 0xFF0000FF));
    auto bytes =
        platform::make<platform::utils::ByteArray>(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
    LoaderManager::loadFileByte(bytes.get(), recorder());
    // The load must still end with width 5, so it cannot depend on the array once the call has
    // returned.
    bytes->setLength(0);  // the caller may change its bytes at once
    settle();
    LoaderManager::loadFileByte(nullptr, recorder());
    settle();
    ASSERT_EQ(types,
              (std::vector<std::string>{"complete", "ioError", "ioError", "complete", "ioError"}));
    // Four widths stand against five events: one of the two failures between the good pictures
    // came from a target that is no LoaderInfo.
    EXPECT_EQ(widths, (std::vector<int>{3, -1, 5, -1}));
}

}  // namespace
}  // namespace game_test
