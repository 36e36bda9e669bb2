/*
 * Drives a Button through its public setters, touches, native mouse events and keys, then reads
 * back what it shows and which events it sent. Skins, icons and labels are brought up to date in
 * validation, so most cases change something and call frame() before looking at the display, while
 * state and the followed touch can be read at once. The recorded event strings hold the type, then
 * the state, then the selection as they stood when the event was sent, which lets one list check
 * both order and timing. The first case tests the value selector alone, without a stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/events/KeyboardEvent.h"
#include "engine/events/TouchPhase.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "platform/events/MouseEvent.h"
#include "toolkit/controls/ButtonFixture.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/core/TokenList.h"
#include "toolkit/skins/StateWithToggleValueSelector.h"

using engine::display::DisplayObject;
using engine::display::Quad;
using engine::events::KeyboardEvent;
using engine::events::TouchPhase;
using platform::make;
using platform::Ref;
using platform::Value;
using toolkit::controls::Button;
using toolkit::core::InterfaceRef;
using toolkit::core::ITextRenderer;
using toolkit::core::PropertyProxy;
using toolkit::core::ToolkitControl;
using toolkit::skins::StateWithToggleValueSelector;
using toolkit_test::TextRendererDouble;
using Strings = std::vector<std::string>;

namespace {

using ButtonTest = toolkit_test::ButtonFixture;

TEST(StateWithToggleValueSelectorTest, ASelectedTargetNeverFallsBackToTheUnselectedValue) {
    auto selector = make<StateWithToggleValueSelector>();
    auto up = make<Quad>(1, 1);
    auto fallback = make<Quad>(1, 1);
    auto selectedFallback = make<Quad>(1, 1);
    auto toggle = make<Button>();
    selector->setValueForState(up, "up");
    selector->defaultValue = fallback;

    // Only "up" has an entry of its own, so "down" gets defaultValue.
    EXPECT_EQ(selector->updateValue(toggle.get(), "up"), up.get());
    EXPECT_EQ(selector->updateValue(toggle.get(), "down"), fallback.get());
    EXPECT_EQ(selector->updateValue(up.get(), "up"), up.get());  // not a toggle: unselected
    toggle->setIsSelected(true);
    // The "up" entry was stored for the unselected side, so a selected toggle passes over it. No
    // selected default exists yet, which leaves the plain defaultValue as the last resort.
    EXPECT_EQ(selector->updateValue(toggle.get(), "up"), fallback.get());
    selector->defaultSelectedValue = selectedFallback;
    EXPECT_EQ(selector->updateValue(toggle.get(), "up"), selectedFallback.get());

    // A stored null counts as no value; clearing gives back what was stored.
    selector->setValueForState(nullptr, "up", true);
    EXPECT_EQ(selector->updateValue(toggle.get(), "up"), selectedFallback.get());
    // The null above went in with the third argument true, into the selected entry. The calls
    // without that argument work on the unselected entry, which still holds the first quad.
    EXPECT_EQ(selector->getValueForState("up"), up.get());
    EXPECT_EQ(selector->clearValueForState("up").get(), up.get());
    EXPECT_EQ(selector->getValueForState("up"), nullptr);
    // Clearing an entry that is already gone gives null and raises no error.
    EXPECT_EQ(selector->clearValueForState("up").get(), nullptr);
}

TEST_F(ButtonTest, ShowsTheSkinOfItsStateAndSelection) {
    auto up = box(40, 20);
    auto fallback = box(40, 20);
    auto disabled = box(40, 20);
    button->setUpSkin(up.get());
    button->setDefaultSkin(fallback.get());
    button->setDisabledSkin(disabled.get());
    button->setIsToggle(true);
    show();

    struct Case {
        const char* state;
        bool selected;
        DisplayObject* expected;
    };
    // No skin is set for the selected side yet. The last two rows therefore end at the default
    // skin, even for "disabled", whose own skin counts only while the button is unselected.
    const Case unselected[] = {
        {"up", false, up.get()},          {"down", false, fallback.get()},
        {"hover", false, fallback.get()}, {"disabled", false, disabled.get()},
        {"up", true, fallback.get()},     {"disabled", true, fallback.get()}};
    for (const Case& c : unselected) {
        button->setCurrentState(c.state);
        button->setIsSelected(c.selected);
        // The setters only mark the button; the skin is chosen during validation, so without this
        // frame the old skin would still be the current one.
        frame();
        EXPECT_EQ(button->currentSkinForTesting(), c.expected) << c.state << " " << c.selected;
        // The skin has to be the lowest child, or it would cover the icon and the label.
        EXPECT_EQ(button->getChildIndex(c.expected), 0);
    }

    // A selected default wins over every unselected skin; a plain button that is selected from
    // outside shows it too.
    auto selectedFallback = box(40, 20);
    button->setDefaultSelectedSkin(selectedFallback.get());
    button->setIsToggle(false);
    button->setIsSelected(true);
    for (const char* state : {"up", "down", "disabled"}) {
        button->setCurrentState(state);
        frame();
        EXPECT_EQ(button->currentSkinForTesting(), selectedFallback.get()) << state;
    }
    // Skins that stop being current leave the button but are not disposed.
    EXPECT_EQ(up->parent(), nullptr);
    // An index of -1 is the answer for an object that is not a child.
    EXPECT_EQ(button->getChildIndex(up.get()), -1);
}

TEST_F(ButtonTest, GettersGiveTheirOwnEntryAndSettersInvalidateOnlyOnChange) {
    EXPECT_EQ(button->upSkin(), nullptr);
    auto fallback = box(10, 10);
    button->setDefaultSkin(fallback.get());
    // The getter gives the stored entry and does not resolve it: "up" would be drawn with the
    // default skin, yet upSkin() stays null.
    EXPECT_EQ(button->upSkin(), nullptr);
    EXPECT_EQ(button->defaultSkin(), fallback.get());
    show();

    // These three values equal what the button already holds, so none of them may cause a new
    // validation.
    button->setDefaultSkin(fallback.get());
    button->setGap(0);
    button->setLabel("");
    EXPECT_FALSE(button->isInvalid());
    // NaN is unequal to 0, so this counts as a change of the gap.
    button->setGap(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(button->isInvalid(ToolkitControl::INVALIDATION_FLAG_STYLES));
    // Validating here clears the flag raised by the gap; otherwise the check after the bag is set
    // would pass for the wrong reason.
    frame();

    // Reading a bag gives a live one, the same each time; writing always restyles.
    const Ref<PropertyProxy> bag(button->upLabelProperties());
    EXPECT_EQ(button->upLabelProperties(), bag.get());
    // This is the very bag the button already holds, and still the styles are invalidated, unlike
    // the skin, gap and label setters above.
    button->setUpLabelProperties(bag);
    EXPECT_TRUE(button->isInvalid(ToolkitControl::INVALIDATION_FLAG_STYLES));
    frame();
    button->setUpLabelProperties(nullptr);
    // After null is set, the getter creates an empty bag on demand, so callers can write to the
    // result without a null check.
    PropertyProxy* fresh = button->upLabelProperties();
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, bag.get());
    EXPECT_EQ(fresh->length(), 0);
    // The flag from assigning null must be gone before the old bag is written to, or the test
    // could not tell whether that bag is still connected.
    frame();
    // The replaced bag no longer restyles the button.
    bag->setProperty("textColor", 5);
    EXPECT_FALSE(button->isInvalid());
    fresh->setProperty("textColor", 5);
    EXPECT_TRUE(button->isInvalid(ToolkitControl::INVALIDATION_FLAG_STYLES));
}

TEST_F(ButtonTest, TheLabelTakesTheStylesOfItsStateBag) {
    button->setLabel("ok");
    // No "up" bag is filled, so "up" takes textColor 1 from this default. The name the label does
    // not know has to be skipped without an error.
    button->setDefaultLabelProperties(
        PropertyProxy::fromObject({{"textColor", 1}, {"noSuchProperty", 9}}));
    // Reading the getter creates the bag, so a single style can be set without assigning a bag
    // first.
    button->downLabelProperties()->setProperty("textColor", 2);
    button->selectedUpLabelProperties()->setProperty("textColor", 3);
    show();
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->textColor(), 1u);
    EXPECT_TRUE(label()->nameList()->contains(Button::DEFAULT_CHILD_NAME_LABEL));

    button->setCurrentState(Button::STATE_DOWN);
    frame();
    EXPECT_EQ(label()->textColor(), 2u);
    // The state does not change here; the write into the live bag alone has to restyle the label,
    // taking its color from 2 to 4.
    button->downLabelProperties()->setProperty("textColor", 4);
    frame();
    EXPECT_EQ(label()->textColor(), 4u);
    button->setCurrentState(Button::STATE_UP);
    button->setIsSelected(true);
    // The state is "up" and the button is selected, so the color comes from the selected "up" bag
    // (3), not from the default bag (1).
    frame();
    EXPECT_EQ(label()->textColor(), 3u);

    // A function chooses instead of the bags.
    button->setStateToLabelPropertiesFunction([](Button*, const std::string& state) {
        return PropertyProxy::fromObject({{"textColor", state == "up" ? 7 : 8}});
    });
    frame();
    EXPECT_EQ(label()->textColor(), 7u);
}

TEST_F(ButtonTest, LabelRendererFromTheFactoryAndTheLabelText) {
    int made = 0;
    button->setLabelFactory([&made] {
        ++made;
        return InterfaceRef<ITextRenderer>(make<TextRendererDouble>());
    });
    button->setLabel("go");
    show();
    EXPECT_EQ(made, 1);
    // This reference keeps the first renderer alive, so that it can still be examined after the
    // button has replaced it.
    Ref<TextRendererDouble> first(label());
    EXPECT_EQ(first->text(), "go");
    EXPECT_TRUE(first->visible());
    // The label is the last child and so is drawn above the skin.
    EXPECT_EQ(button->getChildIndex(first.get()), button->numChildren() - 1);

    button->setLabel("");
    frame();
    // An empty label hides its renderer but does not remove it.
    EXPECT_FALSE(first->visible());

    // A new factory replaces the renderer; the old one is disposed.
    button->setLabelFactory([] { return InterfaceRef<ITextRenderer>(make<TextRendererDouble>()); });
    frame();
    EXPECT_NE(label(), first.get());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(made, 1);

    // Without any factory the label cannot be made.
    auto bare = make<Button>();
    // The default factory is static and shared by all controls. The bare button has no factory of
    // its own either, so its validation has nothing to create a label with and throws.
    ToolkitControl::defaultTextRendererFactory = nullptr;
    root()->addChild(bare);
    EXPECT_THROW(bare->validate(), platform::TypeError);
}

TEST_F(ButtonTest, SkinsAndIconsFromStateFunctions) {
    auto pressed = box(30, 30);
    auto idle = box(30, 30);
    auto icon = box(8, 8);
    std::vector<DisplayObject*> shownBefore;
    // The third argument is the skin shown so far: null on the first call, then the idle box once
    // the state turns to "down". The function records it before it chooses.
    button->setStateToSkinFunction([&](Button*, const std::string& state, DisplayObject* old) {
        shownBefore.push_back(old);
        return Ref<DisplayObject>(state == Button::STATE_DOWN ? pressed.get() : idle.get());
    });
    button->setStateToIconFunction(
        [&](Button*, const std::string&, DisplayObject*) { return Ref<DisplayObject>(icon); });
    show();
    EXPECT_EQ(button->currentSkinForTesting(), idle.get());
    EXPECT_EQ(button->currentIconForTesting(), icon.get());
    EXPECT_EQ(button->getChildIndex(icon.get()), button->numChildren() - 1);
    button->setCurrentState(Button::STATE_DOWN);
    frame();
    EXPECT_EQ(button->currentSkinForTesting(), pressed.get());
    // Two entries for two validated states: the function runs once for each and is not called
    // again in between.
    EXPECT_EQ(shownBefore, (std::vector<DisplayObject*>{nullptr, idle.get()}));
}

TEST_F(ButtonTest, ATappedToggleTriggersBeforeItFlips) {
    std::vector<int32_t> followedAtMouseDown;
    // The listener notes which touch is followed while MOUSEDOWN is being sent. It reads -1, so
    // the event goes out before the button takes the touch.
    button->addEventListener(Button::MOUSEDOWN, platform::Function([this, &followedAtMouseDown] {
                                 followedAtMouseDown.push_back(button->touchPointID());
                             }));
    button->setSize(40, 20);
    button->setIsToggle(true);
    show();

    touch(3, TouchPhase::BEGAN, 10, 10);
    EXPECT_EQ(button->currentState(), Button::STATE_DOWN);
    EXPECT_EQ(button->touchPointID(), 3);
    touch(3, TouchPhase::ENDED, 10, 10);
    // MOUSEDOWN still carries "up" because it precedes the change to "down". At "triggered" the
    // state is back at "up" but the selection is still off; the flip follows, and "change" reports
    // it as on.
    EXPECT_EQ(events, (Strings{"MOUSEDOWN:up:off", "triggered:up:off", "change:up:on"}));
    EXPECT_EQ(followedAtMouseDown, std::vector<int32_t>{-1});
    EXPECT_EQ(button->touchPointID(), -1);
    EXPECT_TRUE(button->isSelected());

    // A plain button triggers without flipping.
    events.clear();
    button->setIsToggle(false);
    touch(4, TouchPhase::BEGAN, 10, 10);
    touch(4, TouchPhase::ENDED, 10, 10);
    // The selection left over from the first tap stays on, and without isToggle no "change" is
    // sent.
    EXPECT_EQ(events, (Strings{"MOUSEDOWN:up:on", "triggered:up:on"}));
}

TEST_F(ButtonTest, TheNativeMouseTapsAButtonOnARunningEngine) {
    button->setSize(40, 20);
    button->setX(10);
    button->setY(10);
    show();
    // Native mouse events go through the engine's own input path here, so the engine has to be
    // running, unlike in the cases that call touch().
    engineObject->start();
    const auto mouse = [this](const char* type, double x, double y, bool down) {
        // Each event gets a frame of its own, so that its effect is complete before the next one
        // arrives.
        nativeStage->injectMouse(type, x, y, down);
        loop().runFrames(1);
    };
    // The button covers 10 to 50 across and 10 to 30 down, so (20, 15) and (22, 15) are on it and
    // (60, 60) is off it.
    mouse(platform::events::MouseEvent::MOUSE_DOWN, 20, 15, true);
    EXPECT_EQ(button->currentState(), Button::STATE_DOWN);
    mouse(platform::events::MouseEvent::MOUSE_UP, 20, 15, false);
    EXPECT_EQ(events, (Strings{"MOUSEDOWN:up:off", "triggered:up:off"}));
    mouse(platform::events::MouseEvent::MOUSE_MOVE, 22, 15, false);
    EXPECT_EQ(button->currentState(), Button::STATE_HOVER);
    mouse(platform::events::MouseEvent::MOUSE_MOVE, 60, 60, false);
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
}

TEST_F(ButtonTest, APressDraggedOffTheButtonDoesNotTrigger) {
    button->setSize(40, 20);
    show();
    // Both rounds use the same button, so the first must leave it at "up" for the second to start
    // from the same place.
    for (const bool keepDown : {false, true}) {
        button->keepDownStateOnRollOut = keepDown;
        events.clear();
        Strings states;
        touch(1, TouchPhase::BEGAN, 10, 10);
        states.push_back(button->currentState());
        // The point (50, 50) is outside the 40 x 20 button. The press keeps its "down" look there
        // only with keepDownStateOnRollOut.
        touch(1, TouchPhase::MOVED, 50, 50);
        states.push_back(button->currentState());
        touch(1, TouchPhase::ENDED, 50, 50);
        states.push_back(button->currentState());
        EXPECT_EQ(states,
                  keepDown ? (Strings{"down", "down", "up"}) : (Strings{"down", "up", "up"}));
        // That option changes the look alone: in neither round does a release outside send
        // "triggered".
        EXPECT_EQ(events, Strings{"MOUSEDOWN:up:off"});
    }
}

TEST_F(ButtonTest, AReleaseUnderAnotherObjectOrCancelledIsNoTrigger) {
    button->setSize(40, 20);
    show();
    // Something lying over the button takes the point.
    auto cover = box(40, 20);
    // The cover is added after the button and so lies above it. A release counts by the object
    // found at its point, which is now the cover.
    root()->addChild(cover);
    touch(1, TouchPhase::BEGAN, 10, 10);
    touch(1, TouchPhase::ENDED, 10, 10);
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
    // With the cover gone the point belongs to the button again, so only the cancelling can keep
    // the next release from triggering.
    cover->removeFromParent();

    // A touch the application ended is no release.
    touch(2, TouchPhase::BEGAN, 10, 10);
    touch(2, TouchPhase::ENDED, 10, 10, nullptr, true);
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
    // Each press sent its MOUSEDOWN, and neither release added a "triggered".
    EXPECT_EQ(events, (Strings{"MOUSEDOWN:up:off", "MOUSEDOWN:up:off"}));
}

TEST_F(ButtonTest, HoverSupportedReleasesEndInHover) {
    button->setSize(40, 20);
    show();
    // This hover is what later makes a release over the button end in "hover"; in the cases
    // without an earlier hover the same release ends in "up".
    touch(0, TouchPhase::HOVER, 10, 10);
    EXPECT_EQ(button->currentState(), Button::STATE_HOVER);
    // A touch event without touches on the button: back to "up".
    touch(0, TouchPhase::HOVER, 50, 50, root());
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
    touch(0, TouchPhase::BEGAN, 10, 10);
    touch(0, TouchPhase::ENDED, 10, 10);
    EXPECT_EQ(button->currentState(), Button::STATE_HOVER);
    // The state is already "hover" when "triggered" is sent, so a listener sees the state after
    // the release.
    EXPECT_EQ(events, (Strings{"MOUSEDOWN:up:off", "triggered:hover:off"}));
}

TEST_F(ButtonTest, AnotherTouchOnTheButtonKeepsTheFollowedOne) {
    button->setSize(40, 20);
    show();
    touch(1, TouchPhase::BEGAN, 10, 10);
    // The second touch takes away the "down" look but not the press: touchPointID stays 1, and no
    // second MOUSEDOWN is sent.
    touch(2, TouchPhase::BEGAN, 12, 12);  // not the followed touch
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
    EXPECT_EQ(button->touchPointID(), 1);
    // The next move of the followed touch brings "down" back, and its release then triggers as
    // usual.
    touch(1, TouchPhase::MOVED, 11, 11);
    EXPECT_EQ(button->currentState(), Button::STATE_DOWN);
    touch(1, TouchPhase::ENDED, 11, 11);
    EXPECT_EQ(events, (Strings{"MOUSEDOWN:up:off", "triggered:up:off"}));
}

TEST_F(ButtonTest, DisabledIgnoresTouchesAndEnablingReturnsToUp) {
    auto disabled = box(40, 20);
    button->setDisabledSkin(disabled.get());
    button->setSize(40, 20);
    show();
    touch(1, TouchPhase::BEGAN, 10, 10);
    // Disabling in the middle of a press lets go of the followed touch at once, with no validation
    // needed, so that its later release finds nothing to finish.
    button->setIsEnabled(false);
    EXPECT_EQ(button->currentState(), Button::STATE_DISABLED);
    EXPECT_FALSE(button->touchable());
    EXPECT_EQ(button->touchPointID(), -1);
    // Neither the end of the old press nor a new one gets through. The event list at the end holds
    // only the MOUSEDOWN sent before the button was disabled.
    touch(1, TouchPhase::ENDED, 10, 10);
    touch(2, TouchPhase::BEGAN, 10, 10);
    EXPECT_EQ(button->currentState(), Button::STATE_DISABLED);
    frame();
    EXPECT_EQ(button->currentSkinForTesting(), disabled.get());

    button->setIsEnabled(true);
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
    EXPECT_TRUE(button->touchable());
    // Enabling keeps a state other than "disabled".
    button->setIsEnabled(false);
    button->setCurrentState(Button::STATE_HOVER);
    button->setIsEnabled(true);
    EXPECT_EQ(button->currentState(), Button::STATE_HOVER);
    EXPECT_EQ(events, Strings{"MOUSEDOWN:up:off"});
}

TEST_F(ButtonTest, LeavingTheStageDropsAPress) {
    button->setSize(40, 20);
    show();
    touch(1, TouchPhase::BEGAN, 10, 10);
    // Off the stage the release would never reach the button, so leaving it resets both the state
    // and the followed touch, without a "triggered".
    button->removeFromParent();
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
    EXPECT_EQ(button->touchPointID(), -1);
    root()->addChild(button);
    button->setIsEnabled(false);
    button->removeFromParent();
    // The reset on leaving must not turn a disabled button back to "up".
    EXPECT_EQ(button->currentState(), Button::STATE_DISABLED);
    EXPECT_EQ(events, Strings{"MOUSEDOWN:up:off"});
}

TEST_F(ButtonTest, OnlyTheFourStatesAreAccepted) {
    auto disabled = box(40, 20);
    button->setDisabledSkin(disabled.get());
    show();
    try {
        button->setCurrentState("pressed");
        // FAIL() leaves the test at once, so a missing exception cannot go unnoticed.
        FAIL() << "no error";
    } catch (const platform::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Invalid state: pressed.");
    }
    // The name is rejected before anything is stored: the state is unchanged and no validation is
    // due.
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
    EXPECT_FALSE(button->isInvalid());
    // "disabled" may also be set directly as a state. The skin follows the state, although
    // setIsEnabled() was not called.
    button->setCurrentState(Button::STATE_DISABLED);
    frame();
    EXPECT_EQ(button->currentSkinForTesting(), disabled.get());
    EXPECT_EQ(button->stateNames(), (Strings{"up", "down", "hover", "disabled"}));
}

TEST_F(ButtonTest, SpaceKeyPressesAndEscapeCancels) {
    button->setSize(40, 20);
    button->setIsToggle(true);
    show();
    KeyboardEvent space(KeyboardEvent::KEY_DOWN, 0, 32);
    KeyboardEvent spaceUp(KeyboardEvent::KEY_UP, 0, 32);
    KeyboardEvent escape(KeyboardEvent::KEY_DOWN, 0, 27);
    KeyboardEvent other(KeyboardEvent::KEY_UP, 0, 13);

    // The handlers are called directly, so this case depends on neither focus nor stage dispatch.
    button->stage_keyDownHandler(&space);
    EXPECT_EQ(button->currentState(), Button::STATE_DOWN);
    // A key press occupies the same field as a touch, under an id of its own, so only one of the
    // two can hold the button at a time.
    EXPECT_EQ(button->touchPointID(), Button::KEYBOARD_TOUCH_ID);
    // The release of a different key must not end the press that the space key began.
    button->stage_keyUpHandler(&other);
    EXPECT_EQ(button->currentState(), Button::STATE_DOWN);
    button->stage_keyUpHandler(&spaceUp);
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
    // A key press sends no MOUSEDOWN, but it triggers and then flips the toggle in the same order
    // as a tap.
    EXPECT_EQ(events, (Strings{"triggered:up:off", "change:up:on"}));

    // Escape cancels a touch press; its later release counts for nothing.
    events.clear();
    touch(5, TouchPhase::BEGAN, 10, 10);
    button->stage_keyDownHandler(&escape);
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
    EXPECT_EQ(button->touchPointID(), -1);
    touch(5, TouchPhase::ENDED, 10, 10);
    EXPECT_EQ(events, Strings{"MOUSEDOWN:up:on"});

    // Space does not take over a press that a touch holds.
    touch(6, TouchPhase::BEGAN, 10, 10);
    button->stage_keyDownHandler(&space);
    EXPECT_EQ(button->touchPointID(), 6);
    button->stage_keyUpHandler(&spaceUp);
    // The release of the space key is ignored as well, because touch 6 holds the press and still
    // has to end it.
    EXPECT_EQ(button->currentState(), Button::STATE_DOWN);
}

TEST_F(ButtonTest, WithFocusTheStageKeysReachTheButton) {
    button->setSize(40, 20);
    show();
    auto space = make<KeyboardEvent>(KeyboardEvent::KEY_DOWN, 0, 32);
    // Without focus the button does not listen to the stage, so the key changes nothing.
    engineObject->stage()->dispatchEvent(space.get());
    EXPECT_EQ(button->currentState(), Button::STATE_UP);

    button->focusInHandler(nullptr);
    engineObject->stage()->dispatchEvent(space.get());
    EXPECT_EQ(button->currentState(), Button::STATE_DOWN);
    auto spaceUp = make<KeyboardEvent>(KeyboardEvent::KEY_UP, 0, 32);
    engineObject->stage()->dispatchEvent(spaceUp.get());
    EXPECT_EQ(events, Strings{"triggered:up:off"});

    // Losing focus disconnects the stage keys again, and the same event that pressed the button
    // before now has no effect.
    button->focusOutHandler(nullptr);
    engineObject->stage()->dispatchEvent(space.get());
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
}

TEST_F(ButtonTest, PropertiesByNameReachTheSetters) {
    auto skin = box(20, 20);
    platform::setProperty(*button, "defaultSkin", Value(skin));
    platform::setProperty(*button, "gap", 4);
    platform::setProperty(*button, "keepDownStateOnRollOut", true);
    // A plain object is accepted in place of a bag; its entries can then be read through the bag
    // that the getter returns.
    platform::setProperty(*button, "upLabelProperties",
                          Value::fromJson(platform::Json{{"textColor", 6}}));
    EXPECT_EQ(button->defaultSkin(), skin.get());
    EXPECT_EQ(button->gap(), 4);
    EXPECT_TRUE(button->keepDownStateOnRollOut);
    EXPECT_EQ(button->upLabelProperties()->getProperty("textColor"), Value(6));
}

TEST_F(ButtonTest, AutoFlattenFlattensAfterEachValidation) {
    show();
    // The button was validated by show(), and flattening takes effect at once, without waiting for
    // a frame.
    button->setAutoFlatten(true);
    EXPECT_TRUE(button->isFlattened());
    // A new label changes the content, so the button has to be flattened again after this
    // validation to show it.
    button->setLabel("x");
    frame();
    EXPECT_TRUE(button->isFlattened());
    button->setAutoFlatten(false);
    EXPECT_FALSE(button->isFlattened());
}

}  // namespace
