#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/TextEvent.h"
#include "platform/text/TextField.h"
#include "support/LoopFixture.h"

using platform::make;
using platform::Ref;
using platform::display::Stage;
using platform::events::Event;
using platform::events::KeyboardEvent;
using platform::text::TextField;

namespace {

class TextFieldInputTest : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        stage = make<Stage>(400, 300);
        field = make<TextField>();
        field->setType(TextField::TYPE_INPUT);
        stage->addChild(field.get());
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
    type("字字");
    EXPECT_EQ(field->text(), "中文😀字");
    key(8);
    key(8);  // the pair goes at once
    EXPECT_EQ(field->text(), "中文");
    EXPECT_EQ(field->caretIndex(), 2);
}

TEST_F(TextFieldInputTest, RestrictFiltersTypedCharacters) {
    struct Case {
        std::string restrict, typed, kept;
    };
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

TEST_F(TextFieldInputTest, DynamicFieldsAndSingleLinesRefuseEdits) {
    stage->setFocus(field.get());
    type("a\nb");
    key(13);
    EXPECT_EQ(field->text(), "ab") << "a single line takes no line break";
    field->setType(TextField::TYPE_DYNAMIC);
    type("c");
    key(8);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_THROW(field->setType("other"), platform::ArgumentError);
}

TEST_F(TextFieldInputTest, PreventedKeysAndTextAreNotApplied) {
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
    EXPECT_NE(field->textWidth(), plain);
    EXPECT_EQ(field->getLineText(0), "secret");
}

TEST_F(TextFieldInputTest, SelectionIsClampedAndOrdered) {
    field->setText("hello");
    field->setSelection(4, 1);
    EXPECT_EQ(field->selectionBeginIndex(), 1);
    EXPECT_EQ(field->selectionEndIndex(), 4);
    field->setSelection(-3, 99);
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 5);
    field->setText("hi");
    EXPECT_EQ(field->selectionEndIndex(), 2);
    field->setSelection(1, 1);
    field->replaceSelectedText("ey h");
    EXPECT_EQ(field->text(), "hey hi");
    EXPECT_EQ(field->caretIndex(), 5);
}

TEST_F(TextFieldInputTest, FindsCharactersAtPoints) {
    field->setText("a😀b");
    double x, y, w, h;
    ASSERT_TRUE(field->getCharBoundaries(3, x, y, w, h));  // "b", after the pair
    EXPECT_GT(w, 0);
    EXPECT_EQ(field->getCharIndexAtPoint(x + w / 2, y + h / 2), 3);
    ASSERT_TRUE(field->getCharBoundaries(0, x, y, w, h));
    EXPECT_EQ(field->getCharIndexAtPoint(x + 1, y + 1), 0);
    EXPECT_EQ(field->getCharIndexAtPoint(90, 90), -1);
    EXPECT_FALSE(field->getCharBoundaries(9, x, y, w, h));
}
