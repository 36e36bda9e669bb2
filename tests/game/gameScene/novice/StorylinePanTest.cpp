/*
 * Drives a three-page story panel with simulated touches and loop time, checking its layout, its
 * slides and its end. Each test gets the panel from gi() through open(), which puts it on the
 * root, and the fixture counts the calls of its endFun. An ended panel is recognised by its
 * missing children and by gi() returning a different object.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/gameScene/novice/StorylinePan.h"
#include "game/ui/windows/PopUpFixture.h"
#include "platform/Text16.h"
#include "platform/Trace.h"

namespace game_test {
namespace {

using game::gameScene::novice::StorylinePan;

class StorylinePanTest : public PopUpFixture {
protected:
    void SetUp() override {
        PopUpFixture::SetUp();
        // The unsigned product wraps at 32 bits, so the colours are 0xFF102030, 0xFE204060 and
        // 0xFD306090: a different one for each page.
        for (int n = 1; n <= 3; ++n)
            app.write("assets/embedded/story_" + std::to_string(n) + ".jpg",
                      jpeg(64, 96, 0xFF102030u * n));
    }
    void TearDown() override { PopUpFixture::TearDown(); }
    // With withEnd false, endFun stays unset, so a test can end the story without a callback.
    StorylinePan* open(bool withEnd = true) {
        auto* pan = StorylinePan::gi();
        root()->addChild(pan);
        if (withEnd) pan->endFun = platform::Function([this] { ++ended; });
        loop().runFrames(1);
        return pan;
    }
    // A tap in the middle of the stage.
    void tapStage() {
        touch(engine::events::TouchPhase::BEGAN, 320, 400);
        touch(engine::events::TouchPhase::ENDED, 320, 400);
    }
    // Runs slightly past the slide, which is only half way at 500 ms, so the strip is at rest when
    // its x is read.
    void slide() { loop().advance(1100); }
    int ended = 0;
};

TEST_F(StorylinePanTest, ThreePagesSideBySideEachWithItsPictureBandAndCaption) {
    auto* pan = open();
    ASSERT_EQ(pan->spr()->numChildren(), 3);
    const char* captions[] = {StorylinePan::STORY1, StorylinePan::STORY2, StorylinePan::STORY3};
    for (int n = 1; n <= 3; ++n) {
        auto* page = pan->page(n);
        EXPECT_EQ(page->x(), 640 * (n - 1));
        ASSERT_EQ(page->numChildren(), 3);
        auto* picture = dynamic_cast<engine::display::Image*>(page->getChildAt(0));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), 640);
        EXPECT_EQ(picture->height(), 960);
        EXPECT_EQ(picture->blendMode(), "none");
        EXPECT_EQ(page->getChildAt(1)->y(), 840);
        auto* caption = dynamic_cast<engine::text::TextField*>(page->getChildAt(2));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), captions[n - 1]);
        EXPECT_EQ(caption->x(), 20);
        EXPECT_EQ(caption->y(), 850);
        EXPECT_EQ(caption->width(), 600);
    }
    EXPECT_EQ(platform::length16(StorylinePan::STORY1), 41u);
    ASSERT_NE(pan->clipRect(), nullptr);
    EXPECT_EQ(pan->clipRect()->width, 640);
}

TEST_F(StorylinePanTest, TapsSlideTwoPagesThenTheThirdEndsTheStory) {
    auto* pan = open();
    // Holds the panel past its end: it is still read afterwards, and a freed address could be
    // reused by the next gi(), spoiling the final comparison.
    platform::Ref<StorylinePan> keep(pan);
    tapStage();
    slide();
    EXPECT_EQ(pan->spr()->x(), -640);
    tapStage();
    slide();
    EXPECT_EQ(pan->spr()->x(), -1280);
    EXPECT_EQ(ended, 0);
    tapStage();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(pan->numChildren(), 0);
    EXPECT_EQ(pan->spr()->numChildren(), 0);
    EXPECT_EQ(pan->parent(), root()) << "the emptied panel stays where it was";
    EXPECT_NE(StorylinePan::gi(), pan);
}

TEST_F(StorylinePanTest, ATapOnTheThirdPageWhileSlidingEndsAtOnceAlsoWithoutEndFun) {
    auto* pan = open(false);
    platform::Ref<StorylinePan> keep(pan);
    tapStage();
    slide();
    tapStage();
    loop().advance(500);  // half way: page 3 covers the right half of the stage
    // The strip is near x -960 here, so page 3 starts at about 1280 - 960 = 320. A touch at 600 is
    // well inside it, while tapStage() would hit the edge.
    touch(engine::events::TouchPhase::BEGAN, 600, 400);
    touch(engine::events::TouchPhase::ENDED, 600, 400);
    EXPECT_EQ(pan->numChildren(), 0);
    EXPECT_EQ(ended, 0);
    loop().advance(1000);  // the slide was stopped with the panel
    EXPECT_NE(StorylinePan::gi(), pan);
}

TEST_F(StorylinePanTest, AMissingPictureGivesABlackPage) {
    // Must come after SetUp wrote the picture and before open() builds the pages.
    std::filesystem::remove(app.path() + "/assets/embedded/story_2.jpg");
    platform::TraceCapture trace;
    auto* pan = open();
    EXPECT_TRUE(trace.contains("story_2_jpg"));
    EXPECT_EQ(pan->page(2)->getChildAt(0)->width(), 640);
}

}  // namespace
}  // namespace game_test
