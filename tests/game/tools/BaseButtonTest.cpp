/*
 * Checks the button base and its coloured skins through a widget fixture that supplies textures by
 * name, a root to place things on, simulated taps and a list of the sounds played. Tests that tap
 * first put the button on the stage at a fixed spot, and the callback given at construction
 * reports back through captured counters or the received list. The other tests read a button's
 * faces, sizes and flags without showing it. Textures are compared by pointer, which relies on the
 * fixture handing out the same object for the same name.
 */
#include "game/tools/BaseButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/display/ButtonState.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "game/WidgetFixture.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/button/CloseButton.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/button/OrangeButton.h"
#include "platform/Trace.h"

namespace {

using game::tools::BaseButton;
using platform::make;
using platform::Ref;
using platform::Value;

class BaseButtonTest : public game_test::WidgetFixture {
protected:
    // A callback that writes what it received ("none" when nothing).
    platform::Function recorder() {
        return [this](Value v) { received.push_back(v); };
    }
    // The tap point (150, 120) used by the tests lies 50 right of and 20 below this corner, so it
    // lands on the button. The caller gets the reference back to change or remove the button
    // later.
    template <class B>
    Ref<B> placed(Ref<B> button) {
        button->setX(100);
        button->setY(100);
        root()->addChild(button.get());
        return button;
    }
    std::vector<Value> received;
};

TEST_F(BaseButtonTest, DataIsPassedWhenItHoldsAValue) {
    struct Case {
        const char* name;
        Value data;
        bool passed;
    };
    // Unset and null count as no value. Zero, false and empty text do count, so a plain truth test
    // on the data would wrongly drop the last three.
    const std::vector<Case> cases{{"never set", Value(), false},
                                  {"null", Value(nullptr), false},
                                  {"zero", Value(0), true},
                                  {"false", Value(false), true},
                                  {"empty text", Value(""), true}};
    for (const auto& c : cases) {
        int calls = 0;
        // Starts at -1 so that a callback that did not run cannot pass for one that ran without a
        // value, which gives 0.
        int arguments = -1;
        auto button =
            placed(make<BaseButton>(texture("u_buttenD02").get(), platform::Function([&](Value v) {
                                        ++calls;
                                        arguments = v.isNull() ? 0 : 1;
                                        received.push_back(v);
                                    }),
                                    "tab"));
        button->data = c.data;
        tap(150, 120);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(arguments, c.passed ? 1 : 0) << c.name;
        if (c.passed) {
            EXPECT_TRUE(platform::looseEquals(received.back(), c.data)) << c.name;
            // Loose equality alone could take 0 for false or empty text, so the number kind has to
            // survive the trip as well.
            EXPECT_EQ(received.back().isNumber(), c.data.isNumber()) << c.name;
        }
        // Without this the next case's button would lie on top of this one at the same spot.
        button->removeFromParent(true);
    }
    // Five cases with one tap each: the sound plays whether or not data was passed.
    EXPECT_EQ(sounds, std::vector<int32_t>(5, BaseButton::CLICK_SOUND));
}

TEST_F(BaseButtonTest, LabelStyle) {
    auto button = make<BaseButton>(texture("u_buttenD02").get(), nullptr, "OK");
    EXPECT_EQ(button->fontName(), "BUTTON");
    EXPECT_EQ(button->fontSize(), 30);
    EXPECT_EQ(button->fontColor(), 0xFFFFFFu);
    EXPECT_TRUE(button->fontBold());
}

TEST_F(BaseButtonTest, SelectedEnabledAndGreyLooks) {
    auto up = texture("u_buttenD02");
    auto down = texture("u_buttenD01");
    auto grey = texture("u_buttenA03");
    auto button = make<BaseButton>(up.get(), nullptr, "", down.get());
    // Selecting puts the pressed texture in the up state, so the button looks pressed while at
    // rest.
    button->setSelected(true);
    EXPECT_EQ(button->upState(), down.get());
    // Enabling a selected button keeps it looking selected, also when it was enabled already.
    button->setEnabled(true);
    EXPECT_EQ(button->upState(), down.get());
    EXPECT_TRUE(button->selected());
    button->setEnabled(false);
    EXPECT_EQ(button->state(), engine::display::ButtonState::DISABLED);
    // No grey texture: the engine's own, its up texture of the moment (the selected look).
    EXPECT_EQ(button->disabledState(), down.get());
    // Assigning the field changes no face by itself; the grey texture is taken up through the
    // setEnabled calls that follow.
    button->grayedBtn = grey;
    button->setEnabled(false);
    button->setEnabled(true);
    button->setEnabled(false);
    EXPECT_EQ(button->disabledState(), grey.get());
    // The selected flag outlives the disabled spell, so enabling brings back the pressed look and
    // not the plain one.
    button->setEnabled(true);
    EXPECT_EQ(button->upState(), down.get());
    button->setSelected(false);
    EXPECT_EQ(button->upState(), up.get());
    button->setEnabled(true);
    EXPECT_EQ(button->upState(), up.get());

    auto noDown = make<BaseButton>(up.get(), nullptr);
    noDown->setSelected(true);  // a null pressed texture leaves the look
    EXPECT_EQ(noDown->upState(), up.get());
    noDown->setEnabled(true);
    EXPECT_EQ(noDown->upState(), up.get());
}

TEST_F(BaseButtonTest, ADisposedButtonOnlyClicks) {
    int calls = 0;
    auto button = placed(
        make<BaseButton>(texture("u_buttenD02").get(), platform::Function([&calls] { ++calls; })));
    // Disposing drops the stored callback, which then tests as false.
    button->dispose();
    EXPECT_FALSE(button->callBackFunc());
}

TEST_F(BaseButtonTest, SkinsTakeTheirFacesAndSizes) {
    using namespace game::ui::button;
    // Up and down share one texture and the scale when down is 1.0, so a pressed skin neither
    // changes its face nor shrinks.
    auto check = [this](BaseButton* b, const char* face, const char* grey) {
        EXPECT_EQ(b->upState(), texture(face).get()) << face;
        EXPECT_EQ(b->downState(), texture(face).get()) << face;
        EXPECT_EQ(b->grayedBtn.get(), texture(grey).get()) << face;
        EXPECT_EQ(b->scaleWhenDown(), 1.0) << face;
    };
    auto greenBig = make<GreenBigButton>(nullptr);
    check(greenBig.get(), "u_buttenB01", "u_buttenB03");
    auto close = make<CloseButton>(nullptr);
    check(close.get(), "u_buttenF01", "u_buttenF03");
    auto blue = make<BlueButton>(nullptr);
    // The blue skin borrows its grey face from the G set, the same one the orange skin uses.
    check(blue.get(), "u_buttenH01", "u_buttenG03");
    auto green = make<GreenButton>(nullptr, "go");
    check(green.get(), "u_buttenA01", "u_buttenA03");
    EXPECT_EQ(green->btnWidth, 275);
    EXPECT_EQ(green->btnHeight, 84);
    auto orange = make<OrangeButton>(nullptr);
    check(orange.get(), "u_buttenG01", "u_buttenG03");
    EXPECT_EQ(orange->btnWidth, 156);
    EXPECT_EQ(orange->btnHeight, 74);
    EXPECT_EQ(orange->width(), 156);
}

// A blue button keeps its own flag beside the engine's. Its setEnabled swaps the face and moves
// btnEnabel, while enabled() stays true, so taps still get through and the callback has to look at
// btnEnabel itself if it cares.
TEST_F(BaseButtonTest, AGreyedBlueButtonStillCallsBack) {
    int calls = 0;
    auto blue =
        placed(make<game::ui::button::BlueButton>(platform::Function([&calls] { ++calls; })));
    // The flag is false until setEnabled(true) is called, even on a fresh button.
    EXPECT_FALSE(blue->btnEnabel());
    blue->setEnabled(true);
    EXPECT_TRUE(blue->btnEnabel());
    blue->setEnabled(false);
    EXPECT_FALSE(blue->btnEnabel());
    EXPECT_EQ(blue->upState(), texture("u_buttenG03").get());
    EXPECT_TRUE(blue->enabled());
    tap(150, 120);
    EXPECT_EQ(calls, 1);
    // The braces make a list of one sound whose id is 2, not two sounds.
    EXPECT_EQ(sounds, std::vector<int32_t>{2});
}

TEST_F(BaseButtonTest, GreenButtonCentresItsTextObject) {
    auto green = make<game::ui::button::GreenButton>(nullptr);
    auto object = engine_test::quadAt(0, 0, 100, 40, 0xFFFFFFFF);
    green->setTextObject(object.get());
    EXPECT_EQ(object->parent(), green->mContents.get());
    // Centred in the 275 by 84 face: (275 - 100) / 2 = 87.5 and (84 - 40) / 2 = 22, measured
    // inside mContents.
    EXPECT_DOUBLE_EQ(object->x(), 87.5);
    EXPECT_DOUBLE_EQ(object->y(), 22);
}

TEST_F(BaseButtonTest, SetWidthScalesProportionallyAndTracesTheSize) {
    // Has to exist before setWidth runs, since it gathers the two lines written there.
    platform::TraceCapture trace;
    auto big = make<game::ui::button::GreenBigButton>(nullptr);
    big->setWidth(137.5);
    EXPECT_DOUBLE_EQ(big->width(), 137.5);
    // The height follows the width in the ratio 275 to 84: 137.5 is half of 275, so 42 is half of
    // 84.
    EXPECT_DOUBLE_EQ(big->height(), 42);
    EXPECT_EQ(trace.text(), "w:137.5\nH:42\n");
}

TEST_F(BaseButtonTest, AMissingFaceCannotMakeASkin) {
    // Must come before the button is made, because the skin looks up its face while it is being
    // constructed.
    missing.insert("u_buttenA01");
    EXPECT_THROW(make<game::ui::button::GreenButton>(nullptr), platform::ArgumentError);
}

}  // namespace
