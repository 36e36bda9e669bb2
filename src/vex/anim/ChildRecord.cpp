/*
 * Reads positional JSON arrays into typed child records and writes those records onto display
 * objects. parse does all the converting, so the two apply methods only copy fields and can run
 * again for every frame shown. Placement and text are separate steps because only text fields have
 * the second group of properties.
 */
#include "vex/anim/ChildRecord.h"

#include <limits>

#include "engine/display/DisplayObject.h"
#include "engine/text/TextField.h"
#include "platform/Convert.h"

namespace vex::anim {

namespace {

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// Expects an array, which parse has checked; a position past the end gives null, and the helpers
// below turn that into their own missing value.
const platform::Json* at(const platform::Json& record, size_t i) {
    return i < record.size() ? &record[i] : nullptr;
}
double number(const platform::Json& record, size_t i) {
    const platform::Json* v = at(record, i);
    return v ? platform::toNumber(*v) : kUndefined;
}
// As a string: null and missing stay null (empty here).
std::string string(const platform::Json& record, size_t i) {
    const platform::Json* v = at(record, i);
    return v && !v->is_null() ? platform::toString(*v) : std::string();
}
bool boolean(const platform::Json& record, size_t i) {
    const platform::Json* v = at(record, i);
    return v && platform::toBoolean(*v);
}

}  // namespace

ChildRecord ChildRecord::parse(const platform::Json& record) {
    ChildRecord r;
    // Returns the member defaults, such as scale 1 and alpha 1. An array that is merely too short
    // differs: its missing numbers become NaN, so [] gives a NaN scale.
    if (!record.is_array()) return r;
    r.name = string(record, 0);
    r.kind = string(record, 1);
    r.x = number(record, 2);
    r.y = number(record, 3);
    r.scaleX = number(record, 4);
    r.scaleY = number(record, 5);
    // The data holds degrees and the object takes radians: 90 becomes about 1.5708. NaN stays NaN.
    r.skewX = number(record, 6) * ANGLE_TO_RADIAN;
    r.skewY = number(record, 7) * ANGLE_TO_RADIAN;
    r.alpha = number(record, 8);
    r.instanceName = string(record, 9);
    r.width = number(record, 10);
    r.height = number(record, 11);
    r.fontName = string(record, 12);
    // The number goes through a signed 32-bit integer and the cast keeps its bits, so 16711680 is
    // stored as 0xFF0000.
    r.color = static_cast<uint32_t>(platform::toInt32(number(record, 13)));
    r.fontSize = number(record, 14);
    r.vAlign = string(record, 15);
    r.italic = boolean(record, 16);
    r.bold = boolean(record, 17);
    r.text = string(record, 18);
    return r;
}

void ChildRecord::applyPlacement(engine::display::DisplayObject& object) const {
    object.setX(x);
    object.setY(y);
    // Nine-slice images are sized by width and height and their scale values are ignored; for
    // other kinds the scale is set and the record's size is not used here.
    if (kind == "s9") {
        object.setWidth(width);
        object.setHeight(height);
    } else {
        object.setScaleX(scaleX);
        object.setScaleY(scaleY);
    }
    object.setSkewX(skewX);
    object.setSkewY(skewY);
    object.setAlpha(alpha);
    object.setName(instanceName);
}

void ChildRecord::applyText(engine::text::TextField& field) const {
    field.setWidth(width);
    field.setHeight(height);
    field.setFontName(fontName);
    field.setColor(color);
    field.setFontSize(fontSize);
    field.setVAlign(vAlign);
    field.setItalic(italic);
    field.setBold(bold);
    field.setText(text);
}

}  // namespace vex::anim
