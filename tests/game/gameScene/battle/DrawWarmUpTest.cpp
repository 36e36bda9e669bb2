#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "game/gameScene/battle/manager/DrawWarmUp.h"
#include "platform/display/BitmapData.h"
#include "vex/anim/Anim.h"
#include "vex/anim/AnimUpdateManager.h"
#include "vex/anim/display/AnimMovieClip.h"

namespace game_test {
namespace {

using engine::display::Image;
using game::gameScene::battle::manager::DrawWarmUp;
using platform::make;
using Clip = vex::anim::display::AnimMovieClip;

class DrawWarmUpTest : public FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        vex::anim::AnimUpdateManager::resetForTesting();
        vex::anim::Anim::init(nativeStage.get());
    }
    void TearDown() override {
        vex::anim::AnimUpdateManager::resetForTesting();
        FighterFixture::TearDown();
    }
};

// The warm-up draws between frames into the back buffer: the frame after it is the frame
// before it, pixel for pixel (it leaves neither its pictures nor its one-pixel scissor behind),
// and it draws each picture once by texture and smoothing, pictures only a clip's pool holds
// among them.
TEST_F(DrawWarmUpTest, DrawsEachPictureOnceAndLeavesTheNextFrameAsItWas) {
    auto opaque = engine::textures::Texture::fromColor(64, 48, 0xFF336699u);
    auto faded = engine::textures::Texture::fromColor(30, 20, 0x80CC8844u);
    auto pooledOnly = engine::textures::Texture::fromColor(16, 16, 0xFF22AA22u);
    auto field = make<engine::display::Sprite>();
    auto first = make<Image>(opaque.get());
    first->setX(10);
    first->setY(12);
    auto again = make<Image>(opaque.get());
    again->setX(200);
    again->setScaleX(1.5);
    auto smooth = make<Image>(opaque.get());
    smooth->setSmoothing("none");
    smooth->setY(300);
    auto fading = make<Image>(faded.get());
    fading->setAlpha(0.4);
    fading->setX(90);
    auto inner = make<engine::display::Sprite>();
    inner->addChild(fading.get());
    for (auto* child : std::initializer_list<engine::display::DisplayObject*>{
             first.get(), again.get(), smooth.get(), inner.get()})
        field->addChild(child);
    Clip::Pools pools{{"pic", {make<Image>(pooledOnly.get())}}};
    auto clip = make<Clip>(platform::Json::array({platform::Json::array()}),
                           platform::Json::array(), pools);
    clip->stop();
    root()->addChild(field.get());

    auto before = engineObject->stage()->drawToBitmapData();
    // The opaque texture in two smoothings, the faded one, the pooled one: four ways each.
    EXPECT_EQ(DrawWarmUp::warm({field.get(), clip.get()}), 4 * 4);
    auto after = engineObject->stage()->drawToBitmapData();
    ASSERT_EQ(after->width(), before->width());
    ASSERT_EQ(after->height(), before->height());
    int differing = 0;
    for (int y = 0; y < before->height(); ++y)
        for (int x = 0; x < before->width(); ++x)
            differing += after->getPixel32(x, y) != before->getPixel32(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(DrawWarmUp::warm({}), 0);
}

}  // namespace
}  // namespace game_test
