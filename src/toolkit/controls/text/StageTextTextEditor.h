#pragma once

#include <cstdint>
#include <string>

#include "platform/text/TextField.h"
#include "toolkit/core/ITextEditor.h"
#include "toolkit/core/ToolkitControl.h"
#include "toolkit/text/StageTextField.h"

namespace engine::display {
class Image;
}
namespace engine::textures {
class Texture;
}

namespace toolkit::controls::text {

// The text editor of text inputs: typing happens in a native entry field placed over the GPU
// picture at the editor's place, shown only while it has the keyboard focus; without focus the
// editor shows a picture of the field (the snapshot) inside the display tree. While the editor
// is not drawn (it or a container hidden) or is covered (a window over its place), the field is
// off the screen and the focus given up.
// An invisible native text field beside it measures the text. Dispatches "change", "focusIn",
// "focusOut" and "enter" (Enter in a single-line editor).
class StageTextTextEditor : public core::ToolkitControl, public virtual core::ITextEditor {
public:
    static constexpr const char* INVALIDATION_FLAG_POSITION = "position";

    StageTextTextEditor();
    ~StageTextTextEditor() override;
    PLATFORM_CLASS_NAME("toolkit.controls.text::StageTextTextEditor")

    const platform::PropertyTable* properties() const override;
    static const platform::PropertyTable& propertyTable();

    const std::string& text() const override { return mText; }
    void setText(std::string value) override;
    bool displayAsPassword() const override { return mDisplayAsPassword; }
    void setDisplayAsPassword(bool value) override;
    int32_t maxChars() const override { return mMaxChars; }
    void setMaxChars(int32_t value) override;
    const std::string& restrict() const override { return mRestrict; }
    void setRestrict(std::string value) override;
    bool isEditable() const override { return mIsEditable; }
    void setIsEditable(bool value) override;
    bool setTouchFocusOnEndedPhase() const override { return true; }
    uint32_t color() const { return mColor; }
    void setColor(uint32_t value);
    const std::string& fontFamily() const { return mFontFamily; }
    void setFontFamily(std::string value);
    int32_t fontSize() const { return mFontSize; }
    void setFontSize(int32_t value);
    const std::string& fontWeight() const { return mFontWeight; }
    void setFontWeight(std::string value);
    const std::string& textAlign() const { return mTextAlign; }
    void setTextAlign(std::string value);
    bool multiline() const { return mMultiline; }
    void setMultiline(bool value);
    const std::string& fontPosture() const { return mFontPosture; }
    void setFontPosture(std::string value);
    const std::string& autoCapitalize() const { return mAutoCapitalize; }
    void setAutoCapitalize(std::string value);
    bool autoCorrect() const { return mAutoCorrect; }
    void setAutoCorrect(bool value);
    const std::string& locale() const { return mLocale; }
    void setLocale(std::string value);
    const std::string& returnKeyLabel() const { return mReturnKeyLabel; }
    void setReturnKeyLabel(std::string value);
    const std::string& softKeyboardType() const { return mSoftKeyboardType; }
    void setSoftKeyboardType(std::string value);

    void setX(double value) override;
    void setY(double value) override;

    void setFocus(const platform::geom::Point* position = nullptr) override;
    void clearFocus() override;
    void selectRange(int32_t startIndex, int32_t endIndex) override;
    platform::geom::Point measureText(platform::geom::Point* result = nullptr) override;

    void render(engine::core::RenderSupport& support, double parentAlpha) override;
    void dispose() override;

    // For tests.
    toolkit::text::StageTextField* stageText() const { return mStageText.get(); }
    engine::display::Image* textSnapshot() const { return mTextSnapshot.get(); }
    bool stageTextHasFocus() const { return mStageTextHasFocus; }

protected:
    void draw() override;

private:
    // Where a tap that hit no character puts the caret: the end of the tapped line.
    int32_t caretAtLineEnd(double y) const;
    void commit();
    platform::geom::Point measure();
    bool autoSizeIfNeeded();
    void layout(bool sizeInvalid);
    void refreshStageTextProperties();
    void doPendingActions();
    void refreshSnapshot();
    void refreshViewPort();
    platform::geom::Point stagePosition() const;
    void disposeContent();
    void disposeStageText();
    void createStageText();
    void onStageText(platform::events::Event* event);
    // Whether the editor is drawn: on the stage, with every object up to it visible.
    bool drawn() const;
    // Whether something drawn over the editor takes its place: its centre hit-tests on the
    // stage to an object outside its text input that is drawn after it.
    bool covered();
    // Each frame on the stage: takes the native field off the screen and gives up the focus
    // while the editor is not drawn; its next rendering shows the field again.
    void hideWhenNotDrawn();

    platform::Ref<toolkit::text::StageTextField> mStageText;
    platform::Ref<engine::display::Image> mTextSnapshot;
    bool mNeedsNewTexture = false;
    bool mIgnoreStageTextChanges = false;
    std::string mText;
    platform::Ref<platform::text::TextField> mMeasureTextField;
    bool mStageTextHasFocus = false;
    bool mIsWaitingToSetFocus = false;
    int32_t mPendingSelectionStartIndex = -1;
    int32_t mPendingSelectionEndIndex = -1;
    bool mStageTextIsComplete = false;
    double mOldGlobalX;
    double mOldGlobalY;
    std::string mAutoCapitalize = "none";
    bool mAutoCorrect = false;
    std::string mFontPosture = "normal";
    std::string mLocale = "en";
    std::string mReturnKeyLabel = "default";
    std::string mSoftKeyboardType = "default";
    uint32_t mColor = 0x000000;
    bool mDisplayAsPassword = false;
    bool mIsEditable = true;
    std::string mFontFamily;
    int32_t mFontSize = 12;
    std::string mFontWeight = "normal";
    int32_t mMaxChars = 0;
    bool mMultiline = false;
    std::string mRestrict;
    std::string mTextAlign = "start";
    platform::Function mStageTextListener;
    platform::Function mFrameListener;
};

}  // namespace toolkit::controls::text
