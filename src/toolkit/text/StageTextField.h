#pragma once

#include <cstdint>
#include <string>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace platform::display {
class BitmapData;
class Stage;
}  // namespace platform::display

namespace toolkit::text {

// A single editable native text field placed on the native stage at a rectangle of stage pixels
// (the view port), above the GPU picture, offering what the text editor needs of a platform
// text-entry widget: text, one style for the whole text, selection, focus, key events and a
// picture of itself. It owns a classic input text field and passes that field's "change",
// "focusIn", "focusOut", "keyDown" and "keyUp" on as its own; a listener that prevents the
// default of a passed-on key keeps the key from the field. Keyboard type, return-key label,
// auto-capitalisation, auto-correction and locale are kept and read back but change nothing.
class StageTextField : public platform::events::EventDispatcher {
public:
    static constexpr const char* INVALID_VIEW_PORT = "The Rectangle value is not valid.";
    static constexpr const char* NULL_BITMAP = "The bitmap is null.";
    static constexpr const char* BITMAP_SIZE =
        "The bitmap's width or height is different from view port's width or height.";

    // Only the options' own "multiline" is read (an object's property or a JSON key); a true
    // value makes a multi-line, word-wrapping field for good.
    explicit StageTextField(const platform::Value& initOptions = {});
    ~StageTextField() override;
    PLATFORM_CLASS_NAME("toolkit.text::StageTextField")

    const std::string& autoCapitalize() const { return mAutoCapitalize; }
    void setAutoCapitalize(std::string v) { mAutoCapitalize = std::move(v); }
    bool autoCorrect() const { return mAutoCorrect; }
    void setAutoCorrect(bool v) { mAutoCorrect = v; }
    uint32_t color() const;
    void setColor(uint32_t v);
    bool displayAsPassword() const;
    void setDisplayAsPassword(bool v);
    bool editable() const;
    void setEditable(bool v);
    std::string fontFamily() const;
    void setFontFamily(const std::string& v);
    // "italic" or "normal".
    std::string fontPosture() const;
    void setFontPosture(const std::string& v);
    // 0 while the format has no size.
    int32_t fontSize() const;
    void setFontSize(int32_t v);
    // "bold" or "normal".
    std::string fontWeight() const;
    void setFontWeight(const std::string& v);
    const std::string& locale() const { return mLocale; }
    void setLocale(std::string v) { mLocale = std::move(v); }
    int32_t maxChars() const;
    void setMaxChars(int32_t v);
    bool multiline() const;
    const std::string& restrict() const;
    void setRestrict(std::string v);
    const std::string& returnKeyLabel() const { return mReturnKeyLabel; }
    void setReturnKeyLabel(std::string v) { mReturnKeyLabel = std::move(v); }
    int32_t selectionActiveIndex() const;
    int32_t selectionAnchorIndex() const;
    const std::string& softKeyboardType() const { return mSoftKeyboardType; }
    void setSoftKeyboardType(std::string v) { mSoftKeyboardType = std::move(v); }
    // The stage the field is on (nullptr: none); a new one puts the field on top of it.
    platform::display::Stage* stage() const;
    void setStage(platform::display::Stage* value);
    const std::string& text() const;
    void setText(const std::string& v);
    // "start", "end", "left", "right", "center" or "justify"; start and end align left and right.
    const std::string& textAlign() const { return mTextAlign; }
    void setTextAlign(const std::string& v);
    // The rectangle last assigned (a copy: changing the caller's rectangle moves nothing until
    // it is assigned again). Nullptr or a negative size throws RangeError INVALID_VIEW_PORT.
    const platform::geom::Rectangle& viewPort() const { return mViewPort; }
    void setViewPort(const platform::geom::Rectangle* value);
    bool visible() const;
    void setVisible(bool v);

    // Gives the field the keyboard focus of its stage; nothing while it is on none.
    void assignFocus();
    void selectRange(int32_t anchorIndex, int32_t activeIndex);
    // Draws the field at the bitmap's origin; the bitmap must be as large as the view port.
    void drawViewPortToBitmapData(platform::display::BitmapData* bitmap);
    // Takes the field off its stage and drops it; the object is not used afterwards.
    void dispose();

    // The classic field underneath (for tests and the owner's measuring).
    platform::text::TextField* textField() const { return mTextField.get(); }

private:
    void applyFormat();
    void relay(platform::events::Event* event);
    void dispatchCompleteIfPossible();

    platform::Ref<platform::text::TextField> mTextField;
    platform::Function mRelay;
    platform::text::TextFormat mTextFormat;
    std::string mAutoCapitalize = "none";
    bool mAutoCorrect = false;
    std::string mLocale = "en";
    std::string mReturnKeyLabel = "default";
    std::string mSoftKeyboardType = "default";
    std::string mTextAlign = "start";
    platform::geom::Rectangle mViewPort;
};

}  // namespace toolkit::text
