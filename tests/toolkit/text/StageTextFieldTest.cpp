/*
 * Drives a StageTextField through its public calls and watches both the events it sends and the
 * inner text field that shows its text. The fixture logs event types in arrival order, and the
 * tests compare running totals, so each expected count includes the events before it. The field
 * needs both a stage and a view port with an area before it reports "complete". Typed text and
 * keys go in through the stage, and posted work has to run before the results are read.
 */
#include "toolkit/text/StageTextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "support/LoopFixture.h"

using platform::make;
using platform::Ref;
using platform::display::BitmapData;
using platform::display::Stage;
using platform::events::Event;
using platform::events::KeyboardEvent;
using platform::geom::Rectangle;
using toolkit::text::StageTextField;

namespace {

class StageTextFieldTest : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        stage = make<Stage>(400, 300);
        field = make<StageTextField>();
        for (const char* type : {"complete", "change", "focusIn", "focusOut"})
            field->addEventListener(type, [this](Event* e) { seen.push_back(e->type()); });
    }
    // Counts since SetUp; the log is not cleared between steps of a test.
    int count(const std::string& type) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), type));
    }

    Ref<Stage> stage;
    Ref<StageTextField> field;
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(StageTextFieldTest, CompleteOnceOnAStageWithANonEmptyViewPort) {
    field->setStage(stage.get());
    EXPECT_EQ(count("complete"), 0) << "no view port yet";
    // An empty rectangle is accepted, unlike one with a negative side, but it does not complete
    // the field.
    Rectangle empty(0, 0, 0, 0);
    field->setViewPort(&empty);
    EXPECT_EQ(count("complete"), 0);
    Rectangle r(10, 20, 100, 20);
    field->setViewPort(&r);
    EXPECT_EQ(count("complete"), 1);
    field->setStage(stage.get());
    EXPECT_EQ(count("complete"), 1) << "the same stage again";
    // Changing the caller's rectangle has no effect until it is passed in again, so x stays 10
    // here and becomes 50 after the next setViewPort, which also sends another "complete".
    r.x = 50;
    EXPECT_EQ(field->textField()->x(), 10) << "the caller's rectangle is not followed";
    field->setViewPort(&r);
    EXPECT_EQ(count("complete"), 2);
    EXPECT_EQ(field->textField()->x(), 50);
    EXPECT_EQ(field->textField()->width(), 100);
    // Leaving the stage takes the inner field off the display list but keeps the view port. That
    // is why going back on the stage completes a third time without a new setViewPort.
    field->setStage(nullptr);
    EXPECT_EQ(field->stage(), nullptr);
    EXPECT_EQ(stage->numChildren(), 0);
    field->setStage(stage.get());
    EXPECT_EQ(count("complete"), 3);
}

TEST_F(StageTextFieldTest, RefusesBadViewPortsAndBitmaps) {
    // The height of 21 is chosen so that the 100 x 20 bitmap below is one row too short and gets
    // refused.
    Rectangle r(1, 2, 100, 21);
    field->setViewPort(&r);
    Rectangle bad(5, 5, -1, 20);
    try {
        field->setViewPort(&bad);
        FAIL();
    } catch (const platform::RangeError& e) {
        EXPECT_STREQ(e.what(), StageTextField::INVALID_VIEW_PORT);
    }
    EXPECT_THROW(field->setViewPort(nullptr), platform::RangeError);
    // Both refused calls must leave the earlier view port in force, in the field and in its inner
    // text field.
    EXPECT_EQ(field->viewPort().x, 1);
    EXPECT_EQ(field->textField()->x(), 1);
    EXPECT_THROW(field->drawViewPortToBitmapData(nullptr), platform::Error);
    auto small = make<BitmapData>(100, 20, true, 0);
    EXPECT_THROW(field->drawViewPortToBitmapData(small.get()), platform::ArgumentError);
}

