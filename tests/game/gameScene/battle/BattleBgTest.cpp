#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "engine/core/Engine.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "game/gameScene/battle/BattleBg.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/GpuContext.h"
#include "platform/utils/EmbeddedAsset.h"
#include "platform/utils/EmbeddedAssetLibrary.h"

namespace game_test {
namespace {

using game::gameScene::battle::BattleBg;

class BattleBgTest : public FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        // A field of stripes and a gradient at the background's size, so that a picture shown
        // shifted, scaled or from other texels differs.
        platform::utils::EmbeddedAssetLibrary::registerAsset(
            platform::make<platform::utils::EmbeddedAsset>(BattleBg::sceneBg, [] {
                auto data = platform::make<platform::display::BitmapData>(640, 960, false);
                for (int32_t y = 0; y < 960; ++y)
                    for (int32_t x = 0; x < 640; ++x)
                        data->setPixel32(x, y,
                                         0xFF000000u | uint32_t((x * 255) / 639) << 16 |
                                             uint32_t((y / 8) % 2 ? 0xC0 : 0x30) << 8 |
                                             uint32_t((y * 255) / 959));
                return platform::Ref<platform::Object>(data);
            }));
    }
};

int32_t liveTextures() {
    return engine::core::Engine::current()->context()->resourceCounts().textures;
}

// The background lets its picture go while no battle shows and draws the same pixels once it
// shows it again; its compiled batch goes with the picture, so nothing holds the texture.
TEST_F(BattleBgTest, ThePictureLetGoAndShownAgainDrawsTheSamePixels) {
    auto bg = platform::make<BattleBg>();
    ASSERT_NE(bg->bgImg(), nullptr) << "the built-in picture is there";
    root()->addChild(bg.get());
    auto before = engineObject->stage()->drawToBitmapData();
    ASSERT_TRUE(bg->isFlattened());
    const int32_t held = liveTextures();

    bg->releasePicture();
    EXPECT_EQ(bg->bgImg(), nullptr);
    EXPECT_FALSE(bg->isFlattened());
    EXPECT_EQ(liveTextures(), held - 1);
    bg->releasePicture();
    EXPECT_EQ(liveTextures(), held - 1) << "a second release lets nothing more go";
    auto blank = engineObject->stage()->drawToBitmapData();
    EXPECT_NE(blank->getPixel32(320, 480), before->getPixel32(320, 480))
        << "the field no longer shows";

    bg->showPicture();
    bg->showPicture();
    EXPECT_EQ(liveTextures(), held) << "shown twice, made once";
    auto after = engineObject->stage()->drawToBitmapData();
    const auto first = before->getVector(before->rect());
    const auto again = after->getVector(after->rect());
    ASSERT_EQ(again.size(), first.size());
    EXPECT_TRUE(again == first) << "the background shown again draws the same pixels";
    EXPECT_TRUE(bg->isFlattened());
    bg->removeFromParent(true);
}

}  // namespace
}  // namespace game_test
