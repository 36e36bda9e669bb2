/*
 * Drives a button with injected native mouse events and checks when a press shrinks it, when the
 * press is given up and when it triggers; further tests cover its text and its disposal. Each
 * injected event is followed by one loop frame, so the button has reacted by the time press(),
 * drag() or release() returns. The trigger count is never reset within a test, so it covers all
 * presses made up to that point.
 */
#include "vex/display/Button.h"

#include <gtest/gtest.h>

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "platform/events/MouseEvent.h"
#include "vex/VexFixture.h"

using namespace vex_test;
using vex::display::Button;

namespace {

// A button with a 100 x 40 skin at (20, 20) on the stage, pressed with the native mouse.
class VexButtonTest : public VexFixture {
protected:
    // The base fixture goes first because root() and the stage come from it. At (20, 20) the skin
    // covers x from 20 to 120 and y from 20 to 60, so the usual test point (50, 40) lies inside.
    void SetUp() override {
        VexFixture::SetUp();
        skin = make<engine::display::Quad>(100, 40, 0xFF0000);
        button = make<Button>(skin.get());
        button->setX(20);
        button->setY(20);
        root()->addChild(button.get());
        root()->addEventListener(engine::events::Event::TRIGGERED, [this] { ++triggered; });
    }
    // The test's own references are given up while the base fixture is still standing.
    void TearDown() override {
        button = nullptr;
        skin = nullptr;
        VexFixture::TearDown();
    }
    // The flag is the state of the mouse button with the event: held for a press and a drag, up
    // for a release.
    void mouse(const char* type, double x, double y, bool down) {
        nativeStage->injectMouse(type, x, y, down);
        loop().runFrames(1);
    }
    void press(double x, double y) { mouse(platform::events::MouseEvent::MOUSE_DOWN, x, y, true); }
    void drag(double x, double y) { mouse(platform::events::MouseEvent::MOUSE_MOVE, x, y, true); }
    void release(double x, double y) { mouse(platform::events::MouseEvent::MOUSE_UP, x, y, false); }

    Ref<engine::display::Quad> skin;
    Ref<Button> button;
    int triggered = 0;  // counted on the root: "triggered" bubbles
};

}  // namespace

TEST_F(VexButtonTest, APressShrinksTheContentAroundItsCentreAndAReleaseTriggers) {
    press(50, 40);
    EXPECT_TRUE(button->isDown());
    EXPECT_DOUBLE_EQ(button->content()->scaleX(), 0.9);
    EXPECT_DOUBLE_EQ(button->content()->scaleY(), 0.9);
    // At scale 0.9 a tenth of the size is free, half of it on each side: 5 of 100 and 2 of 40. The
    // long factor is (1 - 0.9) / 2 as doubles give it, just below 0.05.
    EXPECT_DOUBLE_EQ(button->content()->x(), 100 * 0.04999999999999999);
    EXPECT_DOUBLE_EQ(button->content()->y(), 40 * 0.04999999999999999);
    EXPECT_NEAR(button->content()->x(), 5, 1e-12);
    EXPECT_NEAR(button->content()->y(), 2, 1e-12);
    release(50, 40);
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(button->content()->scaleX(), 1);
    EXPECT_EQ(button->content()->x(), 0);
}

TEST_F(VexButtonTest, APressThatLeavesTheBoundsOrBeginsElsewhereDoesNotTrigger) {
    press(50, 40);
    drag(121, 40);  // one point beyond the right edge: given up
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(button->content()->scaleX(), 1);
    drag(50, 40);  // coming back does not press it again
    EXPECT_FALSE(button->isDown());
    release(50, 40);
    EXPECT_EQ(triggered, 0);

    // This touch begins outside the button, so moving onto it and letting go there must not count
    // as a click.
    press(150, 150);
    drag(50, 40);
    release(50, 40);
    EXPECT_EQ(triggered, 0);

    button->enabled = false;
    press(50, 40);
    // A disabled button does not even shrink, so the press is ignored from its start and not just
    // at the release.
    EXPECT_EQ(button->content()->scaleX(), 1);
    release(50, 40);
    EXPECT_EQ(triggered, 0);
}

TEST_F(VexButtonTest, TextIsYellowWithAnOutlineCentredOverTheSkin) {
    EXPECT_FALSE(button->text());
    // The text field is made only once there is text to show.
    EXPECT_EQ(button->textField(), nullptr);
    button->setText("Go");
    EXPECT_EQ(button->text(), "Go");
    engine::text::TextField* field = button->textField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->parent(), button->content());
    EXPECT_EQ(button->content()->getChildIndex(field), 1);  // above the skin
    EXPECT_EQ(field->fontName(), "Verdana");
    EXPECT_EQ(field->fontSize(), 12);
    EXPECT_EQ(field->color(), 0xFFFF00u);
    EXPECT_EQ(field->hAlign(), "center");
    EXPECT_EQ(field->vAlign(), "center");
    EXPECT_FALSE(field->touchable());
    // The field has the size of the skin, so its centre alignment puts the text over the middle of
    // the skin.
    EXPECT_EQ(field->width(), 100);
    EXPECT_EQ(field->height(), 40);
    EXPECT_EQ(field->nativeFilters().size(), 1u);
    // A new font reaches the field that already exists; the pointer taken above is still the one
    // in use.
    button->setTextFont("Arial");
    EXPECT_EQ(field->fontName(), "Arial");

    auto withFont = make<Button>(make<engine::display::Sprite>().get(), "Ok", "Courier");
    EXPECT_EQ(withFont->textField()->fontName(), "Courier");
    EXPECT_EQ(withFont->text(), "Ok");
}

TEST_F(VexButtonTest, DisposingTakesTheSkinAndTextWithIt) {
    button->setText("Go");
    // Holds the field beyond the dispose, so that its parent can still be asked for; the fixture's
    // own reference does the same for the skin.
    Ref<engine::text::TextField> field = button->textField();
    button->dispose();
    EXPECT_EQ(skin->parent(), nullptr);
    EXPECT_EQ(field->parent(), nullptr);
    EXPECT_EQ(button->textField(), nullptr);
    EXPECT_EQ(button->skin(), nullptr);
}
