/*
 * Tests a text input together with its native text editor, from typing and selection to focus,
 * skins and removal from the stage. Input is injected at the native stage or queued as touches,
 * then passes through the editor into the control, whose events land in one shared list. The
 * editor is created during validation, so what is asked of the input earlier has to wait, and many
 * tests run two frames before they touch the editor. A small focus manager stands in where focus
 * has to travel both ways between a manager and the editor.
 */
#include "toolkit/controls/TextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/events/TouchPhase.h"
#include "engine/events/TouchProcessor.h"
#include "platform/Error.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/text/TextField.h"
#include "toolkit/controls/text/StageTextTextEditor.h"
#include "toolkit/core/IFocusDisplayObject.h"
#include "toolkit/core/IFocusManager.h"
#include "toolkit/text/TextRendererFixture.h"

using platform::make;
using platform::Ref;
using toolkit::controls::TextInput;
using toolkit::controls::text::StageTextTextEditor;

namespace {

class TextInputTest : public toolkit_test::TextRendererFixture {
protected:
    // Returns an input that is on the stage but not yet validated, so a test can still configure
    // it before the first frame. It covers 0 to 200 by 0 to 60 of the root, which the tap
    // positions further down rely on.
    Ref<TextInput> input() {
        auto in = make<TextInput>();
        in->setSize(200, 60);
        for (const char* type : {"change", "focusIn", "focusOut", "enter"})
            in->addEventListener(type, [this, type] { seen.push_back(type); });
        root()->addChild(in.get());
        return in;
    }
    int count(const std::string& type) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), type));
    }
    // Gives null as long as the input has no editor, or if the editor is of another type.
    StageTextTextEditor* editorOf(TextInput& in) {
        return dynamic_cast<StageTextTextEditor*>(in.textEditor());
    }
    // Posted work runs first, so that the frame after it validates what that work changed. In the
    // opposite order, those changes would still be waiting when the test looks.
    void settle() {
        loop().runPosted();
        frame();
    }

    std::vector<std::string> seen;
};

// The least a focus manager does: it keeps one focus, tells the old and the new focus with
// "focusOut" and "focusIn", and shows the new focus.
class FocusManagerDouble : public platform::Object, public toolkit::core::IFocusManager {
public:
    using IFocusDisplayObject = toolkit::core::IFocusDisplayObject;
    bool isEnabled() const override { return true; }
    void setIsEnabled(bool) override {}
    IFocusDisplayObject* focus() const override { return mFocus.get(); }
    // The input answers focus events by calling back into its manager, so this method can be
    // entered again while it is dispatching. Setting the focus it already has returns at once,
    // which ends that circle.
    void setFocus(toolkit::core::InterfaceRef<IFocusDisplayObject> value) override {
        if (value == mFocus) return;
        // Holds the old focus for the event below, since the field is about to be overwritten.
        auto old = mFocus;
        // The field changes before the events go out, so that listeners asking for the focus, and
        // nested calls, see the new state.
        mFocus = value;
        if (old) old->asEventDispatcher()->dispatchEventWith("focusOut");
        if (value) {
            value->asEventDispatcher()->dispatchEventWith("focusIn");
            // Comes after "focusIn", when the editor has already taken the focus, so that showing
            // the focus can select its text.
            value->showFocus();
        }
    }

private:
    toolkit::core::InterfaceRef<IFocusDisplayObject> mFocus;
};

}  // namespace