TEST_F(StageTextFieldTest, DrawsItsTextAtTheBitmapOrigin) {
    // The view port lies wholly outside the area of a 100 x 20 bitmap, so text drawn at its stage
    // position would leave no pixel there. Ink in the bitmap shows that the offset was taken out.
    Rectangle r(200, 100, 100, 20);
    field->setStage(stage.get());
    field->setViewPort(&r);
    field->setFontSize(16);
    field->setText("WWW");
    auto bitmap = make<BitmapData>(100, 20, true, 0);
    field->drawViewPortToBitmapData(bitmap.get());
    // The bitmap starts fully transparent, so each pixel with a non-zero alpha was drawn by the
    // text.
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) ink += (bitmap->getPixel32(x, y) >> 24) != 0;
    EXPECT_GT(ink, 20);
}

TEST_F(StageTextFieldTest, StylesApplyToTheWholeTextAndUnmappedValuesAreKept) {
    field->setText("abc");
    EXPECT_EQ(field->fontSize(), 11);
    EXPECT_FALSE(field->multiline());
    field->setFontWeight("bold");
    EXPECT_EQ(field->fontWeight(), "bold");
    // The format is read at the last character, index 2, to show that the style reaches the end of
    // text that was set before it.
    EXPECT_TRUE(field->textField()->getTextFormat(2)->bold.value_or(false));
    // An unknown posture is dropped and the old value stays.
    field->setFontPosture("oblique");
    EXPECT_EQ(field->fontPosture(), "normal");
    // "end" reads back as it was set, while the inner field gets "right" in its place.
    field->setTextAlign("end");
    EXPECT_EQ(field->textAlign(), "end");
    EXPECT_EQ(field->textField()->getTextFormat(0)->align.value_or(""), "right");
    field->setColor(0xFF0000);
    EXPECT_EQ(field->textField()->getTextFormat(1)->color.value_or(0), 0xFF0000u);
    field->setEditable(false);
    EXPECT_FALSE(field->editable());
    EXPECT_EQ(field->textField()->type(), "dynamic");
    // These settings are checked just for being stored and read back.
    field->setSoftKeyboardType("number");
    field->setLocale("zh");
    field->setAutoCorrect(true);
    EXPECT_EQ(field->softKeyboardType(), "number");
    EXPECT_EQ(field->locale(), "zh");
    EXPECT_TRUE(field->autoCorrect());
}

TEST_F(StageTextFieldTest, MultilineComesFromTheOptionsOnly) {
    EXPECT_TRUE(
        make<StageTextField>(platform::Value::fromJson({{"multiline", true}}))->multiline());
    // Options without the key, and null options, both give a single-line field.
    EXPECT_FALSE(make<StageTextField>(platform::Value::fromJson({{"other", true}}))->multiline());
    EXPECT_FALSE(make<StageTextField>(platform::Value(nullptr))->multiline());
}

TEST_F(StageTextFieldTest, PassesOnFocusTypingAndKeys) {
    std::vector<uint32_t> keys;
    field->addEventListener("keyDown", [&](KeyboardEvent* e) {
        keys.push_back(e->keyCode());
        // Key code 8 is Backspace. Preventing its default action has to stop the inner field from
        // deleting a character.
        if (e->keyCode() == 8) e->preventDefault();
    });
    field->assignFocus();
    EXPECT_EQ(stage->focus(), nullptr) << "on no stage: nothing";
    Rectangle r(0, 0, 100, 20);
    field->setStage(stage.get());
    field->setViewPort(&r);
    field->assignFocus();
    EXPECT_EQ(count("focusIn"), 1);
    // Two characters in one injection make a single "change"; the prevented Backspace adds none.
    stage->injectText("你好");
    stage->injectKey(KeyboardEvent::KEY_DOWN, 8, 8);
    // The text and event checks come after the loop has run its posted tasks.
    loop().runPosted();
    EXPECT_EQ(field->text(), "你好") << "the prevented Backspace is not applied";
    EXPECT_EQ(keys, (std::vector<uint32_t>{8}));
    EXPECT_EQ(count("change"), 1);
    // The first argument reads back as the active index and the second as the anchor.
    field->selectRange(0, 1);
    EXPECT_EQ(field->selectionActiveIndex(), 0);
    EXPECT_EQ(field->selectionAnchorIndex(), 1);
    // Disposing of the field while it has the focus must still send "focusOut" and take the inner
    // field off the stage.
    field->dispose();
    EXPECT_EQ(count("focusOut"), 1);
    EXPECT_EQ(stage->numChildren(), 0);
}
