/*
 * Drives a text editor control that pairs a field on the native stage with a snapshot picture of
 * its text, and checks which of the two is shown as the focus comes and goes. Each test puts an
 * editor on the root and advances frames so that it validates, then acts on it directly or injects
 * text and keys on the native stage as a user would. Injected input is followed by settle() before
 * its effect is read. The events the editor dispatches are gathered in one list, which the tests
 * count by type.
 */
#include "toolkit/controls/text/StageTextTextEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "toolkit/text/TextRendererFixture.h"

using platform::make;
using platform::Ref;
using toolkit::controls::text::StageTextTextEditor;

namespace {

class StageTextTextEditorTest : public toolkit_test::TextRendererFixture {
protected:
    // Runs no frame, so the caller gets an editor whose field may not be ready yet. Tests of early
    // focus and early selection rely on this.
    Ref<StageTextTextEditor> editor(const std::string& text) {
        auto e = make<StageTextTextEditor>();
        e->setText(text);
        e->setSize(100, 20);
        // The captured pointer refers to a string literal, so it stays valid after the loop has
        // ended.
        for (const char* type : {"change", "focusIn", "focusOut", "enter"})
            e->addEventListener(type, [this, type] { seen.push_back(type); });
        root()->addChild(e.get());
        return e;
    }
    int count(const std::string& type) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), type));
    }
    // Delivers what was injected on the native stage, then validates.
    void settle() {
        // Posted work goes first, so that the frame after it validates whatever that work has
        // changed.
        loop().runPosted();
        frame();
    }

    // Event types in the order they were dispatched. A test that repeats its steps must clear it,
    // or old events are counted again.
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(StageTextTextEditorTest, ShowsASnapshotWithoutFocusAndTheFieldWithIt) {
    auto e = editor("abc");
    frame();
    ASSERT_NE(e->stageText(), nullptr);
    ASSERT_NE(e->textSnapshot(), nullptr);
    EXPECT_TRUE(e->textSnapshot()->visible());
    EXPECT_EQ(e->stageText()->text(), "abc");
    EXPECT_EQ(e->stageText()->stage(), nativeStage.get());
    EXPECT_EQ(e->stageText()->viewPort().width, 100);

    e->setFocus();
    EXPECT_EQ(count("focusIn"), 1);
    EXPECT_TRUE(e->stageTextHasFocus());
    EXPECT_FALSE(e->textSnapshot()->visible());
    EXPECT_EQ(nativeStage->focus(), e->stageText()->textField());

    e->selectRange(2, 2);
    // The focus moves during the call, while the picture is looked for only after the next frame.
    e->clearFocus();
    EXPECT_EQ(count("focusOut"), 2) << "once at once, once from the field";
    EXPECT_EQ(e->stageText()->selectionActiveIndex(), 2) << "the caret stays where it was";
    frame();
    EXPECT_TRUE(e->textSnapshot()->visible());
}

TEST_F(StageTextTextEditorTest, EmptyTextShowsNoSnapshot) {
    auto e = editor("");
    frame();
    // With nothing to picture, the snapshot is absent rather than hidden, so callers must check
    // for null.
    EXPECT_EQ(e->textSnapshot(), nullptr);
}

TEST_F(StageTextTextEditorTest, TypingChangesTheTextOnceAndEnterConfirms) {
    auto e = editor("");
    e->setFocus();  // before the field is ready: waits
    EXPECT_EQ(count("focusIn"), 0);
    // The request made above is granted within these two frames, without a second call to
    // setFocus().
    frame();
    frame();
    EXPECT_EQ(count("focusIn"), 1);
    nativeStage->injectText("中文");
    settle();
    EXPECT_EQ(e->text(), "中文");
    EXPECT_EQ(count("change"), 1) << "the editor's own write into the field is not typing";
    nativeStage->injectKey(platform::events::KeyboardEvent::KEY_DOWN, 13, 13);
    settle();
    EXPECT_EQ(count("enter"), 1);
    EXPECT_EQ(e->text(), "中文");
    // One key takes off a whole character, not a byte: in UTF-8 the text goes from six bytes to
    // three.
    nativeStage->injectKey(platform::events::KeyboardEvent::KEY_DOWN, 8, 8);
    settle();
    EXPECT_EQ(e->text(), "中");
}

TEST_F(StageTextTextEditorTest, SettingsReachTheField) {
    auto e = editor("");
    // These are set before a frame has run, so the editor has to keep them and pass them on to the
    // field.
    e->setMaxChars(3);
    e->setRestrict("0-9");
    e->setDisplayAsPassword(true);
    frame();
    frame();
    EXPECT_EQ(e->stageText()->maxChars(), 3);
    EXPECT_TRUE(e->stageText()->displayAsPassword());
    e->setFocus();
    // The filter must act before the limit: without the letter "12345" is left, and its first
    // three are "123". Cutting to three first would give "1a2" and then "12".
    nativeStage->injectText("1a2345");
    settle();
    EXPECT_EQ(e->text(), "123");
    e->setIsEditable(false);
    frame();
    EXPECT_FALSE(e->stageText()->editable());
}