TEST_F(TextInputTest, TypingThroughTheNativeEditorChangesTheText) {
    auto in = input();
    in->setMaxChars(4);
    in->textEditorProperties()->setProperty("fontSize", 25);
    in->textEditorProperties()->setProperty("autoCorrect", false);
    in->textEditorProperties()->setProperty("color", 0xffffff);
    in->textEditorProperties()->setProperty("fontFamily", "");
    // A key the editor does not know must be skipped without an error and without stopping the
    // other keys.
    in->textEditorProperties()->setProperty("noSuchKey", 1);
    in->setFocus();  // before the editor exists: waits
    frame();
    frame();
    ASSERT_NE(editorOf(*in), nullptr);
    EXPECT_EQ(editorOf(*in)->fontSize(), 25) << "bag keys reach the editor";
    EXPECT_EQ(editorOf(*in)->color(), 0xffffffu);
    EXPECT_EQ(editorOf(*in)->stageText()->fontSize(), 25);
    EXPECT_EQ(count("focusIn"), 1);
    // Five characters against a limit of four: the last one is cut. The limit counts UTF-16 units,
    // one for each of these characters, and not their three UTF-8 bytes.
    nativeStage->injectText("搜索玩家名");
    settle();
    EXPECT_EQ(in->text(), "搜索玩家") << "four UTF-16 units";
    // A whole injected string counts as one change, not as one for each character.
    EXPECT_EQ(count("change"), 1);
    nativeStage->injectKey(platform::events::KeyboardEvent::KEY_DOWN, 8, 8);
    settle();
    EXPECT_EQ(in->text(), "搜索玩");
    nativeStage->injectKey(platform::events::KeyboardEvent::KEY_DOWN, 13, 13);
    settle();
    EXPECT_EQ(count("enter"), 1);
    editorOf(*in)->clearFocus();
    EXPECT_GE(count("focusOut"), 1);
}

TEST_F(TextInputTest, TextSetterDispatchesOnlyOnChange) {
    auto in = input();
    // The event goes out inside the setter, without a frame, and the second call with equal text
    // adds none.
    in->setText("abc");
    in->setText("abc");
    EXPECT_EQ(count("change"), 1);
    frame();
    EXPECT_EQ(in->textEditor()->text(), "abc");
    EXPECT_EQ(count("change"), 1) << "the control's write into the editor is not typing";
    in->setText("");
    EXPECT_EQ(count("change"), 2);
}

TEST_F(TextInputTest, SelectRangeChecksItsIndices) {
    auto in = input();
    in->setText("abc");
    try {
        // Indices are checked in the call itself, against the text's length of 3, even though no
        // editor exists yet.
        in->selectRange(-1);
        FAIL();
    } catch (const platform::RangeError& e) {
        EXPECT_STREQ(e.what(), "Expected start index >= 0. Received -1.");
    }
    try {
        in->selectRange(0, 5);
        FAIL();
    } catch (const platform::RangeError& e) {
        EXPECT_STREQ(e.what(), "Expected start index > 3. Received 5.");
    }
    // With one argument the selection is empty, so both of its ends sit at index 2.
    in->selectRange(2);  // before the first validation: waits
    frame();
    frame();
    EXPECT_EQ(editorOf(*in)->stageText()->selectionActiveIndex(), 2);
    EXPECT_EQ(editorOf(*in)->stageText()->selectionAnchorIndex(), 2);
}

TEST_F(TextInputTest, PromptShowsOnlyForEmptyText) {
    auto in = input();
    in->setPrompt("Name");
    frame();
    ASSERT_NE(in->promptTextRenderer(), nullptr);
    EXPECT_TRUE(in->promptTextRenderer()->asDisplayObject()->visible());
    in->setText("x");
    frame();
    // The renderer is hidden, not removed, so it is still there to be asked after the text has
    // been set.
    EXPECT_FALSE(in->promptTextRenderer()->asDisplayObject()->visible());
}

TEST_F(TextInputTest, SkinsFollowFocusAndState) {
    auto in = input();
    auto normal = make<engine::display::Quad>(10, 10);
    auto focused = make<engine::display::Quad>(10, 10);
    auto disabled = make<engine::display::Quad>(10, 10);
    in->setBackgroundSkin(normal.get());
    in->setBackgroundFocusedSkin(focused.get());
    in->setBackgroundDisabledSkin(disabled.get());
    frame();
    EXPECT_EQ(in->currentBackground(), normal.get());
    EXPECT_TRUE(normal->visible());
    // The skin is stretched from its own width of 10 to that of the input.
    EXPECT_EQ(normal->width(), 200);
    frame();
    in->setFocus();
    frame();
    EXPECT_EQ(in->currentBackground(), focused.get());
    // The skin that is replaced is hidden; otherwise it could still be seen together with the new
    // one.
    EXPECT_FALSE(normal->visible());
    // The input was given the focus just before, so this also shows that the disabled skin comes
    // before the focused one.
    in->setIsEnabled(false);
    frame();
    EXPECT_EQ(in->currentBackground(), disabled.get());
}

