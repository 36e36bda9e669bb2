/*
 * Supplies the defaulted constructor and destructor of a sprite base class that adds no behaviour
 * here.
 */
#include "vex/VexMainClass.h"

namespace vex {

VexMainClass::VexMainClass() = default;
VexMainClass::~VexMainClass() = default;

}  // namespace vex
