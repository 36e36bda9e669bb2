/*
 * Holds the value constructor and the merge step of a format made of optional attributes. The
 * constructor stores its arguments as given and leaves letterSpacing and kerning unset, since it
 * has no parameters for them. Merging formats in sequence with apply lets the later ones win,
 * attribute by attribute.
 */
#include "platform/text/TextFormat.h"

namespace platform::text {

TextFormat::TextFormat(std::optional<std::string> font_, std::optional<double> size_,
                       std::optional<uint32_t> color_, std::optional<bool> bold_,
                       std::optional<bool> italic_, std::optional<bool> underline_,
                       std::optional<std::string> align_, std::optional<double> leftMargin_,
                       std::optional<double> rightMargin_, std::optional<double> indent_,
                       std::optional<double> leading_)
    : font(std::move(font_)),
      size(size_),
      color(color_),
      bold(bold_),
      italic(italic_),
      underline(underline_),
      align(std::move(align_)),
      leftMargin(leftMargin_),
      rightMargin(rightMargin_),
      indent(indent_),
      leading(leading_) {}

// An attribute unset in o keeps its value here, so apply can never clear one. With size 12 and
// bold set here, an o that sets just size 20 leaves size 20 and bold.
void TextFormat::apply(const TextFormat& o) {
    if (o.font) font = o.font;
    if (o.size) size = o.size;
    if (o.color) color = o.color;
    if (o.bold) bold = o.bold;
    if (o.italic) italic = o.italic;
    if (o.underline) underline = o.underline;
    if (o.align) align = o.align;
    if (o.leftMargin) leftMargin = o.leftMargin;
    if (o.rightMargin) rightMargin = o.rightMargin;
    if (o.indent) indent = o.indent;
    if (o.leading) leading = o.leading;
    if (o.letterSpacing) letterSpacing = o.letterSpacing;
    if (o.kerning) kerning = o.kerning;
}

}  // namespace platform::text