TEST_F(TextInputTest, HidingTheControlClearsTheEditorsFocus) {
    auto in = input();
    frame();
    frame();
    in->setFocus();
    EXPECT_EQ(count("focusIn"), 1);
    in->setVisible(false);
    // Checked without a frame in between: hiding clears the focus at once.
    EXPECT_FALSE(editorOf(*in)->stageTextHasFocus());
    in->setFocus();
    EXPECT_EQ(count("focusIn"), 1) << "an invisible control takes no focus";
}

TEST_F(TextInputTest, ATapEndingOverTheControlGivesFocus) {
    using engine::events::TouchPhase;
    struct Case {
        bool enabled, editable;
        double endX, endY;
        int focusIns;
    };
    // The touch begins inside the input in each case. The point 60, 30 is still inside the 200 x
    // 60 area, so a small move does not spoil the tap, while 300, 200 is outside and gives no
    // focus. The last two rows end inside too, but the input is read-only or disabled.
    for (const Case& c : std::vector<Case>{{true, true, 60, 30, 1},
                                           {true, true, 300, 200, 0},
                                           {true, false, 60, 30, 0},
                                           {false, true, 60, 30, 0}}) {
        seen.clear();
        auto in = input();
        in->setIsEnabled(c.enabled);
        in->setIsEditable(c.editable);
        frame();
        frame();
        auto* touches = engineObject->touchProcessor();
        touches->enqueue(1, TouchPhase::BEGAN, 50, 30);
        frame();
        touches->enqueue(1, TouchPhase::MOVED, c.endX, c.endY);
        touches->enqueue(1, TouchPhase::ENDED, c.endX, c.endY);
        frame();
        EXPECT_EQ(count("focusIn"), c.focusIns) << c.enabled << c.editable << c.endX;
        // A focus or an input left over from this pass would disturb the next one, whose input
        // lies in the same place. The "focusOut" this may cause is dropped by the clear at the top
        // of the loop.
        if (editorOf(*in)) editorOf(*in)->clearFocus();
        root()->removeChild(in.get());
    }
}

TEST_F(TextInputTest, AFocusManagerAndTheEditorFollowEachOther) {
    auto in = input();
    auto indicator = make<engine::display::Quad>(10, 10);
    in->setFocusIndicatorSkin(indicator.get());
    auto manager = make<FocusManagerDouble>();
    in->setFocusManager(manager);
    in->setText("hello");
    frame();
    frame();
    toolkit::core::IFocusDisplayObject* self = in.get();

    manager->setFocus(in);
    StageTextTextEditor* editor = editorOf(*in);
    EXPECT_TRUE(editor->stageTextHasFocus()) << "the manager's focus reaches the editor";
    frame();
    // "hello" has five characters, so the selection runs from the anchor at 5 back to the active
    // end at 0.
    EXPECT_EQ(editor->stageText()->selectionActiveIndex(), 0) << "shown focus selects all";
    EXPECT_EQ(editor->stageText()->selectionAnchorIndex(), 5);
    EXPECT_EQ(indicator->parent(), in.get());
    EXPECT_EQ(count("focusIn"), 1) << "the manager's event only, none relayed";

    // The opposite direction: the loss starts in the editor, and the manager has to learn of it.
    // The single "focusOut" counted below shows that the input does not add one of its own.
    editor->clearFocus();
    EXPECT_EQ(manager->focus(), nullptr) << "the editor's loss clears the manager's focus";
    frame();
    EXPECT_EQ(indicator->parent(), nullptr);
    EXPECT_EQ(count("focusOut"), 1);

    in->setFocus();
    EXPECT_EQ(manager->focus(), self) << "the editor's focus becomes the manager's";
    // Clearing the focus in the manager must take it from the editor too, or typing would still go
    // into the input.
    manager->setFocus(nullptr);
    EXPECT_FALSE(editor->stageTextHasFocus());

    // Without the manager's focus, showing focus changes nothing.
    in->selectRange(2);
    in->showFocus();
    frame();
    // Had showFocus() acted without the manager's focus, it would have selected the whole text and
    // moved the anchor to 5.
    EXPECT_EQ(editor->stageText()->selectionAnchorIndex(), 2);
    in->setFocusManager(nullptr);
}

