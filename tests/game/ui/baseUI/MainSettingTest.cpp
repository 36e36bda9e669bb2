/*
 * Checks the row of six setting buttons: their order, their spacing and the scene each one opens.
 * Buttons are triggered by event, as a tap would do, so the click sound is covered too.
 */
#include <gtest/gtest.h>

#include "game/ui/baseUI/FrameFixture.h"

namespace game_test {
namespace {

using game::ui::baseUI::MainSetting;

class MainSettingTest : public FrameFixture {};

TEST_F(MainSettingTest, SixButtonsOpenTheirScenesRememberingTheSceneLeft) {
    auto* row = MainSetting::gi();
    EXPECT_EQ(MainSetting::gi(), row);
    ASSERT_EQ(row->_slsp->numChildren(), 6);
    // 628 is 40 + 98 x 6, the place where a seventh button would start.
    EXPECT_EQ(row->btnIndexX, 628);
    const std::vector<std::pair<std::string, std::string>> buttons = {
        {"u_package", "package"}, {"u_tujian", "allCardShow"}, {"u_liaotian", ""},
        {"u_enyuan", "grudge"},   {"u_chuanshu", "sendMsg"},   {"u_setting", "setting"}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        auto* holder = dynamic_cast<engine::display::Sprite*>(row->_slsp->getChildAt(k));
        // The holders stand 98 apart, from 40 for the first to 530 for the last.
        EXPECT_EQ(holder->x(), 40 + 98 * k);
        EXPECT_EQ(holder->name(), buttons[k].first);
        Controller::gi()->backHome();
        landFlyingText();
        holder->getChildAt(0)->dispatchEventWith("triggered");
        // Sounds add up over the loop, so the button that opens nothing has to click as well.
        EXPECT_EQ(sounds.size(), size_t(k + 1)) << "the game's button clicks";
        if (buttons[k].second.empty()) {
            EXPECT_EQ(flying(), "Not open");
            EXPECT_EQ(shown(), "home");
            continue;
        }
        EXPECT_EQ(shown(), buttons[k].second);
        EXPECT_EQ(current()->lastScene(), home.get());
        EXPECT_EQ(home->calls.back(), "switchOut");
    }
}

}  // namespace
}  // namespace game_test
