/*
 * Drives the text dialog and the alert through a stage, as a user would, with injected mouse
 * presses and typed text. Input is queued on the stage, delivered by the loop, and a press on a
 * button posts the close, which stores the typed text and reports the button's index. The dialogs
 * find their stage through one shared setting, so each test sets it before showing anything and
 * clears it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/NativeAlert.h"
#include "platform/dialogs/NativeDialogEvent.h"
#include "platform/dialogs/TextInputDialog.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "support/LoopFixture.h"

namespace {

using platform::make;
using platform::Ref;
using platform::dialogs::NativeAlert;
using platform::dialogs::NativeDialog;
using platform::dialogs::NativeDialogEvent;
using platform::dialogs::NativeTextField;
using platform::dialogs::TextInputDialog;
using platform::events::MouseEvent;

class NativeDialogTest : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        stage = make<platform::display::Stage>(640, 960);
        // Shared by all dialogs; TearDown clears it before the stage is released.
        NativeDialog::setStage(stage.get());
        NativeAlert::resetForTesting();
        field = make<NativeTextField>("name");
        dialog = make<TextInputDialog>();
        dialog->setTitle("Who are you?");
        // Collects the index of each closing button as text, so both the order and the number of
        // closes can be checked.
        dialog->addEventListener(NativeDialogEvent::CLOSED, [this](platform::events::Event* e) {
            closes.push_back(static_cast<NativeDialogEvent*>(e)->index);
        });
    }
    void TearDown() override {
        dialog = nullptr;
        NativeDialog::setStage(nullptr);
        stage = nullptr;
        LoopFixture::TearDown();
    }
    // Presses and releases at the centre of the rectangle, then lets the result arrive.
    void click(const platform::geom::Rectangle& r) {
        const double x = r.x + r.width / 2;
        const double y = r.y + r.height / 2;
        stage->injectMouse(MouseEvent::MOUSE_DOWN, x, y, true);
        stage->injectMouse(MouseEvent::MOUSE_UP, x, y, false);
        settle();
    }

    // Delivers the injected input, then the close it caused (posted by the delivery).
    static void settle() {
        loop().runPosted();
        loop().runPosted();
    }

    Ref<platform::display::Stage> stage;
    Ref<NativeTextField> field;
    Ref<TextInputDialog> dialog;
    std::vector<std::string> closes;
};

TEST_F(NativeDialogTest, TypedTextAndThePressedButtonArriveOnALaterTurn) {
    int gameClicks = 0;
    // Stands for the program behind the dialog and counts the presses that get through to it.
    stage->addEventListener(MouseEvent::MOUSE_DOWN, [&gameClicks] { ++gameClicks; });
    dialog->show({field}, {"Sure", "Cancel"});
    ASSERT_TRUE(dialog->isShowing());
    EXPECT_EQ(stage->numChildren(), 1);
    EXPECT_EQ(dialog->shownTitle(), "Who are you?");
    EXPECT_EQ(dialog->shownButtons(), (std::vector<std::string>{"Sure", "Cancel"}));
    EXPECT_EQ(NativeDialog::topForTesting(), dialog.get());
    stage->injectText("Mei");
    stage->injectText("玲");
    loop().runPosted();
    EXPECT_EQ(field->text, "");  // the description takes the text when the dialog closes

    // Taken while the dialog is open, so the same spot can be clicked again once it has gone.
    const auto sure = dialog->buttonBounds(0);
    stage->injectMouse(MouseEvent::MOUSE_DOWN, sure.x + 5, sure.y + 5, true);
    stage->injectMouse(MouseEvent::MOUSE_UP, sure.x + 5, sure.y + 5, false);
    settle();
    EXPECT_EQ(gameClicks, 0);  // the dialog is modal
    EXPECT_EQ(closes, (std::vector<std::string>{"0"}));
    EXPECT_EQ(dialog->getTextInputByName("name")->text, "Mei玲");
    EXPECT_EQ(dialog->getTextInputByName("other"), nullptr);
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(NativeDialog::topForTesting(), nullptr);

    click(sure);  // nothing is shown any more
    EXPECT_EQ(gameClicks, 1);
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(NativeDialogTest, TheCloseComesAfterThePressReturns) {
    dialog->show({field}, {"Sure", "Cancel"});
    dialog->typeForTesting("name", "abc");
    dialog->pressForTesting(1);
    // A handler therefore never runs inside the press itself.
    EXPECT_TRUE(closes.empty());
    loop().runPosted();
    EXPECT_EQ(closes, (std::vector<std::string>{"1"}));
    EXPECT_EQ(field->text, "abc");
}

TEST_F(NativeDialogTest, APressThatLeavesTheButtonDoesNotClose) {
    dialog->show({field}, {"Sure", "Cancel"});
    const auto cancel = dialog->buttonBounds(1);
    stage->injectMouse(MouseEvent::MOUSE_DOWN, cancel.x + 2, cancel.y + 2, true);
    // Released at (5, 5), away from the button: a press counts only if both halves land on it.
    stage->injectMouse(MouseEvent::MOUSE_UP, 5, 5, false);
    loop().runPosted();
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_TRUE(closes.empty());
}

TEST_F(NativeDialogTest, NothingIsShownWithoutAStageOrACaption) {
    // Without a button the dialog could not be closed, so it does not open.
    dialog->show({field}, {});
    EXPECT_FALSE(dialog->isShowing());
    NativeDialog::setStage(nullptr);
    dialog->show({field}, {"Sure"});
    EXPECT_FALSE(dialog->isShowing());
}

TEST_F(NativeDialogTest, AnAlertCallsItsHandlerWithThePressedButton) {
    std::vector<std::string> pressed;
    auto alert = NativeAlert::show(
        "Too long", "Note", "OK", "Again,Later",
        platform::Function([&pressed](std::string index) { pressed.push_back(index); }));
    EXPECT_EQ(NativeAlert::shownCountForTesting(), 1);
    EXPECT_EQ(alert->shownMessage(), "Too long");
    // The first label comes before the ones from the comma-separated list, and indexes run over
    // both, so "Later" is 2.
    EXPECT_EQ(alert->shownButtons(), (std::vector<std::string>{"OK", "Again", "Later"}));
    // Valid only while the alert is open; it is not used after the click that closes it.
    NativeAlert* raw = alert.get();
    alert = nullptr;  // an open alert keeps itself
    click(raw->buttonBounds(2));
    EXPECT_EQ(pressed, (std::vector<std::string>{"2"}));
    // An empty list adds no button, not one with an empty caption.
    auto plain = NativeAlert::show("m", "t", "OK", "");
    EXPECT_EQ(plain->shownButtons().size(), 1u);
    plain->pressForTesting(0);
    // Lets the posted close run before the fixture takes the stage away.
    loop().runPosted();
}

}  // namespace
