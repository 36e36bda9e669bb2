#pragma once

#include <cstdint>
#include <string>

#include "toolkit/core/FocusableControl.h"
#include "toolkit/core/ITextEditor.h"
#include "toolkit/core/ITextRenderer.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/core/ToolkitControl.h"

namespace engine::events {
class Touch;
class TouchEvent;
}  // namespace engine::events

namespace toolkit::controls {

// A single line of text entry: a background skin by state (normal, focused, disabled), a text
// editor that takes the typing and a prompt renderer shown while the text is empty. A tap
// focuses the editor; the control relays "change", "enter", "focusIn" and "focusOut".
//
// It can take part in a focus manager: then the editor's focus moves the manager's focus to the
// control (and away), the manager's focus gives the editor focus (and takes it back), and the
// control's own "focusIn" and "focusOut" are the manager's, not relayed from the editor.
class TextInput : public core::FocusableControl {
public:
    static constexpr const char* INVALIDATION_FLAG_PROMPT_FACTORY = "promptFactory";

    TextInput();
    ~TextInput() override;
    PLATFORM_CLASS_NAME("toolkit.controls::TextInput")

    // Editable and focus enabled.
    bool isFocusEnabled() const override;
    // Only while the focus manager's focus is this control: selects the whole text and shows
    // the focus indicator.
    void showFocus() override;

    const std::string& text() const { return mText; }
    void setText(std::string value);
    const std::string& prompt() const { return mPrompt; }
    void setPrompt(std::string value);
    const std::string& typicalText() const { return mTypicalText; }
    void setTypicalText(std::string value);
    int32_t maxChars() const { return mMaxChars; }
    void setMaxChars(int32_t value);
    const std::string& restrict() const { return mRestrict; }
    void setRestrict(std::string value);
    bool displayAsPassword() const { return mDisplayAsPassword; }
    void setDisplayAsPassword(bool value);
    bool isEditable() const { return mIsEditable; }
    void setIsEditable(bool value);
    void setTextEditorFactory(TextEditorFactory value);
    void setPromptFactory(TextRendererFactory value);
    core::PropertyProxy* promptProperties();
    void setPromptProperties(const platform::Value& value);
    core::PropertyProxy* textEditorProperties();
    void setTextEditorProperties(const platform::Value& value);
    engine::display::DisplayObject* backgroundSkin() const { return mBackgroundSkin.get(); }
    void setBackgroundSkin(engine::display::DisplayObject* value);
    engine::display::DisplayObject* backgroundFocusedSkin() const {
        return mBackgroundFocusedSkin.get();
    }
    void setBackgroundFocusedSkin(engine::display::DisplayObject* value);
    engine::display::DisplayObject* backgroundDisabledSkin() const {
        return mBackgroundDisabledSkin.get();
    }
    void setBackgroundDisabledSkin(engine::display::DisplayObject* value);
    double padding() const { return mPaddingTop; }
    void setPadding(double value);
    double paddingTop() const { return mPaddingTop; }
    void setPaddingTop(double value);
    double paddingRight() const { return mPaddingRight; }
    void setPaddingRight(double value);
    double paddingBottom() const { return mPaddingBottom; }
    void setPaddingBottom(double value);
    double paddingLeft() const { return mPaddingLeft; }
    void setPaddingLeft(double value);

    void setVisible(bool value) override;
    void setFocus();
    // RangeError when startIndex < 0 or endIndex is past the text; endIndex -1: startIndex.
    void selectRange(int32_t startIndex, int32_t endIndex = -1);

    core::ITextEditor* textEditor() const { return mTextEditor.get(); }
    core::ITextRenderer* promptTextRenderer() const { return mPromptTextRenderer.get(); }
    engine::display::DisplayObject* currentBackground() const { return mCurrentBackground; }

protected:
    void draw() override;
    // With a focus manager: its focus gives the editor focus, and losing it clears the editor's.
    void focusInHandler(engine::events::Event* event) override;
    void focusOutHandler(engine::events::Event* event) override;

private:
    // A focus manager is set and its focus is this control.
    bool hasManagerFocus() const;
    bool autoSizeIfNeeded();
    void createTextEditor();
    void createPrompt();
    void doPendingActions();
    void refreshTextEditorProperties();
    void refreshPromptProperties();
    void refreshBackground();
    void layout();
    void setFocusOnTextEditorWithTouch(engine::events::Touch* touch);
    void replaceSkin(platform::Ref<engine::display::DisplayObject>& slot,
                     engine::display::DisplayObject* value);
    void onTouch(engine::events::TouchEvent* event);
    void onEditorEvent(engine::events::Event* event);
    void childPropertiesChanged();
    void restoreCursor();
    static void copyProperties(core::PropertyProxy* bag, platform::Object& target);

    core::InterfaceRef<core::ITextEditor> mTextEditor;
    core::InterfaceRef<core::ITextRenderer> mPromptTextRenderer;
    engine::display::DisplayObject* mCurrentBackground = nullptr;
    bool mTextEditorHasFocus = false;
    bool mIgnoreTextChanges = false;
    int32_t mTouchPointID = -1;
    std::string mText;
    std::string mPrompt;
    std::string mTypicalText;
    int32_t mMaxChars = 0;
    std::string mRestrict;
    bool mDisplayAsPassword = false;
    bool mIsEditable = true;
    TextEditorFactory mTextEditorFactory;
    TextRendererFactory mPromptFactory;
    platform::Ref<core::PropertyProxy> mPromptProperties;
    double mOriginalSkinWidth;
    double mOriginalSkinHeight;
    platform::Ref<engine::display::DisplayObject> mBackgroundSkin;
    platform::Ref<engine::display::DisplayObject> mBackgroundFocusedSkin;
    platform::Ref<engine::display::DisplayObject> mBackgroundDisabledSkin;
    double mPaddingTop = 0;
    double mPaddingRight = 0;
    double mPaddingBottom = 0;
    double mPaddingLeft = 0;
    bool mIsWaitingToSetFocus = false;
    int32_t mPendingSelectionStartIndex = -1;
    int32_t mPendingSelectionEndIndex = -1;
    platform::Ref<core::PropertyProxy> mTextEditorProperties;
    std::string mOldMouseCursor;  // empty: none saved
    platform::Function mChildPropertiesOnChange;
    platform::Function mEditorListener;
};

}  // namespace toolkit::controls