TEST_F(StageTextTextEditorTest, SelectionBeforeTheFieldIsReadyWaits) {
    auto e = editor("abcdef");
    e->selectRange(2, 4);
    frame();
    frame();
    // The first argument of selectRange() becomes the active end and the second the anchor, so the
    // caret sits at the start of the range.
    EXPECT_EQ(e->stageText()->selectionActiveIndex(), 2);
    EXPECT_EQ(e->stageText()->selectionAnchorIndex(), 4);
}

TEST_F(StageTextTextEditorTest, LeavingTheStageDropsTheFields) {
    auto e = editor("abc");
    frame();
    int natives = nativeStage->numChildren();
    root()->removeChild(e.get());
    EXPECT_EQ(e->stageText(), nullptr);
    EXPECT_EQ(e->textSnapshot(), nullptr);
    // Removal takes two children off the native stage. They are compared with a count taken
    // beforehand, so other native children do not matter.
    EXPECT_EQ(nativeStage->numChildren(), natives - 2);
    root()->addChild(e.get());
    frame();
    // The text outlives the dropped field because the editor holds it, and it is written into the
    // next one.
    EXPECT_EQ(e->stageText()->text(), "abc");
}

// The native field is no part of the display tree: hiding a container of the editor, or a
// window drawn over it, must take its text and caret off the screen and its keys away, and
// showing it again brings the picture back, without the focus.
TEST_F(StageTextTextEditorTest, AnEditorThatIsNotDrawnGivesUpTheFocusAndItsField) {
    auto panel = make<engine::display::Sprite>();
    root()->addChild(panel.get());
    auto e = editor("abc");
    // editor() has put it on the root. It has to move into the panel, or hiding the panel would
    // not touch it.
    panel->addChild(e.get());
    // A window over the editor: drawn after it, taking the touches at its place.
    auto window = make<engine::display::Quad>(300, 100);
    for (const std::string hide : {"visible", "alpha", "scale", "covered"}) {
        SCOPED_TRACE(hide);
        // Each pass must see its own focusOut, not one left from the pass before.
        seen.clear();
        e->setFocus();
        frame();
        frame();
        engineObject->render();
        ASSERT_TRUE(e->stageTextHasFocus());
        EXPECT_TRUE(e->stageText()->visible()) << "typing shows the field";

        if (hide == "visible") panel->setVisible(false);
        if (hide == "alpha") panel->setAlpha(0);
        if (hide == "scale") panel->setScaleY(0);
        // Added last, the window is drawn in front of the panel, and its 300 by 100 covers the
        // whole 100 by 20 editor.
        if (hide == "covered") root()->addChild(window.get());
        frame();
        EXPECT_FALSE(e->stageText()->visible());
        EXPECT_FALSE(e->stageTextHasFocus());
        EXPECT_EQ(nativeStage->focus(), nullptr);
        EXPECT_GE(count("focusOut"), 1);
        nativeStage->injectText("x");
        settle();
        EXPECT_EQ(e->text(), "abc") << "keys no longer reach it";

        // All the ways of hiding are undone, whichever was used, so each pass starts from the same
        // visible state.
        panel->setVisible(true);
        panel->setAlpha(1);
        panel->setScaleY(1);
        window->removeFromParent();
        frame();
        engineObject->render();
        EXPECT_TRUE(e->textSnapshot()->visible()) << "its picture, without the focus";
        EXPECT_FALSE(e->stageText()->visible());
    }
    // Drawn, the focused field stays as it is.
    e->setFocus();
    frame();
    frame();
    EXPECT_TRUE(e->stageTextHasFocus());
}

TEST_F(StageTextTextEditorTest, ATapPlacesTheCaret) {
    struct Case {
        double x;
        int32_t caret;
    };
    // A tap left of the text gives index 0, one far to the right gives 3, the end of "abc", and
    // one at 2.5 falls near the left edge of the first letter, so the caret goes before it.
    for (const Case& c : std::vector<Case>{{-5, 0}, {95, 3}, {2.5, 0}}) {
        // A new editor for each case, so that a caret left by the previous tap cannot pass for the
        // expected one.
        auto e = editor("abc");
        frame();
        frame();
        platform::geom::Point p(c.x, 8);
        e->setFocus(&p);
        frame();
        EXPECT_EQ(e->stageText()->selectionAnchorIndex(), c.caret) << c.x;
        e->clearFocus();
        root()->removeChild(e.get());
    }
}

TEST_F(StageTextTextEditorTest, ATapPastALineEndPutsTheCaretAtThatLinesEnd) {
    struct Case {
        double line;  // where the tap falls, in lines from the top
        int32_t caret;
    };
    // The line breaks sit at indices 2 and 5 and the text ends at 8, so these are the ends of the
    // three lines. A tap at 6.5 lines is below the text and counts for the last line.
    for (const Case& c : std::vector<Case>{{0.5, 2}, {1.5, 5}, {2.5, 8}, {6.5, 8}}) {
        auto e = editor("ab\ncd\nef");
        e->setMultiline(true);
        e->setSize(100, 120);
        frame();
        frame();
        // The height is read from the field, so the taps hit the intended lines whatever the font
        // measures.
        const double lineHeight = e->stageText()->textField()->getLineMetrics(0).height;
        platform::geom::Point p(95, c.line * lineHeight);
        e->setFocus(&p);
        frame();
        EXPECT_EQ(e->stageText()->selectionAnchorIndex(), c.caret) << c.line;
        e->clearFocus();
        root()->removeChild(e.get());
    }
}
