#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLineMetrics.h"

namespace platform::text {

// Native text, drawn with the installed fonts. The field is a box (width x height) with a
// 2-pixel gutter around the text; with auto-size the box follows the text: its height always,
// its width when word wrap is off (keeping the left edge, the centre or the right edge).
class TextField : public display::DisplayObject {
public:
    static constexpr const char* AUTO_SIZE_NONE = "none";
    static constexpr const char* AUTO_SIZE_LEFT = "left";
    static constexpr const char* AUTO_SIZE_CENTER = "center";
    static constexpr const char* AUTO_SIZE_RIGHT = "right";

    static constexpr const char* TYPE_DYNAMIC = "dynamic";
    static constexpr const char* TYPE_INPUT = "input";
    static constexpr const char* CHANGE = "change";
    // Behind selected text while the field has the focus.
    static constexpr uint32_t SELECTION_COLOR = 0xA8CEFF;

    TextField();
    PLATFORM_CLASS_NAME("platform.text::TextField")

    const std::string& text() const { return mText; }
    // New text takes the default format.
    void setText(const std::string& text);
    void appendText(const std::string& text);
    // Characters in UTF-16 code units.
    int32_t length() const;

    // A copy of the format new text takes.
    Ref<TextFormat> defaultTextFormat() const;
    // Attributes the format leaves unset keep their values.
    void setDefaultTextFormat(const TextFormat* format);
    // Applies the attributes the format sets to the characters [beginIndex, endIndex) (UTF-16
    // code units); -1 for both means all text, an end of -1 one character.
    void setTextFormat(const TextFormat* format, int32_t beginIndex = -1, int32_t endIndex = -1);
    // The format of the character at the index (the first one for -1).
    Ref<TextFormat> getTextFormat(int32_t beginIndex = -1) const;

    bool wordWrap() const { return mWordWrap; }
    void setWordWrap(bool v);
    bool multiline() const { return mMultiline; }
    void setMultiline(bool v) { mMultiline = v; }
    const std::string& autoSize() const { return mAutoSize; }
    // A value other than "none", "left", "center" or "right" throws ArgumentError.
    void setAutoSize(const std::string& v);
    bool background() const { return mBackground; }
    void setBackground(bool v);
    uint32_t backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(uint32_t v);
    bool border() const { return mBorder; }
    void setBorder(bool v);
    uint32_t borderColor() const { return mBorderColor; }
    void setBorderColor(uint32_t v);
    // The colour of all text (and of the default format).
    uint32_t textColor() const;
    void setTextColor(uint32_t color);
    bool selectable() const { return mSelectable; }
    void setSelectable(bool v) { mSelectable = v; }
    // "normal" or "advanced" (the rasteriser always draws anti-aliased glyphs).
    const std::string& antiAliasType() const { return mAntiAliasType; }
    void setAntiAliasType(const std::string& v) { mAntiAliasType = v; }
    bool embedFonts() const { return mEmbedFonts; }
    void setEmbedFonts(bool v) { mEmbedFonts = v; }

    // "dynamic" (shown only) or "input": with the keyboard focus (the stage's `focus`) the
    // field takes entered text ("textInput" events) and editing keys (Backspace, Delete, arrows,
    // Home, End, Enter when multiline, Control+A) and dispatches "change" after each edit made
    // by the user. Another value throws ArgumentError.
    const std::string& type() const { return mType; }
    void setType(const std::string& v);
    // The most UTF-16 code units the user may type in (0: no limit); text set by code is kept
    // whole.
    int32_t maxChars() const { return mMaxChars; }
    void setMaxChars(int32_t v);
    // The characters the user may type in: single characters and ranges ("a-z"), those after a
    // "^" refused, "\\" escaping the next one; empty allows every character.
    const std::string& restrict() const { return mRestrict; }
    void setRestrict(std::string v) { mRestrict = std::move(v); }
    // Shows every character as "*".
    bool displayAsPassword() const { return mDisplayAsPassword; }
    void setDisplayAsPassword(bool v);
    // The selection in UTF-16 code units, begin <= end; the caret sits at its end.
    int32_t selectionBeginIndex() const { return mSelBegin; }
    int32_t selectionEndIndex() const { return mSelEnd; }
    int32_t caretIndex() const { return mSelEnd; }
    // Both indices are clamped to the text.
    void setSelection(int32_t beginIndex, int32_t endIndex);
    // Puts the text in place of the selection (as code, whatever the type, maxChars and
    // restrict); the caret follows the new text.
    void replaceSelectedText(const std::string& value);

