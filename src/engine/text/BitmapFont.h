#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Object.h"

namespace pugi {
class xml_node;
}
namespace engine::display {
class Image;
class QuadBatch;
class Sprite;
}  // namespace engine::display
namespace engine::textures {
class Texture;
}

namespace engine::text {

class BitmapChar;

// A font of glyph pictures cut out of one texture, described by a font XML file (info, common,
// chars and kernings elements; numbers in texture pixels). It lays text out in a box (line
// breaks, word wrap at spaces and between CJK characters, kerning, alignment, shrinking until
// the text fits) and adds one quad per glyph to a quad batch, or builds a sprite of glyph
// images. Metrics are in points.
class BitmapFont : public platform::Object {
public:
    // A font size of NATIVE_SIZE is the font's own size (-2 twice that, and so on).
    static constexpr int32_t NATIVE_SIZE = -1;
    // The name of the built-in font.
    static constexpr const char* MINI = "mini";

    // Without texture and XML: the built-in mini font. The texture is owned by the font. The
    // XML is the font element (or a document holding it). ArgumentError "Texture cannot be
    // null" for XML without texture.
    explicit BitmapFont(textures::Texture* texture = nullptr,
                        const pugi::xml_node* fontXml = nullptr);
    ~BitmapFont() override;
    PLATFORM_CLASS_NAME("engine.text::BitmapFont")

    // The pixel rows from the top of the font's texture that the glyphs of font XML (the font
    // element or its document) reach: the largest y + height, rounded up; 0 without glyphs; the
    // largest int32_t when a glyph's extent is not a number. The rows a texture made for the
    // font must hold.
    static int32_t rowsDrawn(const pugi::xml_node& fontXml);

    // Disposes the font texture (the glyphs are regions of it).
    void dispose();

    BitmapChar* getChar(int32_t charID) const;
    void addChar(int32_t charID, BitmapChar* bitmapChar);
    // Appends every glyph id (in no particular order) to result, or to a new list.
    std::vector<int32_t> getCharIDs(std::vector<int32_t>* result = nullptr) const;
    // Whether every character (UTF-16 code unit) has a glyph or is a space, tab or line break;
    // true for a null text.
    bool hasChars(std::optional<std::string_view> text) const;

    platform::Ref<display::Sprite> createSprite(double width, double height, std::string_view text,
                                                double fontSize = -1, uint32_t color = 0xFFFFFF,
                                                std::string_view hAlign = "center",
                                                std::string_view vAlign = "center",
                                                bool autoScale = true, bool kerning = true);
    // Adds one quad per placed glyph (the batch is not reset). ArgumentError "Bitmap Font text
    // is limited to 8192 characters." beyond that many placed glyphs, adding nothing.
    void fillQuadBatch(display::QuadBatch& quadBatch, double width, double height,
                       std::string_view text, double fontSize = -1, uint32_t color = 0xFFFFFF,
                       std::string_view hAlign = "center", std::string_view vAlign = "center",
                       bool autoScale = true, bool kerning = true);

    const std::string& name() const { return mName; }
    double size() const { return mSize; }
    double lineHeight() const { return mLineHeight; }
    void setLineHeight(double value) { mLineHeight = value; }
    const std::string& smoothing() const;
    void setSmoothing(std::string_view value);
    double baseline() const { return mBaseline; }
    void setBaseline(double value) { mBaseline = value; }
    double offsetX() const { return mOffsetX; }
    void setOffsetX(double value) { mOffsetX = value; }
    double offsetY() const { return mOffsetY; }
    void setOffsetY(double value) { mOffsetY = value; }
    textures::Texture* texture() const { return mTexture.get(); }

    static constexpr int32_t MAX_PLACED_CHARS = 8192;
    // The glyph shown for a character the font lacks (the replacement character), when the font
    // has it; without it such a character shows nothing.
    static constexpr int32_t STAND_IN = 0xFFFD;

private:
    // Where one glyph goes; positions in the caller's units once the layout is done.
    struct CharLocation {
        BitmapChar* glyph;
        double scale;
        double x;
        double y;
        int64_t unit;  // the text's UTF-16 unit it shows
    };

    void parseFontXml(const pugi::xml_node& fontXml);
    // The placed glyphs with an area, valid until the next layout on this font.
    const std::vector<CharLocation>& arrangeChars(double width, double height,
                                                  std::string_view text, double fontSize,
                                                  std::string_view hAlign, std::string_view vAlign,
                                                  bool autoScale, bool kerning);

    platform::Ref<textures::Texture> mTexture;
    std::unordered_map<int32_t, platform::Ref<BitmapChar>> mChars;
    std::string mName = "unknown";
    double mSize = 14;
    double mLineHeight = 14;
    double mBaseline = 14;
    double mOffsetX = 0;
    double mOffsetY = 0;
    platform::Ref<display::Image> mHelperImage;
    // Layout buffers, kept from call to call so that a warm layout allocates nothing.
    std::u16string mUnits;
    std::vector<std::vector<CharLocation>> mLines;
    std::vector<CharLocation> mResult;
    // Characters already reported missing: each is traced once, not at every layout.
    std::unordered_set<char16_t> mReportedMissing;
};

}  // namespace engine::text
