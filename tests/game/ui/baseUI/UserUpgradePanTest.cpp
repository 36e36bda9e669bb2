/*
 * Fills the level-up popup with server replies and checks its plates, its layout and how long one
 * popup lives. Three calls make up a showing: openPopUp takes the reply's amounts, setUpgradePan
 * follows, and addPopUp puts the popup on the window layer. gi() returns one popup until it is
 * closed and a new one afterwards. The header goes through the IUserUpgradePan interface instead,
 * and that path has to reach the new popup as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Global.h"
#include "game/ui/baseUI/IUserUpgradePan.h"
#include "game/ui/baseUI/PanelFixture.h"
#include "game/ui/baseUI/UserUpgradePan.h"

namespace game_test {
namespace {

using game::ui::baseUI::IUserUpgradePan;
using game::ui::baseUI::UserUpgradePan;

class UserUpgradePanTest : public PanelFixture {
protected:
    void TearDown() override { PanelFixture::TearDown(); }
    static std::string text(game::items::TextBgItem* item) { return item->textTf()->text(); }
    // Counts just the direct children of the window layer that are this popup; dynamic_cast gives
    // null for other types, so they are passed over.
    static size_t shownPopUps() {
        size_t n = 0;
        for (int32_t i = 0; i < game::Global::windowLayer->numChildren(); ++i)
            if (dynamic_cast<UserUpgradePan*>(game::Global::windowLayer->getChildAt(i))) ++n;
        return n;
    }
};

TEST_F(UserUpgradePanTest, TheRewardsGoToTheirPlatesAndTheMaximaStayFixed) {
    game::managers::UserInfo::gi().level = 12;
    auto* pan = UserUpgradePan::gi();
    // The plates can be read straight after filling; the popup need not be on the window layer.
    pan->openPopUp(Json::parse(R"({"receive": {"money": 500, "coin": 20}})"));
    EXPECT_EQ(pan->levelTf()->text(), "12");
    EXPECT_EQ(text(pan->manItem()), "4") << "the line-up size at level 12";
    EXPECT_EQ(text(pan->moneyItem()), "500");
    EXPECT_EQ(nameOf(pan->moneyItem()->iconImg()->texture()), "u_banner01") << "the silver icon";
    EXPECT_EQ(text(pan->coinItem()), "20");
    EXPECT_EQ(nameOf(pan->coinItem()->iconImg()->texture()), "u_banner02") << "the gold icon";
    EXPECT_EQ(text(pan->enerItem()), "30");
    EXPECT_EQ(text(pan->atkItem()), "12");

    game::managers::UserInfo::gi().level = 1;
    // Amounts may come as numeric text or as fractions: "70" shows 70 and 3.9 is cut to 3, not
    // rounded to 4.
    pan->openPopUp(Json::parse(R"({"receive": {"money": "70", "coin": 3.9}})"));
    EXPECT_EQ(text(pan->enerItem()), "30") << "whatever the level";
    EXPECT_EQ(text(pan->atkItem()), "12");
    // The line-up size does follow the level: 4 at level 12, 2 at level 1.
    EXPECT_EQ(text(pan->manItem()), "2");
    EXPECT_EQ(text(pan->moneyItem()), "70");
    EXPECT_EQ(text(pan->coinItem()), "3") << "amounts are integers";
}

TEST_F(UserUpgradePanTest, AnAmountTheReplyLacksShowsZero) {
    auto* pan = UserUpgradePan::gi();
    EXPECT_EQ(text(pan->moneyItem()), "0") << "never filled";
    // The replies cover a missing "receive", one that is not an object, text that is no number,
    // and a null beside an array. Each must give zero and not throw.
    for (const char* reply : {R"({})", R"({"receive": 5})", R"({"receive": {"money": "lots"}})",
                              R"({"receive": {"money": null, "coin": [1]}})"}) {
        pan->openPopUp(Json::parse(reply));
        EXPECT_EQ(text(pan->moneyItem()), "0") << reply;
        EXPECT_EQ(text(pan->coinItem()), "0") << reply;
    }
}

TEST_F(UserUpgradePanTest, TheRowsStandWhereTheLayoutPutsThem) {
    auto* pan = UserUpgradePan::gi();
    struct Place {
        engine::display::DisplayObject* object;
        double x, y;
    };
    const std::vector<Place> places{{pan->levelTf(), 460, 100},   {pan->manItem(), 350, 170},
                                    {pan->enerItem(), 350, 230},  {pan->atkItem(), 350, 290},
                                    {pan->moneyItem(), 150, 410}, {pan->coinItem(), 350, 410}};
    for (size_t i = 0; i < places.size(); ++i) {
        // Positions are relative to the parent, so the parent is checked before the coordinates
        // mean anything.
        EXPECT_EQ(places[i].object->parent(), pan->popUp()) << i;
        EXPECT_EQ(places[i].object->x(), places[i].x) << i;
        EXPECT_EQ(places[i].object->y(), places[i].y) << i;
    }
}

TEST_F(UserUpgradePanTest, TwoFillingsKeepOnePopUpWithTheLastAndACloseMakesANewOne) {
    auto* pan = UserUpgradePan::gi();
    pan->openPopUp(Json::parse(R"({"receive": {"money": 1, "coin": 2}})"));
    pan->setUpgradePan();
    pan->addPopUp();
    // Showing the popup does not end its life as the current one; only the close does.
    EXPECT_EQ(UserUpgradePan::gi(), pan);
    // The second reply replaces the first amounts: 30, not 1 and not a sum of 31.
    pan->openPopUp(Json::parse(R"({"receive": {"money": 30, "coin": 40}})"));
    pan->setUpgradePan();
    // The popup is on the layer already, so this call must not leave a second one there.
    pan->addPopUp();
    EXPECT_EQ(shownPopUps(), 1u);
    EXPECT_EQ(text(pan->moneyItem()), "30");
    EXPECT_EQ(pan->type(), game::ui::windows::BasePopUp::SMALL);
    EXPECT_EQ(pan->titleTf()->text(), "");

    // Held so that the closed popup can still be examined, and so that the new one cannot get the
    // same address and make the last check fail.
    platform::Ref<UserUpgradePan> closed(pan);
    tap(pan->closeBtnb());
    EXPECT_EQ(shownPopUps(), 0u);
    EXPECT_EQ(UserUpgradePan::current(), nullptr);
    EXPECT_EQ(closed->popUp()->numChildren(), 0) << "disposed";
    EXPECT_NE(UserUpgradePan::gi(), closed.get()) << "a new popup after a close";
}

TEST_F(UserUpgradePanTest, TheHeaderReachesANewPopUpAfterEveryClose) {
    UserUpgradePan::installAsHeaderPopUp();
    // The test keeps this one reference across the close. What stands behind it must therefore
    // look up the current popup at each call and not hold on to the first.
    auto& header = IUserUpgradePan::gi();
    header.openPopUp(Json::parse(R"({"receive": {"money": 500, "coin": 20}})"));
    header.setUpgradePan();
    header.addPopUp();
    auto* first = UserUpgradePan::current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text(first->moneyItem()), "500");
    tap(first->closeBtnb());
    ASSERT_EQ(UserUpgradePan::current(), nullptr);

    header.openPopUp(Json::parse(R"({"receive": {"money": 7, "coin": 8}})"));
    header.setUpgradePan();
    header.addPopUp();
    // The calls through the old reference have made a popup again after current() was null.
    ASSERT_NE(UserUpgradePan::current(), nullptr);
    EXPECT_EQ(text(UserUpgradePan::current()->coinItem()), "8");
    EXPECT_EQ(shownPopUps(), 1u);
}

}  // namespace
}  // namespace game_test
