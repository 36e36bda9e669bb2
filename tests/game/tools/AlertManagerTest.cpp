/*
 * Checks the flying text strip, the placing of windows on Global::windowLayer, and the calls
 * passed on to the quantity chooser and the reward list. The tests share the one AlertManager and
 * read the strip's position, alpha and parent, and the child order of the layer, where a higher
 * index lies in front. at() moves the clock to a time counted from the start of the test, so its
 * arguments must rise. The chooser and the list are reached through replaceable gi functions,
 * which a test fills with recording doubles and has to clear again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tools/AlertManager.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/IReceiveAwardPopUp.h"
#include "game/tools/ISelectNumWindow.h"
#include "game/ui/windows/PopUpFixture.h"
#include "platform/Trace.h"

namespace game_test {
namespace {

using game::Global;
using game::tools::AlertManager;
using game::ui::windows::BasePopUp;

class AlertManagerTest : public PopUpFixture {
protected:
    static AlertManager* alerts() { return AlertManager::gi(); }
    // The strip object outlives its showing, so its parent tells whether it is on screen.
    static bool stripShown() { return alerts()->langSpr()->parent() == Global::windowLayer.get(); }
};

// The samples fall within each phase: rising at 150, risen at 400, still opaque at 1250, fading at
// 1900 and gone by 2500. Strict bounds in mid-movement keep the checks independent of the exact
// easing curve.
TEST_F(AlertManagerTest, AFlyingTextRisesHoldsFadesAndLeavesTheLayer) {
    alerts()->alertFlySentence("Saved");
    auto* strip = alerts()->langSpr();
    ASSERT_TRUE(stripShown());
    EXPECT_EQ(strip->y(), 240);
    EXPECT_EQ(alerts()->langTf()->text(), "Saved");
    EXPECT_EQ(alerts()->langTf()->x(), 110);
    EXPECT_EQ(strip->getChildAt(0)->x(), 110) << "the plate";
    at(150);
    EXPECT_GT(strip->y(), 200);
    EXPECT_LT(strip->y(), 240);
    at(400);
    EXPECT_EQ(strip->y(), 200);
    at(1250);
    EXPECT_DOUBLE_EQ(strip->alpha(), 1) << "held for a second";
    at(1900);
    EXPECT_GT(strip->alpha(), 0);
    EXPECT_LT(strip->alpha(), 1);
    EXPECT_TRUE(stripShown());
    at(2500);
    EXPECT_FALSE(stripShown());
    EXPECT_EQ(strip->parent(), nullptr);
}

// Both texts use the same strip, so a tween left over from the first would move or remove the
// second. The second starts at 100 and its phases end 100 later; 350 and 2350 are moments at which
// the first would already have finished a phase and the second has not.
TEST_F(AlertManagerTest, ASecondTextReplacesTheFirstWhoseTweensNeverComplete) {
    alerts()->alertFlySentence("first");
    auto* strip = alerts()->langSpr();
    at(100);
    ASSERT_LT(strip->y(), 240);
    alerts()->alertFlySentence("second");
    EXPECT_EQ(strip->y(), 240);
    EXPECT_DOUBLE_EQ(strip->alpha(), 1);
    EXPECT_EQ(alerts()->langTf()->text(), "second");
    EXPECT_EQ(Global::windowLayer->numChildren(), 1) << "one strip";
    at(350);
    EXPECT_LT(strip->y(), 240) << "the first's rise would have ended by now";
    EXPECT_GT(strip->y(), 200);
    at(500);
    EXPECT_EQ(strip->y(), 200);
    at(2350);
    EXPECT_TRUE(stripShown()) << "the first's fade would have removed it";
    at(2600);
    EXPECT_FALSE(stripShown());
}

// The strip goes on top of what the layer holds at the time of the call: index 1 above the popup
// at 0. It is not kept in front afterwards, so the next popup gets index 2.
TEST_F(AlertManagerTest, TheStripLiesAboveOpenPopupsAndBelowLaterOnes) {
    auto below = BasePopUp::create<BasePopUp>("", BasePopUp::SMALL);
    below->addPopUp();
    alerts()->alertFlySentence("hi");
    EXPECT_EQ(Global::windowLayer->getChildIndex(alerts()->langSpr()), 1);
    auto above = BasePopUp::create<BasePopUp>("", BasePopUp::SMALL);
    above->addPopUp();
    EXPECT_EQ(Global::windowLayer->getChildIndex(above.get()), 2);
}

TEST_F(AlertManagerTest, AlertWindowCentresANewWindowAndRaisesAShownOneWhereItStands) {
    alerts()->alertWindow(nullptr);
    EXPECT_EQ(Global::windowLayer->numChildren(), 0);

    auto shown = platform::make<engine::display::Sprite>();
    shown->addChild(platform::make<engine::display::Quad>(40, 20).get());
    // Puts the window inside another sprite, so that it counts as shown without being a direct
    // child of the layer. Raising it has to move it out of the holder to the end of the layer,
    // after the holder at 0 and the extra sprite at 1.
    auto holder = platform::make<engine::display::Sprite>();
    holder->addChild(shown.get());
    Global::windowLayer->addChild(holder.get());
    shown->setX(5);
    shown->setY(7);
    Global::windowLayer->addChild(platform::make<engine::display::Sprite>().get());
    alerts()->alertWindow(shown.get());
    EXPECT_EQ(shown->parent(), Global::windowLayer.get());
    EXPECT_EQ(Global::windowLayer->getChildIndex(shown.get()), 2);
    EXPECT_EQ(shown->x(), 5);
    EXPECT_EQ(shown->y(), 7);

    auto fresh = platform::make<engine::display::Sprite>();
    fresh->addChild(platform::make<engine::display::Quad>(40, 20).get());
    alerts()->alertWindow(fresh.get());
    // The window is centred on (320, 480) by its own size of 40 by 20: 320 - 40 / 2 = 300 and 480
    // - 20 / 2 = 470. The window above already had a parent and kept its 5 and 7.
    EXPECT_EQ(fresh->x(), 300);
    EXPECT_EQ(fresh->y(), 470);
    EXPECT_EQ(Global::windowLayer->getChildIndex(fresh.get()), 3);
}

// Writes each call down as one text, so a single comparison covers the method chosen, the order of
// the calls and the arguments. The two open methods take the callback and the name in opposite
// order, and both take the maximum before the minimum.
struct ChooserDouble : game::tools::ISelectNumWindow {
    std::vector<std::string> calls;
    void openSelectBuy(const std::string& title, platform::Function, const std::string& nameStr,
                       int32_t unitPrice, int32_t maxNum, int32_t minNum,
                       const std::string& info) override {
        calls.push_back("buy " + title + " " + nameStr + " " + std::to_string(unitPrice) + " " +
                        std::to_string(maxNum) + " " + std::to_string(minNum) + " " + info);
    }
    void openSelectCost(const std::string& title, const std::string& nameStr, platform::Function,
                        int32_t unitPrice, int32_t maxNum, int32_t minNum,
                        const std::string& info) override {
        calls.push_back("cost " + title + " " + nameStr + " " + std::to_string(unitPrice) + " " +
                        std::to_string(maxNum) + " " + std::to_string(minNum) + " " + info);
    }
    void addPopUp() override { calls.push_back("addPopUp"); }
};

// Records the number of rewards and not their values.
struct RewardsDouble : game::tools::IReceiveAwardPopUp {
    std::vector<std::string> calls;
    void openWindow(const std::vector<platform::Value>& items, const std::string& name,
                    const std::string& info) override {
        calls.push_back("open " + std::to_string(items.size()) + " " + name + " " + info);
    }
    void addPopUp() override { calls.push_back("addPopUp"); }
};

// The argument after the price selects the method: 1 opens a purchase and 2 a cost window. The
// unknown type 7 fills nothing, yet the chooser is still shown. In the first call 20 is the price
// and 9 the maximum, and the minimum of 1 is supplied by the manager.
TEST_F(AlertManagerTest, TheChooserAndTheRewardListAreFilledByTypeAndShown) {
    ChooserDouble chooser;
    RewardsDouble rewards;
    game::tools::ISelectNumWindow::gi = [&] { return &chooser; };
    game::tools::IReceiveAwardPopUp::gi = [&] { return &rewards; };
    alerts()->alertSelectNumWindow("Buy", nullptr, "potion", 20, 1, 9, "i");
    alerts()->alertSelectNumWindow("Use", nullptr, "Sure", 5, 2, 3);
    alerts()->alertSelectNumWindow("Odd", nullptr, "x", 1, 7, 1);
    EXPECT_EQ(chooser.calls,
              (std::vector<std::string>{"buy Buy potion 20 9 1 i", "addPopUp",
                                        "cost Use Sure 5 3 1 ", "addPopUp", "addPopUp"}));
    alerts()->alertReceiveWindow({platform::Value(1), platform::Value(2)}, "n", "why");
    EXPECT_EQ(rewards.calls, (std::vector<std::string>{"open 2 n why", "addPopUp"}));
    // The functions refer to doubles on this test's stack, so they must be cleared before it
    // returns. The next test also counts on finding them empty.
    game::tools::ISelectNumWindow::gi = nullptr;
    game::tools::IReceiveAwardPopUp::gi = nullptr;
}

// With no gi function set, the request ends in a trace that names the title or the number of
// rewards.
TEST_F(AlertManagerTest, AChooserOrRewardListNotBuiltInIsTraced) {
    platform::TraceCapture trace;
    alerts()->alertSelectNumWindow("Buy", nullptr, "potion", 20, 1, 9);
    alerts()->alertReceiveWindow({platform::Value(1)});
    EXPECT_NE(trace.text().find("alertSelectNumWindow: no quantity chooser is built in (Buy)"),
              std::string::npos)
        << trace.text();
    EXPECT_NE(trace.text().find("alertReceiveWindow: no reward list is built in (1 rewards)"),
              std::string::npos);
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

TEST_F(AlertManagerTest, TheManagerServesTheClientsFlyingTexts) {
    // Makes sure that the manager exists before the text is sent through the interface.
    AlertManager::gi();
    game::tools::IAlertManager::gi().alertFlySentence("server says no");
    EXPECT_EQ(AlertManager::gi()->langTf()->text(), "server says no");
    EXPECT_EQ(AlertManager::gi()->langSpr()->parent(), Global::windowLayer.get());
}

}  // namespace
}  // namespace game_test
