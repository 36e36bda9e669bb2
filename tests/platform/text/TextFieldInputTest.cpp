/*
 * Runs an input text field on a stage with injected text and keys. The stage passes input to the
 * object in focus, where a listener may prevent it; otherwise the field filters it, applies it at
 * the caret or over the selection and sends "change". Indexes and lengths count UTF-16 code units.
 * The later tests draw the field into a pixel buffer and count exact colours to find the highlight
 * and the caret.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/TextEvent.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "support/LoopFixture.h"
#include "support/PixelBuffer.h"

using platform::make;
using platform::Ref;
using platform::display::Stage;
using platform::events::Event;
using platform::events::KeyboardEvent;
using platform::text::TextField;
using testing_support::PixelBuffer;

namespace {

// The field starts on the stage without focus, so each test decides when input begins to reach it.
// The helpers run the posted work after each injection, so the outcome can be read straight
// afterwards.
class TextFieldInputTest : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        stage = make<Stage>(400, 300);
        field = make<TextField>();
        field->setType(TextField::TYPE_INPUT);
        stage->addChild(field.get());
        // Key events land in the same list as focus and change events, so a test that compares the
        // whole list does it before any key is sent or clears the list first.
        for (const char* type : {"change", "focusIn", "focusOut", "keyDown"})
            field->addEventListener(type, [this](Event* e) { seen.push_back(e->type()); });
    }
    void type(const std::string& text) {
        stage->injectText(text);
        loop().runPosted();
    }
    void key(uint32_t code, bool ctrl = false) {
        stage->injectKey(KeyboardEvent::KEY_DOWN, code, 0, ctrl);
        loop().runPosted();
    }
    // Counts edits made through input. setText() sends no "change", as the 0 in the refused-key
    // test shows, where the text was set from code.
    int changes() const { return static_cast<int>(std::count(seen.begin(), seen.end(), "change")); }

    Ref<Stage> stage;
    Ref<TextField> field;
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(TextFieldInputTest, TakesTypedTextAndKeysOnlyWithFocus) {
    type("ab");
    EXPECT_EQ(field->text(), "") << "without focus the stage gets the text";
    stage->setFocus(field.get());
    EXPECT_EQ(seen, (std::vector<std::string>{"focusIn"}));
    type("ab");
    type("c");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->caretIndex(), 3);
    key(37);  // left
    type("X");
    EXPECT_EQ(field->text(), "abXc");
    key(8);  // backspace
    EXPECT_EQ(field->text(), "abc");
    key(36);  // home
    key(46);  // delete
    EXPECT_EQ(field->text(), "bc");
    key(65, true);  // select all
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 2);
    type("z");
    EXPECT_EQ(field->text(), "z");
    // Six edits: "ab", "c", "X", backspace, delete and "z". Text that arrives in one piece is one
    // change, and moving the caret or selecting is none.
    EXPECT_EQ(changes(), 6);
    key(8);
    key(8);  // nothing left to delete: no change
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes(), 7);
    stage->setFocus(nullptr);
    EXPECT_EQ(seen.back(), "focusOut");
    type("q");
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldInputTest, ChineseAndAstralTextCountInUtf16Units) {
    stage->setFocus(field.get());
    field->setMaxChars(5);
    type("中文");
    type("😀");  // two code units
    EXPECT_EQ(field->text(), "中文😀");
    EXPECT_EQ(field->length(), 4);
    type("😀");  // would need 2, 1 left: refused whole
    // Four of the five units are taken, so the first character fits and the second is dropped. The
    // pair before it needed two units and was refused rather than split.
    type("字字");
    EXPECT_EQ(field->text(), "中文😀字");
    // The caret goes from 5 to 4 with the single character, then to 2 with the pair. Removing one
    // unit at a time would leave half a pair, which is no valid character.
    key(8);
    key(8);  // the pair goes at once
    EXPECT_EQ(field->text(), "中文");
    EXPECT_EQ(field->caretIndex(), 2);
}

TEST_F(TextFieldInputTest, RestrictFiltersTypedCharacters) {
    struct Case {
        std::string restrict, typed, kept;
    };
    // A leading ^ turns the list into refused characters, and a ^ further on takes characters out
    // again: "a-z^q" keeps a to z without q. The escaped hyphen, "\-" once C++ has read it, stands
    // for itself and not for a range.
    for (const Case& c : std::vector<Case>{{"0-9", "a1b2", "12"},
                                           {"^0-9", "a1b2", "ab"},
                                           {"a-z^q", "aqz", "az"},
                                           {"\\-", "a-", "-"},
                                           {"", "a1-", "a1-"}}) {
        field->setText("");
        field->setRestrict(c.restrict);
        stage->setFocus(field.get());
        type(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.restrict;
    }
}

TEST_F(TextFieldInputTest, ARefusedKeyOnASelectionChangesNothing) {
    field->setRestrict("0-9");
    field->setMaxChars(3);
    field->setText("123");
    stage->setFocus(field.get());
    key(65, true);  // select all
    // The filter has to run before the selection is removed. The other way round, a refused "a"
    // would still wipe out "123".
    for (const char* refused : {"a", "ab"}) {
        type(refused);
        EXPECT_EQ(field->text(), "123") << refused;
        EXPECT_EQ(field->selectionBeginIndex(), 0);
        EXPECT_EQ(field->selectionEndIndex(), 3);
    }
    EXPECT_EQ(changes(), 0);
    // The field is full at three characters, yet "7" goes in: the room is reckoned as if the
    // selected text were already gone.
    type("a7");  // what may be typed replaces the selection
    EXPECT_EQ(field->text(), "7");
    EXPECT_EQ(changes(), 1);
}

TEST_F(TextFieldInputTest, TheFocusIsDroppedWhenItLeavesTheStage) {
    auto box = make<platform::display::Sprite>();
    stage->addChild(box.get());
    // Adding the field to the box takes it from the stage's own children, so it later leaves the
    // stage along with its container and not by a removal of its own.
    box->addChild(field.get());
    auto other = make<platform::display::Sprite>();
    stage->addChild(other.get());
    stage->setFocus(field.get());
    stage->removeChild(other.get());
    EXPECT_EQ(stage->focus(), field.get()) << "another object left";
    // Drops the focusIn recorded above, so the list compared below holds just what the removal
    // sends.
    seen.clear();
    stage->removeChild(box.get());
    EXPECT_EQ(stage->focus(), nullptr) << "its container left";
    EXPECT_EQ(seen, std::vector<std::string>{"focusOut"});
    type("a");
    EXPECT_EQ(field->text(), "");

    stage->addChild(field.get());
    stage->setFocus(field.get());
    // The box is already off the stage, so this takes the field away without a removeChild() call
    // on the stage. The focus has to follow this path too, or it would stay on an object that is
    // no longer shown.
    box->addChild(field.get());  // moved off the stage by being added elsewhere
    EXPECT_EQ(stage->focus(), nullptr);
}

TEST_F(TextFieldInputTest, DynamicFieldsAndSingleLinesRefuseEdits) {
    stage->setFocus(field.get());
    // The break is taken out of the typed text and the rest is kept, so "a\nb" becomes "ab". The
    // key with code 13 adds no break either.
    type("a\nb");
    key(13);
    EXPECT_EQ(field->text(), "ab") << "a single line takes no line break";
    // Changing the type keeps the text and only stops further edits.
    field->setType(TextField::TYPE_DYNAMIC);
    type("c");
    key(8);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_THROW(field->setType("other"), platform::ArgumentError);
}

TEST_F(TextFieldInputTest, PreventedKeysAndTextAreNotApplied) {
    // Both events are sent before the field acts on them, so preventDefault() stops the edit. Each
    // listener refuses one case, code 8 or the text "x", which lets "ab" in and then leaves it
    // whole.
    field->addEventListener("keyDown", [](KeyboardEvent* e) {
        if (e->keyCode() == 8) e->preventDefault();
    });
    field->addEventListener("textInput", [](platform::events::TextEvent* e) {
        if (e->text() == "x") e->preventDefault();
    });
    stage->setFocus(field.get());
    type("ab");
    type("x");
    key(8);
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(TextFieldInputTest, PasswordShowsStarsButKeepsTheText) {
    field->setText("secret");
    double plain = field->textWidth();
    field->setDisplayAsPassword(true);
    EXPECT_EQ(field->text(), "secret");
    // The layout measures the stars, while text() and getLineText() go on reading the kept text.
    // Widths therefore can't be worked out from the characters these two return.
    EXPECT_NE(field->textWidth(), plain);
    EXPECT_EQ(field->getLineText(0), "secret");
}

TEST_F(TextFieldInputTest, SelectionIsClampedAndOrdered) {
    field->setText("hello");
    // The ends may come in either order: 4 and 1 read as 1 to 4. Values outside the text are
    // brought to its ends, so -3 and 99 become 0 and 5.
    field->setSelection(4, 1);
    EXPECT_EQ(field->selectionBeginIndex(), 1);
    EXPECT_EQ(field->selectionEndIndex(), 4);
    field->setSelection(-3, 99);
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 5);
    // A shorter text pulls the old selection in with it: the end at 5 moves to 2, the length of
    // "hi".
    field->setText("hi");
    EXPECT_EQ(field->selectionEndIndex(), 2);
    // With both ends at 1 nothing is selected, so the replacement is an insertion: "h" + "ey h" +
    // "i". The caret moves past the four new units, from 1 to 5.
    field->setSelection(1, 1);
    field->replaceSelectedText("ey h");
    EXPECT_EQ(field->text(), "hey hi");
    EXPECT_EQ(field->caretIndex(), 5);
}

TEST_F(TextFieldInputTest, FindsCharactersAtPoints) {
    field->setText("a😀b");
    double x, y, w, h;
    // The pair takes indexes 1 and 2, so "b" has index 3 although it is the third character.
    ASSERT_TRUE(field->getCharBoundaries(3, x, y, w, h));  // "b", after the pair
    EXPECT_GT(w, 0);
    EXPECT_EQ(field->getCharIndexAtPoint(x + w / 2, y + h / 2), 3);
    ASSERT_TRUE(field->getCharBoundaries(0, x, y, w, h));
    EXPECT_EQ(field->getCharIndexAtPoint(x + 1, y + 1), 0);
    // A miss is answered, not thrown: a point over no character gives -1 and an index past the end
    // gives false. The line methods tested further down throw a RangeError instead.
    EXPECT_EQ(field->getCharIndexAtPoint(90, 90), -1);
    EXPECT_FALSE(field->getCharBoundaries(9, x, y, w, h));
}

namespace {

// A red 20-pixel field of 200 x 60 drawn into a buffer of its size.
PixelBuffer drawn(TextField& field) {
    PixelBuffer buf(200, 60);
    field.rasterize(buf.target, {});
    return buf;
}

// Pure red text lets ink, caret and highlight be told apart by exact colour. Blended edge pixels
// match none of them and are not counted. The format is set before the text because new text takes
// the default format.
void styleForPixels(TextField& field, const std::string& text) {
    platform::text::TextFormat format("Verdana", 20, 0xFF0000);
    field.setDefaultTextFormat(&format);
    field.setWidth(200);
    field.setHeight(60);
    field.setText(text);
}

// Opaque pixels of the colour in column x between y0 and y1.
int solidInColumn(const PixelBuffer& buf, int x, int y0, int y1, uint32_t colour) {
    int n = 0;
    // The comparison adds 1 or 0. Row y1 is left out, so a full column counts y1 - y0.
    for (int y = y0; y < y1; ++y) n += buf.at(x, y) == (0xFF000000u | colour);
    return n;
}

int pixelsOf(const PixelBuffer& buf, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < buf.target.height; ++y)
        for (int x = 0; x < buf.target.width; ++x) n += buf.at(x, y) == (0xFF000000u | colour);
    return n;
}

}  // namespace

TEST_F(TextFieldInputTest, FocusShowsTheSelectionBehindTheText) {
    styleForPixels(*field, "abcdef");
    field->setSelection(1, 4);
    EXPECT_EQ(pixelsOf(drawn(*field), TextField::SELECTION_COLOR), 0) << "no focus, no highlight";

    stage->setFocus(field.get());
    PixelBuffer buf = drawn(*field);
    double x1, y1, w1, h1, x3, y3, w3, h3;
    ASSERT_TRUE(field->getCharBoundaries(1, x1, y1, w1, h1));
    ASSERT_TRUE(field->getCharBoundaries(3, x3, y3, w3, h3));
    // The selection 1 to 4 holds characters 1, 2 and 3, so its right edge is that of character 3.
    // Rounding inwards keeps the whole pixels inside the box; the check below allows one pixel
    // more on each side for edges that fall between pixels.
    const int left = static_cast<int>(std::ceil(x1)), right = static_cast<int>(x3 + w3);
    const int top = static_cast<int>(std::ceil(y1)), bottom = static_cast<int>(y1 + h1);
    int highlighted = 0, inkOnTop = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t p = buf.at(x, y);
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            if (p == (0xFF000000u | TextField::SELECTION_COLOR)) {
                EXPECT_TRUE(x >= left - 1 && x <= right && y >= top - 1 && y <= bottom)
                    << "highlight outside the selected characters at " << x << ", " << y;
                ++highlighted;
            }
            // The text stays readable: its ink is drawn over the highlight.
            if (inside && p == 0xFFFF0000u) ++inkOnTop;
        }
    // Half the area is enough, since the glyphs and their blended edges cover part of the
    // highlight.
    EXPECT_GT(highlighted, (right - left) * (bottom - top) / 2);
    EXPECT_GT(inkOnTop, 10);

    field->setSelection(0, 6);
    EXPECT_GT(pixelsOf(drawn(*field), TextField::SELECTION_COLOR), highlighted);
    stage->setFocus(nullptr);
    EXPECT_EQ(pixelsOf(drawn(*field), TextField::SELECTION_COLOR), 0);
}

TEST_F(TextFieldInputTest, AFocusedInputFieldDrawsItsCaret) {
    styleForPixels(*field, "ab\ncd");
    field->setMultiline(true);
    double x, y, w, h;
    struct Case {
        int32_t caret;
        int32_t charBefore;  // the caret stands at this character's right edge
        int32_t charAfter;   // or at this one's left edge
    };
    // In "ab\ncd" the break has index 2, so caret 2 stands after "b" on the first line and caret 3
    // before "c" on the second. Caret 5 is the end of the text. A -1 marks the side that isn't
    // used.
    for (const Case& c : std::vector<Case>{{0, -1, 0}, {2, 1, -1}, {3, -1, 3}, {5, 4, -1}}) {
        field->setSelection(c.caret, c.caret);
        if (c.charAfter >= 0) {
            ASSERT_TRUE(field->getCharBoundaries(c.charAfter, x, y, w, h));
        } else {
            ASSERT_TRUE(field->getCharBoundaries(c.charBefore, x, y, w, h));
            x += w;
        }
        const int column = static_cast<int>(std::lround(x));
        const int y0 = static_cast<int>(y), y1 = static_cast<int>(y + h);
        stage->setFocus(nullptr);
        // The column is counted without focus first, because a stem of the letter may already be
        // red there. The gain shows that a caret was drawn, and the second count that it is almost
        // as tall as the character.
        const int before = solidInColumn(drawn(*field), column, y0, y1, 0xFF0000);
        stage->setFocus(field.get());
        const int after = solidInColumn(drawn(*field), column, y0, y1, 0xFF0000);
        EXPECT_GE(after - before, (y1 - y0) / 2) << "caret " << c.caret;
        EXPECT_GE(after, (y1 - y0) - 2) << "caret " << c.caret;
    }

    // A shown-only field and a selection draw no caret.
    field->setSelection(5, 5);
    ASSERT_TRUE(field->getCharBoundaries(4, x, y, w, h));
    const int column = static_cast<int>(std::lround(x + w));
    // The last case left the field in focus with the caret at 5, so the type is the one thing
    // changed here.
    field->setType(TextField::TYPE_DYNAMIC);
    EXPECT_EQ(solidInColumn(drawn(*field), column, static_cast<int>(y), static_cast<int>(y + h),
                            0xFF0000),
              0);
}

TEST_F(TextFieldInputTest, LinesKnowTheirOffsetsLengthsAndHeights) {
    field->setMultiline(true);
    field->setText("ab\ncd\r\n😀e");
    ASSERT_EQ(field->numLines(), 3);
    struct Case {
        int32_t line, offset, length;
    };
    // A line's length includes its break: "ab\n" is 3, "cd\r\n" is 4, and the last line is 3
    // because the pair counts twice. Each offset is thus the sum of the lengths before it: 0, 3,
    // 7.
    for (const Case& c : std::vector<Case>{{0, 0, 3}, {1, 3, 4}, {2, 7, 3}}) {
        EXPECT_EQ(field->getLineOffset(c.line), c.offset) << c.line;
        EXPECT_EQ(field->getLineLength(c.line), c.length) << c.line;
        EXPECT_GT(field->getLineMetrics(c.line).height, 0);
    }
    // The text begins 2 pixels inside the field's left edge.
    EXPECT_EQ(field->getLineMetrics(0).x, 2);
    // Three lines have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(field->getLineOffset(3), platform::RangeError);
    EXPECT_THROW(field->getLineLength(-1), platform::RangeError);
    EXPECT_THROW(field->getLineMetrics(3), platform::RangeError);
}