// The shared focus forwarding must not take over the text input's own rules: through the focus
// interface a read-only input takes no focus, and focus is shown only when it is the manager's.
TEST_F(TextInputTest, ItsOwnFocusRulesHoldThroughTheFocusInterface) {
    auto in = input();
    auto indicator = make<engine::display::Quad>(10, 10);
    in->setFocusIndicatorSkin(indicator.get());
    frame();
    // The calls below go through the interface pointer, as a focus manager's would, so they reach
    // the input's own rules only if those override the shared ones.
    toolkit::core::IFocusDisplayObject* self = in.get();
    EXPECT_TRUE(self->isFocusEnabled());
    // Two conditions must both hold: the input is editable, and its own focus flag is set. The
    // test switches them off one at a time.
    in->setIsEditable(false);
    EXPECT_FALSE(self->isFocusEnabled());
    in->setIsEditable(true);
    self->setIsFocusEnabled(false);
    EXPECT_FALSE(self->isFocusEnabled());
    self->setIsFocusEnabled(true);

    // No manager is set here, so the input cannot be a manager's focus and the indicator is not
    // added.
    self->showFocus();
    frame();
    EXPECT_EQ(indicator->parent(), nullptr);
}

TEST_F(TextInputTest, AFocusedInputThatLeavesTheStageLeavesNothingBehindForTheFocus) {
    auto in = input();
    frame();
    frame();
    in->setFocus();
    settle();
    ASSERT_EQ(count("focusIn"), 1);
    ASSERT_NE(nativeStage->focus(), nullptr);
    root()->removeChild(in.get());
    // Checked before a frame runs: removal itself must release the native focus, or keys would
    // still go to a field that is no longer shown.
    EXPECT_EQ(nativeStage->focus(), nullptr) << "the native field left with the input";
    // Taken while the input is still alive. It does not keep the input alive itself, so once the
    // test drops its own reference, it tells whether something else still holds on to it.
    platform::WeakRef<TextInput> gone(in.get());
    in = nullptr;
    frame();
    EXPECT_FALSE(gone.alive());

    // The focus moves on; keys and text go elsewhere.
    auto other = make<platform::text::TextField>();
    other->setType(platform::text::TextField::TYPE_INPUT);
    nativeStage->addChild(other.get());
    nativeStage->setFocus(other.get());
    nativeStage->injectText("gh");
    settle();
    nativeStage->setFocus(nullptr);
    EXPECT_EQ(other->text(), "gh");
    nativeStage->removeChild(other.get());
}

TEST_F(TextInputTest, TypingGoesOnWhereTheCaretWasAfterTheFocusCameBack) {
    auto in = input();
    frame();
    frame();
    in->setFocus();
    settle();
    nativeStage->injectText("ab");
    settle();
    // Takes the focus away at the native stage, not through the input, so the editor has to notice
    // the loss and remember its caret at 2.
    nativeStage->setFocus(nullptr);  // the focus moves elsewhere
    settle();
    EXPECT_EQ(count("focusOut"), 1);
    in->setFocus();
    settle();
    nativeStage->injectText("gh");
    settle();
    EXPECT_EQ(in->text(), "abgh");

    // A selection shrinks to its end.
    in->selectRange(1, 3);
    settle();
    nativeStage->setFocus(nullptr);
    settle();
    in->setFocus();
    settle();
    nativeStage->injectText("x");
    settle();
    EXPECT_EQ(in->text(), "abgxh");
}

TEST_F(TextInputTest, AKeyRefusedByRestrictLeavesTheSelectedTextAlone) {
    auto in = input();
    in->setRestrict("0-9");
    in->setText("123");
    frame();
    frame();
    in->setFocus();
    settle();
    nativeStage->injectKey(KeyboardEvent::KEY_DOWN, 65, 'a', true);  // select all
    settle();
    // Drops the "change" that setText() recorded, so that the zero below speaks of the refused key
    // alone.
    seen.clear();
    // The filter has to act before the selection is replaced. Deleting the selected "123" first
    // and refusing "a" afterwards would leave the input empty.
    nativeStage->injectText("a");
    settle();
    EXPECT_EQ(in->text(), "123");
    EXPECT_EQ(count("change"), 0);
    // An allowed character replaces the whole selection. If the refused one had collapsed it, "4"
    // would have been added to "123" instead.
    nativeStage->injectText("4");
    settle();
    EXPECT_EQ(in->text(), "4") << "the selection was kept";
}
