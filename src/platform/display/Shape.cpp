/*
 * Defines the out-of-line destructor of Shape, which needs no extra work.
 */
#include "platform/display/Shape.h"

namespace platform::display {

Shape::~Shape() = default;

}  // namespace platform::display
