/*
 * Drives a Button through a running engine and checks its states, its TRIGGERED events and the
 * layout of its parts. A mouse event is put into the native stage, a frame of the loop carries it
 * through the engine as a touch, and the button changes state in answer. The fixture counts
 * triggers, and layout tests look straight into mContents, which holds the background, the label
 * and the overlay.
 */
#include <gtest/gtest.h>

#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Button.h"
#include "engine/display/ButtonState.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/errors/AbstractClassError.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/events/MouseEvent.h"
#include "platform/ui/Mouse.h"

using namespace engine_test;
using engine::display::Button;
using engine::display::ButtonState;
using engine::textures::Texture;
using platform::make;
using platform::Ref;

namespace {

// A 100 x 50 button at (20, 20) on a running engine's 200 x 200 stage, pressed with the
// native mouse.
class ButtonTest : public RunningEngineFixture {
protected:
    void SetUp() override {
        RunningEngineFixture::SetUp();
        createEngine(200, 200);
        upTexture = Texture::fromColor(100, 50, 0xFF336699);
        button = make<Button>(upTexture.get());
        button->setX(20);
        button->setY(20);
        root()->addChild(button.get());
        button->addEventListener(engine::events::Event::TRIGGERED, [this] { ++triggered; });
        // createEngine leaves the engine stopped, and the mouse helper relies on its frames.
        engineObject->start();
    }
    void TearDown() override {
        // The test's own references go first, so that neither outlives the engine the base class
        // disposes next.
        button = nullptr;
        upTexture = nullptr;
        RunningEngineFixture::TearDown();
    }
    // Each event gets a frame of its own, so a press and its release are handled one after the
    // other. With down false, a move is a hover; with down true, it drags a touch.
    void mouse(const char* type, double x, double y, bool down) {
        nativeStage->injectMouse(type, x, y, down);
        loop().runFrames(1);
    }
    void press(double x, double y) { mouse(platform::events::MouseEvent::MOUSE_DOWN, x, y, true); }
    void drag(double x, double y) { mouse(platform::events::MouseEvent::MOUSE_MOVE, x, y, true); }
    void release(double x, double y) { mouse(platform::events::MouseEvent::MOUSE_UP, x, y, false); }

    Ref<Texture> upTexture;
    Ref<Button> button;
    int triggered = 0;
};

}  // namespace

TEST_F(ButtonTest, ATapTriggersOnce) {
    press(50, 40);
    EXPECT_EQ(button->state(), ButtonState::DOWN);
    release(50, 40);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(button->state(), ButtonState::OVER);  // the pointer still hovers over it
}

