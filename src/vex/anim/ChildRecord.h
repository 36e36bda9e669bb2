#pragma once

#include <cstdint>
#include <string>

#include "platform/Value.h"

namespace engine::display {
class DisplayObject;
}
namespace engine::text {
class TextField;
}

namespace vex::anim {

// One child record of an animation-asset description, read once: the array
// [name, kind, x, y, scaleX, scaleY, skewX, skewY, alpha, instance name, width, height,
// font name, colour, font size, vAlign, italic, bold, text]. Missing or mistyped positions
// convert as the runtime converts them (a missing number is NaN, a missing string null).
struct ChildRecord {
    static constexpr double ANGLE_TO_RADIAN = 0.017453292519943295;

    // A value that is not an array reads as an empty record.
    static ChildRecord parse(const platform::Json& record);

    // Position, scale (size for "s9"), skew, alpha and name, as a sprite or a movie-clip frame
    // places the child.
    void applyPlacement(engine::display::DisplayObject& object) const;
    // The text-field properties, in the order width, height, fontName, color, fontSize,
    // vAlign, italic, bold, text.
    void applyText(engine::text::TextField& field) const;

    std::string name;
    std::string kind;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, skewX = 0, skewY = 0, alpha = 1;
    std::string instanceName;  // empty: none
    double width = 0, height = 0;
    std::string fontName;
    uint32_t color = 0;
    double fontSize = 0;
    std::string vAlign;
    bool italic = false;
    bool bold = false;
    std::string text;
};

}  // namespace vex::anim
