/*
 * Checks the row of tabs, the column of radio buttons and the helper that places dialog buttons.
 * Groups are built from a list of names and put on the root; taps at stage points then choose
 * entries, and a listener collects the index carried by the group's event. Tabs and radios differ
 * on purpose in these expectations: a tab group reports changes of choice, also those made by
 * code, while a radio group reports taps, even repeated ones. The layout test needs no taps and
 * works on boxes of fixed size.
 */
#include "game/tools/ButtonGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/WidgetFixture.h"
#include "game/tools/RadioButton.h"
#include "game/ui/ButtonLayout.h"
#include "game/ui/WordColours.h"
#include "platform/events/MouseEvent.h"

namespace {

using game::tools::ButtonGroup;
using game::tools::RadioButton;
using platform::make;
using platform::Ref;

class ButtonGroupTest : public game_test::WidgetFixture {
protected:
    // Both textures are passed as null, so the tabs fall back to the group's default faces. The
    // listener is attached after construction, so the first choice, made while the group is built,
    // is not in the chosen list.
    Ref<ButtonGroup> row(int tabs) {
        std::vector<platform::Value> names;
        for (int i = 0; i < tabs; ++i) names.emplace_back("tab" + std::to_string(i));
        auto group = make<ButtonGroup>(nullptr, nullptr, names);
        group->addEventListener(ButtonGroup::CLICK_BTN_GROUP, [this](engine::events::Event* e) {
            chosen.push_back(platform::toInt32(e->data()));
            EXPECT_FALSE(e->bubbles());
        });
        root()->addChild(group.get());
        return group;
    }
    std::vector<double> xs(ButtonGroup* group) {
        std::vector<double> result;
        for (const auto& tab : group->btns()) result.push_back(tab->x());
        return result;
    }
    std::vector<int32_t> chosen;
};

TEST_F(ButtonGroupTest, TabsAreLaidOutBySlotGapAndSize) {
    auto group = row(3);
    // The tabs start 166 apart. A gap of 5 makes that 171, and after scaling the step is the tab's
    // own width plus the gap: 120 + 5 = 125.
    EXPECT_EQ(xs(group.get()), (std::vector<double>{0, 166, 332}));
    EXPECT_EQ(group->btns()[0]->upState(), texture("u_buttenD02").get());
    EXPECT_EQ(group->btns()[0]->downState(), texture("u_buttenD01").get());
    EXPECT_EQ(group->btns()[2]->text(), "tab2");
    group->setHSpace(5);
    EXPECT_EQ(xs(group.get()), (std::vector<double>{0, 171, 342}));
    group->setScale(0.8, 1);
    EXPECT_EQ(xs(group.get()), (std::vector<double>{0, 125, 250}));
    EXPECT_EQ(group->btns()[1]->width(), 120);
    EXPECT_EQ(group->btns()[1]->height(), 55);
    // A fresh row given its size directly, with no setHSpace call, must end up at the same places
    // as the scaled one.
    auto sized = row(3);
    sized->setSize(120, 55);
    EXPECT_EQ(xs(sized.get()), xs(group.get()));
}

TEST_F(ButtonGroupTest, OneEventPerChange) {
    auto group = row(3);
    tap(10, 20);  // tab 0 was chosen at the start
    EXPECT_TRUE(chosen.empty());
    // Tab 1 starts at x 166 and tab 2 at 332, so 180 and 340 fall just inside them.
    tap(180, 20);
    EXPECT_EQ(chosen, (std::vector<int32_t>{1}));
    EXPECT_TRUE(group->btns()[1]->selected());
    tap(180, 20);
    EXPECT_EQ(chosen, (std::vector<int32_t>{1}));
    // Choosing by code sends the event too. The tap on tab 2 that follows changes nothing and
    // stays silent.
    group->defaultSelectBtn(2);
    EXPECT_EQ(chosen, (std::vector<int32_t>{1, 2}));
    tap(340, 20);
    EXPECT_EQ(chosen, (std::vector<int32_t>{1, 2}));
    tap(10, 20);
    EXPECT_EQ(chosen, (std::vector<int32_t>{1, 2, 0}));
    EXPECT_FALSE(group->btns()[2]->selected());
    EXPECT_EQ(group->index(), 0);
}

TEST_F(ButtonGroupTest, EnablingKeepsTheChosenTabLookingChosen) {
    auto group = row(4);
    group->grayedBtn = texture("u_buttenA03");  // only tabs made after this take it
    group->defaultSelectBtn(3);
    // The number is the last index left enabled: tabs 0 and 1 stay on, 2 and 3 go off, including
    // the chosen tab 3.
    group->setEnabled(1);
    EXPECT_TRUE(group->btns()[1]->enabled());
    EXPECT_FALSE(group->btns()[2]->enabled());
    // A disabled tab keeps its flag when another is chosen.
    group->defaultSelectBtn(1);
    EXPECT_TRUE(group->btns()[3]->selected());
    // Enabling tabs 0 to 2 must not reset their faces: tab 1, now chosen, keeps the pressed look
    // and tab 0 the plain one.
    group->setEnabled(2);
    EXPECT_EQ(group->btns()[1]->upState(), texture("u_buttenD01").get());
    EXPECT_EQ(group->btns()[0]->upState(), texture("u_buttenD02").get());
}

TEST_F(ButtonGroupTest, VisibilityLabelsAndLateNames) {
    auto group = row(3);
    // The argument is not a count from the left: 2 hides tab 0 and leaves tab 2 shown.
    group->setVisible(2);
    EXPECT_FALSE(group->btns()[0]->visible());
    EXPECT_TRUE(group->btns()[2]->visible());
    group->setVisible(0, true);
    EXPECT_TRUE(group->btns()[1]->visible());
    // Two names for three tabs: a null entry empties its label, while a tab beyond the end of the
    // list keeps the text it had.
    group->refreshData({platform::Value("A"), platform::Value(nullptr)});
    EXPECT_EQ(group->btns()[0]->text(), "A");
    EXPECT_EQ(group->btns()[1]->text(), "");
    EXPECT_EQ(group->btns()[2]->text(), "tab2");

    auto late = make<ButtonGroup>();
    // An empty list makes no tabs and does not count as filled, so the next call still builds two.
    // Once there are tabs, a further initData is ignored and the size stays 2.
    late->initData({});
    EXPECT_TRUE(late->btns().empty());
    late->initData({platform::Value("x"), platform::Value("y")});
    late->initData({platform::Value("z")});
    EXPECT_EQ(late->btns().size(), 2u);
    // getBtn makes a button without adding it to the group, so the returned reference is what
    // holds it here. The index travels in its data.
    auto extra = late->getBtn(7, "extra");
    EXPECT_EQ(extra->parent(), nullptr);
    EXPECT_EQ(extra->data.asNumber(), 7);
}

class RadioButtonTest : public game_test::WidgetFixture {};

TEST_F(RadioButtonTest, RowsAndChoices) {
    auto radios = make<RadioButton>(std::vector<platform::Value>{
        platform::Value("a"), platform::Value("b"), platform::Value("c")});
    root()->addChild(radios.get());
    std::vector<int32_t> chosen;
    radios->addEventListener(RadioButton::CLICK_RADIO, [&chosen](engine::events::Event* e) {
        chosen.push_back(platform::toInt32(e->data()));
    });
    ASSERT_EQ(radios->btns().size(), 3u);
    std::vector<double> radioYs;
    for (const auto& radio : radios->btns()) radioYs.push_back(radio->y());
    // Rings step by 52 but labels by 50, so the two columns drift apart: in row 2 the ring is at
    // 104 and the label at 100.
    EXPECT_EQ(radioYs, (std::vector<double>{0, 52, 104}));
    std::vector<std::pair<double, double>> labels;
    for (int i = 0; i < radios->numChildren(); ++i) {
        // The labels are picked out of the children by type; the rings and marks fail the cast and
        // are skipped.
        if (auto* label = dynamic_cast<engine::text::TextField*>(radios->getChildAt(i))) {
            labels.emplace_back(label->x(), label->y());
            EXPECT_EQ(label->width(), 300);
            EXPECT_EQ(label->height(), 40);
            EXPECT_EQ(label->color(), game::ui::WordColours::DARK_WORDS);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::pair<double, double>>{{50, 0}, {50, 50}, {50, 100}}));

    // Unlike the tab group, choosing a radio by code sends no event.
    radios->defaultSelectBtn(1);
    EXPECT_TRUE(chosen.empty());
    tap(1, 105);  // the ring of row 2, beside its mark
    tap(1, 105);
    EXPECT_EQ(chosen, (std::vector<int32_t>{2, 2}));
    tap(20, 120);  // the shown mark, on the ring's middle, takes no touch: the ring's tap
    EXPECT_EQ(chosen, (std::vector<int32_t>{2, 2, 2}));
    tap(100, 105);  // the label
    EXPECT_EQ(chosen, (std::vector<int32_t>{2, 2, 2}));
    // With the mouse: the pointer hovers before it presses.
    using platform::events::MouseEvent;
    for (const char* type :
         {MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP}) {
        // The flag says whether the button is held, true for the press alone. Comparing pointers
        // is enough because the loop runs over these same constants.
        nativeStage->injectMouse(type, 1, 53, type == MouseEvent::MOUSE_DOWN);
        // A frame after each event lets the engine handle move, press and release as separate
        // steps; together they make one choice.
        loop().runFrames(1);
    }
    EXPECT_EQ(chosen, (std::vector<int32_t>{2, 2, 2, 1}));
    radios->initData({platform::Value("d")});
    EXPECT_EQ(radios->btns().size(), 3u);
}

TEST(ButtonLayoutTest, PlacesButtonsByFixedOffsets) {
    using game::ui::ButtonLayout;
    // Reports a fixed size without having any content, so the expected places can be worked out by
    // hand.
    struct Box : engine::display::Sprite {
        Box(double w, double h) : w(w), h(h) {}
        double width() const override { return w; }
        double height() const override { return h; }
        double w, h;
    };
    // The stage width is shared by the whole program, so it is kept here and put back at the end.
    const double stageWidth = game::Global::stageWidth;
    game::Global::stageWidth = 640;
    auto content = make<Box>(500, 400);
    content->setX(70);
    content->setY(100);
    auto one = make<Box>(200, 60);
    auto two = make<Box>(200, 60);
    auto three = make<Box>(100, 60);
    ButtonLayout::layoutOneButton(one.get(), content.get(), ButtonLayout::sceneCY);
    // The content, 500 wide at x 70, is itself centred on the 640 stage, so (640 - 200) / 2 and 70
    // + (500 - 200) / 2 both give 220.
    EXPECT_EQ(one->x(), 220);
    EXPECT_EQ(one->y(), 100 + 400 - 60 - 15 - 60);
    ButtonLayout::layoutTowButton(one.get(), two.get(), content.get());
    // The two buttons meet at the stage's middle: 120 + 200 = 320.
    EXPECT_EQ(one->x(), 120);
    EXPECT_EQ(two->x(), 320);
    EXPECT_EQ(two->y(), 350);
    ButtonLayout::layoutThreeButton(one.get(), three.get(), two.get(), content.get(), 10);
    // The 200 wide box is the third argument, so x is (500 - 200) / 2 = 150; with the placed box's
    // own width of 100 it would be 200.
    EXPECT_EQ(three->x(), 150);  // (content width - third button's width) / 2
    EXPECT_EQ(three->y(), 360);
    auto corner = make<Box>(60, 40);
    ButtonLayout::layoutRightUpButton(corner.get(), one.get(), 500, 0);
    EXPECT_EQ(corner->x(), 420);
    EXPECT_EQ(corner->y(), -50);
    game::Global::stageWidth = stageWidth;
}

}  // namespace