TEST_F(ButtonTest, ShrinksAroundItsCentreWhilePressed) {
    press(50, 40);
    // Scaling runs from the top left corner, so half of the lost tenth is added as an offset to
    // hold the centre: 50 * 0.1 / 2 = 2.5 downwards.
    EXPECT_DOUBLE_EQ(button->mContents->scaleX(), 0.9);
    EXPECT_DOUBLE_EQ(button->mContents->scaleY(), 0.9);
    EXPECT_DOUBLE_EQ(button->mContents->x(), 5);  // 5 % of 100
    EXPECT_DOUBLE_EQ(button->mContents->y(), 2.5);
    release(50, 40);
    EXPECT_DOUBLE_EQ(button->mContents->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(button->mContents->x(), 0);

    auto withDown = make<Button>(upTexture.get(), "", upTexture.get());
    // A button given a down texture shows the press by that texture, so by default it does not
    // shrink as well.
    EXPECT_DOUBLE_EQ(withDown->scaleWhenDown(), 1.0);
    EXPECT_DOUBLE_EQ(withDown->alphaWhenDisabled(), 0.5);
}

TEST_F(ButtonTest, APressDraggedAwayIsGivenUp) {
    press(50, 40);
    // The button ends at x = 120. The points 185 and 160 lie on either side of the distance at
    // which a press is dropped, without fixing the exact limit.
    drag(185, 40);  // 65 beyond the right edge
    EXPECT_EQ(button->state(), ButtonState::UP);
    drag(50, 40);  // back inside: the press does not come back
    release(50, 40);
    EXPECT_EQ(triggered, 0);

    press(50, 40);
    drag(160, 40);  // 40 beyond: still held
    EXPECT_EQ(button->state(), ButtonState::DOWN);
    release(160, 40);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, ADoubleClickCountsTwoTaps) {
    std::vector<int> tapCounts;
    button->addEventListener(engine::events::TouchEvent::TOUCH, [&](engine::events::TouchEvent* e) {
        // getTouch gives null for an event without a touch in this phase, so each press adds one
        // entry.
        if (auto* t = e->getTouch(button.get(), "began")) {
            tapCounts.push_back(t->tapCount());
        }
    });
    press(50, 40);
    release(50, 40);
    // Close to the first press in place and time, so it counts as tap 2, yet it still triggers the
    // button like any single tap.
    press(52, 41);
    release(52, 41);
    EXPECT_EQ(tapCounts, (std::vector<int>{1, 2}));
    EXPECT_EQ(triggered, 2);
}

TEST_F(ButtonTest, FollowsTheHoveringPointer) {
    mouse(platform::events::MouseEvent::MOUSE_MOVE, 50, 40, false);
    EXPECT_EQ(button->state(), ButtonState::OVER);
    EXPECT_EQ(platform::ui::Mouse::cursor(), platform::ui::Mouse::BUTTON);
    // The button covers x 20 to 120 and y 20 to 70, so this point is outside and both the state
    // and the cursor go back.
    mouse(platform::events::MouseEvent::MOUSE_MOVE, 150, 150, false);
    EXPECT_EQ(button->state(), ButtonState::UP);
    EXPECT_EQ(platform::ui::Mouse::cursor(), platform::ui::Mouse::AUTO);
    EXPECT_EQ(triggered, 0);
}

// A switch turned off by its tap shows its off face under the resting pointer, while pressed
// and while disabled, where it has no texture of its own for the state.
TEST_F(ButtonTest, StatesWithoutATextureFollowTheUpTexture) {
    auto off = Texture::fromColor(100, 50, 0xFF993366);
    auto own = Texture::fromColor(100, 50, 0xFF669933);
    // Reads the texture of the background image, child 0 of mContents, so the checks see what is
    // shown and not just what a state's getter returns.
    const auto shown = [this] {
        return dynamic_cast<engine::display::Image*>(button->mContents->getChildAt(0))->texture();
    };
    // The up texture is swapped while the first release is being handled. The second tap sets the
    // same texture again and changes nothing.
    button->addEventListener(engine::events::Event::TRIGGERED,
                             [&] { button->setUpState(off.get()); });
    press(50, 40);
    release(50, 40);
    ASSERT_EQ(button->state(), ButtonState::OVER);
    EXPECT_EQ(shown(), off.get());
    press(50, 40);
    EXPECT_EQ(shown(), off.get()) << "pressed";
    release(50, 40);
    button->setEnabled(false);
    EXPECT_EQ(shown(), off.get()) << "disabled";
    button->setEnabled(true);
    EXPECT_EQ(button->overState(), off.get());
    // A texture of its own stays; set to null, the state follows the up texture again.
    button->setOverState(own.get());
    // Only states without their own texture follow this change: down moves to the new up texture,
    // over does not.
    button->setUpState(upTexture.get());
    EXPECT_EQ(button->overState(), own.get());
    EXPECT_EQ(button->downState(), upTexture.get());
    button->setOverState(nullptr);
    EXPECT_EQ(button->overState(), upTexture.get());
    button->setUpState(off.get());
    EXPECT_EQ(button->overState(), off.get());
}

TEST_F(ButtonTest, LeavingTheApplicationDuringAPressDoesNotTrigger) {
    press(50, 40);
    platform::desktop::NativeApplication::nativeApplication()->setActive(false);
    // No frame runs between the deactivation and this check, so the press is cancelled at once and
    // not on the next frame.
    EXPECT_EQ(button->state(), ButtonState::UP);
    EXPECT_EQ(triggered, 0);
    platform::desktop::NativeApplication::nativeApplication()->setActive(true);
    // This release belongs to a press already cancelled, so it must not count as a tap even though
    // it lands on the button.
    release(50, 40);
    EXPECT_EQ(triggered, 0);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTouches) {
    button->setEnabled(false);
    EXPECT_EQ(button->state(), ButtonState::DISABLED);
    press(50, 40);
    release(50, 40);
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(button->state(), ButtonState::DISABLED);
    // Enabling leads to UP, even with the pointer resting over the button; OVER has to come from a
    // later touch event.
    button->setEnabled(true);
    EXPECT_EQ(button->state(), ButtonState::UP);
}

TEST_F(ButtonTest, RefusesUnknownStatesAndMissingTextures) {
    try {
        button->setState("pressed");
        ADD_FAILURE();
    } catch (const platform::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Invalid button state: pressed");
    }
    // The name is stored before the exception leaves setState, so it can be read back after the
    // refusal.
    EXPECT_EQ(button->state(), "pressed");
    EXPECT_THROW(make<Button>(nullptr), platform::ArgumentError);
    EXPECT_THROW(ButtonState{}, engine::errors::AbstractClassError);
}

TEST_F(ButtonTest, KeepsADetachedLabelForLater) {
    EXPECT_EQ(button->mContents->numChildren(), 1);
    button->setText("");
    EXPECT_EQ(button->mContents->numChildren(), 1);  // no label made for nothing

    button->setText("Go");
    EXPECT_EQ(button->mContents->numChildren(), 2);
    button->setFontName("Serif");
    // Clearing the text takes the label out of mContents but keeps the object, and with it the
    // font set before.
    button->setText("");
    EXPECT_EQ(button->mContents->numChildren(), 1);
    EXPECT_EQ(button->fontName(), "Serif");
    EXPECT_EQ(button->text(), "");

    // The first call makes the overlay and later ones return the same object.
    auto* overlay = button->overlay();
    EXPECT_EQ(button->overlay(), overlay);
    button->setText("Again");
    EXPECT_EQ(button->mContents->getChildIndex(overlay), 1);  // the label went on top
    // Each call also brings the overlay to the front. The label added after it took index 2, so
    // the two now swap: label 1, overlay 2.
    button->overlay();
    EXPECT_EQ(button->mContents->getChildIndex(overlay), 2);
    loop().runFrames(1);  // draws the label
}

TEST_F(ButtonTest, StretchesItsBackground) {
    // Zero leaves a side as it is: the width becomes 200 and the height stays 50. The text bounds
    // stretch along with the background.
    button->setBackSize(200, 0);
    EXPECT_DOUBLE_EQ(button->width(), 200);
    EXPECT_DOUBLE_EQ(button->height(), 50);
    EXPECT_DOUBLE_EQ(button->textBounds().width, 200);
    button->setFontSize(20);  // makes the label, shown once there is text
    EXPECT_EQ(button->mContents->numChildren(), 1);
    button->setBackSize(0, 80);
    EXPECT_DOUBLE_EQ(button->textBounds().height, 80);
}

TEST_F(ButtonTest, DisposesADetachedLabelToo) {
    button->setText("Go");
    loop().runFrames(1);  // draws the label's texture
    button->setText("");  // detaches the label, which keeps its texture
    // Taken while the label is detached, when disposing the children of mContents alone would miss
    // its texture. The count falls by exactly one, so the up texture, which the fixture still
    // holds, is left alone.
    const int32_t textures = context()->resourceCounts().textures;
    button->dispose();
    EXPECT_EQ(context()->resourceCounts().textures, textures - 1);
    // A second dispose must free nothing more, or the count would fall again.
    button->dispose();
    EXPECT_EQ(context()->resourceCounts().textures, textures - 1);
}
