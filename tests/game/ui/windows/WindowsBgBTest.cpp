#include <gtest/gtest.h>

#include "engine/display/Quad.h"
#include "game/ui/windows/PopUpFixture.h"
#include "game/ui/windows/WindowsBgB.h"

namespace game_test {
namespace {

using game::ui::windows::WindowsBgB;

class WindowsBgBTest : public PopUpFixture {
protected:
    void SetUp() override {
        PopUpFixture::SetUp();
        WindowsBgB::makePicture = [this](const std::string& link, platform::Function loadOver) {
            asked = link;
            arrive = std::move(loadOver);
            picture = platform::make<engine::display::Sprite>();
            return picture;
        };
    }
    std::string asked;
    platform::Function arrive;
    platform::Ref<engine::display::Sprite> picture;
};

TEST_F(WindowsBgBTest, NothingShowsBeforeThePictureAndEarlierPositionsApplyWhenItArrives) {
    auto* bg = WindowsBgB::gi();
    bg->setWindowsBg(WindowsBgB::COMM, WindowsBgB::BG_DOWN);
    EXPECT_EQ(asked, "u_backgroundB");
    bg->setWindowsBg(WindowsBgB::HEIGHT, WindowsBgB::BG_UP);
    EXPECT_EQ(bg->numChildren(), 0);
    arrive();
    ASSERT_EQ(bg->numChildren(), 3);
    EXPECT_EQ(bg->getChildAt(0), picture.get());
    EXPECT_EQ(bg->getChildAt(1), bg->commLine());
    EXPECT_EQ(bg->getChildAt(2), bg->highLine());
    EXPECT_EQ(picture->y(), 120);
    EXPECT_EQ(bg->commLine()->y(), 115);
    EXPECT_EQ(bg->highLine()->y(), 115);
    EXPECT_FALSE(bg->commLine()->visible());
    EXPECT_TRUE(bg->highLine()->visible());
    EXPECT_EQ(bg->winBgY(), 115);

    bg->setWindowsBg(WindowsBgB::COMM, WindowsBgB::BG_DOWN);
    EXPECT_EQ(picture->y(), 180);
    EXPECT_EQ(bg->winBgY(), 175);
    EXPECT_TRUE(bg->commLine()->visible());
    EXPECT_FALSE(bg->highLine()->visible());

    bg->setBtnLine(3);
    EXPECT_FALSE(bg->commLine()->visible());
    EXPECT_FALSE(bg->highLine()->visible());
}

TEST_F(WindowsBgBTest, LabelsStandOnTheLineAtItsLeftOrRightEnd) {
    auto* bg = WindowsBgB::gi();
    bg->setWindowsBg();
    bg->commLine()->setWidth(640);
    auto label = platform::make<engine::display::Quad>(100, 30);
    bg->setLaberPos(label.get(), 0, WindowsBgB::RIGHT);
    EXPECT_EQ(label->x(), 490);
    EXPECT_EQ(label->y(), 175 - 30 + 4);
    bg->setLaberPos(label.get(), 10, WindowsBgB::LEFT);
    EXPECT_EQ(label->x(), 50);
    EXPECT_EQ(label->y(), 10 + 175 - 30 + 4);
    EXPECT_EQ(label->parent(), nullptr);
}

}  // namespace
}  // namespace game_test
