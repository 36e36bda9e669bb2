/*
 * Drives the number chooser from its opening through the alert manager to the confirm button or
 * the cross, checking the number, the total and the buttons on the way. SetUp installs the
 * chooser, so a test opens it with alertSelectNumWindow and then picks it up from
 * SelectNumWindow::current(). Confirmed numbers land in the chosen vector through the callback
 * from record(), which is how a test tells a confirm from a plain close. Steps run a button's
 * callback directly, while confirming and closing go through a tap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/ISelectNumWindow.h"
#include "game/ui/windows/PopUpFixture.h"
#include "game/ui/windows/SelectNumWindow.h"

namespace game_test {
namespace {

using game::Global;
using game::tools::AlertManager;
using game::ui::windows::SelectNumWindow;

class SelectNumWindowTest : public PopUpFixture {
protected:
    void SetUp() override {
        PopUpFixture::SetUp();
        game::tools::Config::gi().langConfig = platform::Json::parse(
            R"({"name": "langConfig", "button": {"onclose": "Close", "sure": "OK"},
                "sentence": {"totalprice": "Total"}})");
        // Reset after the table is replaced, so that a Lang built from earlier texts cannot answer
        // in this test.
        game::tools::Lang::resetInstance();
        // The currency icon beside the total; the rest from the fixture's atlases.
        game::ui::WidgetAssets::iconUI = [this](const std::string& name) {
            if (name != "u_banner01")
                return platform::Ref<engine::textures::Texture>(
                    game::managers::NAssetManager::getIconUI(name));
            // Made once and then reused, so a test can recognise the icon by comparing texture
            // pointers.
            if (!silver) silver = engine::textures::Texture::fromColor(26, 26);
            return silver;
        };
        // The openings below go through the alert manager, so the chooser has to be installed
        // before the first of them.
        SelectNumWindow::install();
    }
    void TearDown() override {
        silver = nullptr;
        PopUpFixture::TearDown();
    }

    // Opens the chooser in buy mode through the alert manager, as the shop does.
    SelectNumWindow* openBuy(int32_t unitPrice, int32_t maxNum, const std::string& name = "Rice") {
        // The 1 after the unit price selects buy mode; the spend tests pass 2 there.
        AlertManager::gi()->alertSelectNumWindow("Buy", record(), name, unitPrice, 1, maxNum);
        return SelectNumWindow::current();
    }
    // Appends instead of overwriting, so a second, unwanted call would show up as an extra entry.
    // The callback captures the fixture and must not be run after the test ends.
    platform::Function record() {
        return platform::Function([this](int32_t n) { chosen.push_back(n); });
    }
    // Runs a button's callback as a tap would, n times.
    static void press(game::tools::BaseButton* button, int n = 1) {
        // No touch is involved here, so what stops a number at its limit is the window's own
        // stepping.
        for (int i = 0; i < n; ++i) button->callBackFunc()();
    }
    static std::string plate(SelectNumWindow* w) { return w->numItem()->textTf()->text(); }

    std::vector<int32_t> chosen;
    platform::Ref<engine::textures::Texture> silver;
};

// A step that would pass a limit lands on the limit instead of being refused: 995 and +10 give
// 999, 5 and -10 give 1. The pairs 11 and 12 with -10 sit on either side of the point where the
// lower limit starts to cut in.
TEST_F(SelectNumWindowTest, StepsStayBetweenOneAndTheMaximum) {
    struct Case {
        int start;
        const char* step;
        int expected;
    };
    const std::vector<Case> cases{{995, "+10", 999}, {999, "+1", 999}, {998, "+1", 999},
                                  {5, "-10", 1},     {10, "-10", 1},   {11, "-10", 1},
                                  {12, "-10", 2},    {1, "-1", 1},     {1, "-10", 1},
                                  {2, "-1", 1},      {1, "+10", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.step);
        auto* w = openBuy(30, 999);
        ASSERT_NE(w, nullptr);
        // A new window starts at 1, so the start value is reached by tens and then by ones. For
        // 995 that is 99 presses of +10, which give 991, and 4 presses of +1.
        press(w->addaddBtn(), (c.start - 1) / 10);
        press(w->addBtn(), (c.start - 1) % 10);
        ASSERT_EQ(w->number(), c.start);
        const std::string step = c.step;
        press(step == "+1"    ? w->addBtn()
              : step == "+10" ? w->addaddBtn()
              : step == "-1"  ? w->cutBtn()
                              : w->cutcutBtn());
        EXPECT_EQ(w->number(), c.expected);
        EXPECT_EQ(plate(w), std::to_string(c.expected));
        // The total follows the number after the limit is applied: 995 and +10 show 30 * 999 =
        // 29970, not 30 * 1005.
        EXPECT_EQ(w->infoTf()->text(), std::to_string(30 * c.expected)) << "the total price";
        // Without a restart the next case would not begin at 1, and the presses that lead to its
        // start value would overshoot.
        restart();
    }
}

TEST_F(SelectNumWindowTest, BuyModeShowsNameAndTotalAndConfirmPassesThePlatesNumber) {
    auto* w = openBuy(30, 20);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parent(), Global::windowLayer.get());
    EXPECT_EQ(w->titleTf()->text(), "Buy");
    EXPECT_EQ(plate(w), "1");
    EXPECT_EQ(w->infoTf()->text(), "30") << "the unit price at first";
    ASSERT_NE(w->nameTf(), nullptr);
    EXPECT_EQ(w->nameTf()->text(), "Rice");
    EXPECT_TRUE(w->buySpr()->visible());
    // Null rather than hidden: a window opened only in buy mode has not built the spend mode's
    // part.
    EXPECT_EQ(w->sellSpr(), nullptr);
    EXPECT_EQ(w->sureBtn()->text(), "OK");

    // 1 + 10 + 1 = 12, which is under the maximum of 20, and 12 * 30 = 360.
    press(w->addaddBtn());
    press(w->addBtn());
    EXPECT_EQ(w->infoTf()->text(), "360");
    // Confirming closes the window, so this reference keeps it alive for the checks that follow.
    // It also stops the next window from taking the same address, which the inequality below
    // relies on.
    const platform::Ref<SelectNumWindow> held(w);
    tap(w->sureBtn(), 0.9);
    EXPECT_EQ(chosen, std::vector<int32_t>{12});
    EXPECT_EQ(held->parent(), nullptr) << "closed";
    EXPECT_EQ(SelectNumWindow::current(), nullptr);
    EXPECT_EQ(held->popUp()->numChildren(), 0) << "disposed";

    // The next opening starts afresh; the cross passes nothing.
    w = openBuy(5, 20, "");
    EXPECT_NE(w, held.get());
    EXPECT_EQ(plate(w), "1");
    EXPECT_TRUE(w->nameTf() == nullptr || !w->nameTf()->visible()) << "no name line";
    // Moves the number to 4, so a cross that wrongly confirmed would leave a 4 in chosen.
    press(w->addBtn(), 3);
    tap(w->closeBtn());
    EXPECT_TRUE(chosen == std::vector<int32_t>{12});
    EXPECT_EQ(SelectNumWindow::current(), nullptr);
}

// Sets up one window twice without closing it, so the name line already exists when the empty name
// arrives and has to be hidden.
TEST_F(SelectNumWindowTest, AnEarlierNameIsHiddenForAPurchaseWithoutOne) {
    auto* w = SelectNumWindow::gi();
    w->openSelectBuy("Buy", record(), "Rice", 3);
    ASSERT_TRUE(w->nameTf()->visible());
    w->openSelectBuy("Buy", record(), "", 3);
    EXPECT_FALSE(w->nameTf()->visible());
}

TEST_F(SelectNumWindowTest, SpendModeShowsTheMessageAndTheCallersCaption) {
    AlertManager::gi()->alertSelectNumWindow("Donate", record(), "Give", 0, 2, 50,
                                             "How many to give?");
    auto* w = SelectNumWindow::current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->titleTf()->text(), "Donate");
    EXPECT_EQ(w->msgTf()->text(), "How many to give?");
    EXPECT_EQ(w->sureBtn()->text(), "Give");
    EXPECT_EQ(w->buySpr(), nullptr);
    EXPECT_TRUE(w->sellSpr()->visible());
    // Nine steps of ten from 1 would reach 91, so the maximum of 50 has to cut in.
    press(w->addaddBtn(), 9);
    EXPECT_EQ(w->number(), 50) << "the caller's maximum";

    // The same window switched to buy mode and back shows one mode's parts at a time.
    w->openSelectBuy("Buy", record(), "Rice", 4, 10);
    // Setting the window up again drops the 50 reached before; the number does not carry over
    // between modes.
    EXPECT_EQ(w->number(), 1);
    EXPECT_TRUE(w->buySpr()->visible());
    EXPECT_FALSE(w->sellSpr()->visible());
    // The caption comes before the callback in this call, while alertSelectNumWindow takes them
    // the other way round.
    w->openSelectCost("Donate", "Give", record(), 0, 10, 1, "Again?");
    EXPECT_FALSE(w->buySpr()->visible());
    EXPECT_TRUE(w->sellSpr()->visible());
    EXPECT_EQ(w->msgTf()->text(), "Again?");
    tap(w->sureBtn(), 0.9);
    EXPECT_EQ(chosen, std::vector<int32_t>{1});
}

// A spend (the tourney's donation) names its price and currency like a purchase: the total in
// silver, updated with the number; a spend that costs nothing shows none.
TEST_F(SelectNumWindowTest, SpendModeShowsTheTotalPriceInSilverWhenAUnitCostsSomething) {
    AlertManager::gi()->alertSelectNumWindow("Donate", record(), "Give", 1, 2, 500, "How many?");
    auto* w = SelectNumWindow::current();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->priceSpr(), nullptr);
    EXPECT_TRUE(w->priceSpr()->visible());
    EXPECT_TRUE(w->priceSpr()->contains(w->infoTf()));
    EXPECT_EQ(w->infoTf()->text(), "1");
    press(w->addaddBtn(), 2);
    // Two steps of ten take the number from 1 to 21, and at a unit price of 1 the total equals it.
    EXPECT_EQ(w->infoTf()->text(), "21");
    // The icon is looked for among the children by its texture, which works because the fixture
    // hands out one and the same silver texture for that name.
    bool silverShown = false;
    for (int i = 0; i < w->priceSpr()->numChildren(); ++i)
        if (auto* icon = dynamic_cast<engine::display::Image*>(w->priceSpr()->getChildAt(i)))
            silverShown = silverShown || icon->texture() == silver.get();
    EXPECT_TRUE(silverShown) << "the silver icon beside the total";
    w->openSelectCost("Donate", "Give", record(), 0, 10, 1, "For nothing?");
    // The price part was built by the first opening, so a unit price of 0 must hide it here.
    EXPECT_FALSE(w->priceSpr()->visible());
}

// With a maximum of 0 the plate still reads 1, so the disabled confirm button is the only thing
// that keeps that 1 from being passed on.
TEST_F(SelectNumWindowTest, AMaximumBelowOneDisablesConfirm) {
    auto* w = openBuy(10, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->sureBtn()->enabled());
    press(w->addBtn());
    press(w->addaddBtn());
    EXPECT_EQ(plate(w), "1");
    // A tap on the disabled button neither calls back nor closes; the window stays on its layer
    // until the cross is tapped.
    tap(w->sureBtn(), 0.9);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(w->parent(), Global::windowLayer.get());
    tap(w->closeBtn());
    EXPECT_EQ(SelectNumWindow::current(), nullptr);
    EXPECT_TRUE(openBuy(10, 3)->sureBtn()->enabled()) << "a new window with a maximum";
}

// The callback opens the chooser while the first confirm is still being handled. The second window
// must survive the closing of the first and must not be the same object set up again.
TEST_F(SelectNumWindowTest, AConfirmThatOpensTheChooserAgainGetsANewWindow) {
    platform::Ref<SelectNumWindow> first;
    AlertManager::gi()->alertSelectNumWindow("Buy", platform::Function([this](int32_t n) {
                                                 chosen.push_back(n);
                                                 AlertManager::gi()->alertSelectNumWindow(
                                                     "More", record(), "Tea", 2, 1, 9);
                                             }),
                                             "Rice", 3, 1, 9);
    // Held by reference because the first window is still examined after its confirm has closed
    // it.
    first = SelectNumWindow::current();
    tap(first->sureBtn(), 0.9);
    auto* second = SelectNumWindow::current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), Global::windowLayer.get());
    EXPECT_EQ(second->titleTf()->text(), "More");
    tap(second->sureBtn(), 0.9);
    // One entry from each confirm, both with the starting number.
    EXPECT_EQ(chosen, (std::vector<int32_t>{1, 1}));
}

}  // namespace
}  // namespace game_test
