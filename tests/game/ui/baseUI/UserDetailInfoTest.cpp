/*
 * Opens the player detail popup through the header's click handler and checks what it shows, how
 * it borrows the header's four countdown texts and how it gives them back. The header owns those
 * texts; opening moves them into the popup and lets them tick, and closing or disposing takes them
 * out again, stopped but not disposed. Player values are read once at each opening, so a test that
 * changes the player has to close and reopen to see the change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/textures/TextureAtlas.h"
#include "game/Global.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/MainPage.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/baseUI/PanelFixture.h"
#include "game/ui/baseUI/UserDetailInfo.h"

namespace game_test {
namespace {

using game::Global;
using game::ui::baseUI::MainHeader;
using game::ui::baseUI::UserDetailInfo;

// The detail popup as the header opens it: the header's own countdowns on the shared timer,
// with the server clock moved on by the same timer.
class UserDetailInfoTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        auto sheet = Texture::fromColor(256, 256, 0xFF336699u);
        auto atlas = platform::make<engine::textures::TextureAtlas>(sheet.get());
        int i = 0;
        for (const char* name : {"u_banner", "u_bannerb", "u_bannerbg", "u_bannerEXP", "u_numbgl",
                                 "u_numbgs", "u_new", "u_mianfootbg"}) {
            atlas->addRegion(name, platform::geom::Rectangle(i * 50, 0, 40, 30));
            ++i;
        }
        game::ui::MainPage::UItextureAtlas = atlas;
        game::ui::MainPage::isUIinit = true;
        Global::serverTime = 1000;
        game::tools::TimerUtil::addCallback(clock);
        auto& user = game::managers::UserInfo::gi();
        user.name = "阿花";
        user.level = 12;
        user.money = 2500;
        user.coin = 80;
        header = MainHeader::gi();
        // The arguments are seconds: 65 and 3600 read as 00:01:05 and 01:00:00, and the 5 and 600
        // of the next call as 00:00:05 and 00:10:00.
        header->updataEnergyRecoverTime(65, 3600);
        header->updataPowerRecoverTime(5, 600);
    }
    void TearDown() override {
        header = nullptr;
        PanelFixture::TearDown();
    }

    // Takes the same way as a click on the header, then returns the popup now open, or null if
    // there is none.
    UserDetailInfo* open() {
        header->onClick(nullptr);
        return UserDetailInfo::current();
    }
    // The order matters: the expected lists below, and the index 1 used after reopening, follow
    // it.
    std::vector<engine::text::TextField*> times() const {
        return {header->_enTmTxt.get(), header->_enAllTmTxt.get(), header->_batTmTxt.get(),
                header->_batAllTmTxt.get()};
    }
    std::vector<std::string> timeTexts() const {
        std::vector<std::string> texts;
        for (auto* tf : times()) texts.push_back(tf->text());
        return texts;
    }

    // Moves the server time on by one second per call. It goes on while the popup is shut, which
    // is how a reopened countdown can account for the time in between.
    platform::Function clock{[] { Global::serverTime += 1; }};
    MainHeader* header = nullptr;
};

TEST_F(UserDetailInfoTest, TheVipBadgeShowsOnlyForLevelsThatHaveOne) {
    const struct {
        int vip;
        const char* badge;  // "" for none
    } cases[] = {{0, ""}, {7, "u_vip07"}, {12, "u_vip12"}, {16, ""}, {-3, ""}};
    for (const auto& c : cases) {
        game::managers::UserInfo::gi().vipLevel = c.vip;
        auto* popup = open();
        ASSERT_NE(popup, nullptr);
        // An empty badge string starts with its terminating zero, so this expects the image to be
        // visible only for the cases that name a texture.
        EXPECT_EQ(popup->vipImg()->visible(), *c.badge != 0) << c.vip;
        // Levels 0, 16 and -3 leave the first badge's texture on the hidden image.
        EXPECT_EQ(nameOf(popup->vipImg()->texture()), *c.badge ? c.badge : "u_vip01") << c.vip;
        // The badge is chosen at opening, so the popup must be closed before the next level is
        // tried.
        tap(popup->closeBtn());
        ASSERT_EQ(UserDetailInfo::current(), nullptr);
    }
}

TEST_F(UserDetailInfoTest, TheValuesAreASnapshotOfThePlayer) {
    auto& user = game::managers::UserInfo::gi();
    user.energy = 30;
    user.power = 0;
    auto* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), Global::windowLayer.get());
    EXPECT_EQ(popup->titleTf()->text(), "玩家详情");
    EXPECT_EQ(popup->nameTxt()->text(), "阿花");
    EXPECT_EQ(popup->lvTxt()->text(), "12");
    EXPECT_EQ(popup->moneyTxt()->text(), "2500");
    EXPECT_EQ(popup->coinTxt()->text(), "80");
    EXPECT_EQ(popup->energyTxt()->text(), "30/30");
    EXPECT_EQ(popup->batTxt()->text(), "0/12");
    // The second number follows the player's level: four places at level 12, two at level 1
    // further down.
    EXPECT_EQ(popup->roleNumTxt()->text(), "0/4") << "no card placed, four places open";
    EXPECT_EQ(popup->roleNumTxt()->y(), 260);
    EXPECT_EQ(popup->moneyTxt()->y(), 310);
    EXPECT_EQ(popup->coinTxt()->y(), 360);
    EXPECT_EQ(popup->energyTxt()->y(), 410);
    EXPECT_EQ(popup->batTxt()->y(), 510);

    // A reward arriving while it is open shows on the next opening only.
    user.money = 9000;
    EXPECT_EQ(popup->moneyTxt()->text(), "2500");
    tap(popup->closeBtn());
    // The reopened popup reads the player afresh and so shows 9000.
    EXPECT_EQ(open()->moneyTxt()->text(), "9000");

    tap(UserDetailInfo::current()->closeBtn());
    user.level = 1;
    EXPECT_EQ(open()->roleNumTxt()->text(), "0/2");
}

TEST_F(UserDetailInfoTest, TheHeadersCountdownsTickWhileOpenAndComeBackIntactOnClose) {
    auto* popup = open();
    ASSERT_NE(popup, nullptr);
    // The header's own text objects are now children of the popup, not copies of them.
    for (auto* tf : times()) EXPECT_EQ(tf->parent(), popup->popUp());
    EXPECT_EQ(timeTexts(),
              (std::vector<std::string>{"00:01:05", "01:00:00", "00:00:05", "00:10:00"}));
    // Three ticks of one second: 65 becomes 62, 3600 becomes 3597, 5 becomes 2 and 600 becomes
    // 597.
    loop().advance(3000);
    EXPECT_EQ(timeTexts(),
              (std::vector<std::string>{"00:01:02", "00:59:57", "00:00:02", "00:09:57"}));

    // This reference keeps the popup alive after the close, so that its emptied panel can be read
    // and its address cannot be reused by the next popup.
    platform::Ref<UserDetailInfo> closed(popup);
    tap(popup->closeBtn());
    EXPECT_EQ(UserDetailInfo::current(), nullptr);
    EXPECT_EQ(closed->popUp()->numChildren(), 0) << "disposed";
    for (auto* tf : times()) {
        EXPECT_EQ(tf->parent(), nullptr);
        EXPECT_EQ(tf->width(), 300) << "not disposed";
    }
    // Taken after the close, to be compared once three more seconds have gone by.
    const auto stopped = timeTexts();
    loop().advance(3000);
    EXPECT_EQ(timeTexts(), stopped) << "the countdowns stop with the close";

    // The next opening is a new popup with the same texts, showing the time left then.
    auto* again = open();
    EXPECT_NE(again, closed.get());
    // 3600 less three seconds open and three shut is 3594, or 00:59:54. The 5-second countdown
    // would have run out by now.
    EXPECT_EQ(timeTexts()[1], "00:59:54") << "the end time kept, the time gone by counted";
    for (auto* tf : times()) EXPECT_EQ(tf->parent(), again->popUp());
}

TEST_F(UserDetailInfoTest, DisposedWithItsLayerItGivesTheTextsBackAndStopsTheCountdowns) {
    auto* popup = open();
    ASSERT_NE(popup, nullptr);
    // Here the layer is removed and disposed with the popup in it and no close button is tapped,
    // so the popup's own disposal has to hand the texts back.
    Global::windowLayer->removeFromParent(true);
    EXPECT_EQ(UserDetailInfo::current(), nullptr);
    for (auto* tf : times()) {
        EXPECT_EQ(tf->parent(), nullptr);
        EXPECT_EQ(tf->width(), 300);
    }
    const auto stopped = timeTexts();
    loop().advance(2000);
    EXPECT_EQ(timeTexts(), stopped);
}

}  // namespace
}  // namespace game_test