    // The character (UTF-16 index) at a point of the field's own coordinates, -1 for none.
    int32_t getCharIndexAtPoint(double x, double y) const;
    // The box of the character at the UTF-16 index; false when it is not shown.
    bool getCharBoundaries(int32_t charIndex, double& x, double& y, double& width,
                           double& height) const;

    void keyDefault(const events::Event& event) override;

    double width() const override;
    void setWidth(double v) override;
    double height() const override;
    void setHeight(double v) override;
    double textWidth() const { return mLayout.textWidth(); }
    double textHeight() const { return mLayout.textHeight(); }
    int32_t numLines() const { return mLayout.numLines(); }
    // The text of a line, line break excluded.
    std::string getLineText(int32_t line) const;
    // The first UTF-16 code unit of a line, and the units it holds with the break that ends it.
    // A line that does not exist throws RangeError.
    int32_t getLineOffset(int32_t line) const;
    int32_t getLineLength(int32_t line) const;
    // The placement of a line: its left edge and visible width, and its height (ascent, descent
    // and leading). A line that does not exist throws RangeError.
    TextLineMetrics getLineMetrics(int32_t line) const;

    display::Box localBounds() const override { return {0, 0, mWidth, mHeight}; }

protected:
    void rasterizeContent(const display::RasterTarget& target,
                          const display::RasterTransform& t) const override;

private:
    // With the keyboard focus a field shows its selection behind the text, or, when editable
    // and nothing is selected, a caret.
    void drawSelection(const display::RasterTarget& target,
                       const display::RasterTransform& t) const;
    void drawCaret(const display::RasterTarget& target, const display::RasterTransform& t) const;
    void fillBox(const display::RasterTarget& target, const display::RasterTransform& t, double x,
                 double y, double width, double height, uint32_t color) const;
    uint16_t formatIndex(const TextFormat& format);
    const std::u32string& shownChars() const;
    void clampSelection();
    bool restrictAllows(char32_t c) const;
    void replaceRange(int32_t beginIndex, int32_t endIndex, const std::u32string& chars);
    bool typeText(const std::string& value);
    int32_t stepUnits(int32_t index, int direction) const;
    void relayout();

    std::string mText;
    std::u32string mChars;
    TextFormat mDefaultFormat;
    std::vector<TextFormat> mFormats;  // the distinct formats in use
    std::vector<uint16_t> mFormatOf;   // per character, into mFormats
    std::vector<TextStyle> mStyles;    // mFormats resolved
    TextLayout mLayout;
    Ref<display::Graphics> mDecoration;
    double mWidth = 100;
    double mHeight = 100;
    bool mWordWrap = false;
    bool mMultiline = false;
    std::string mAutoSize = AUTO_SIZE_NONE;
    bool mBackground = false;
    uint32_t mBackgroundColor = 0xFFFFFF;
    bool mBorder = false;
    uint32_t mBorderColor = 0;
    bool mSelectable = true;
    bool mEmbedFonts = false;
    std::string mAntiAliasType = "normal";
    std::string mType = TYPE_DYNAMIC;
    int32_t mMaxChars = 0;
    std::string mRestrict;
    bool mDisplayAsPassword = false;
    int32_t mSelBegin = 0;
    int32_t mSelEnd = 0;
    mutable std::u32string mMasked;
};

}  // namespace platform::text
