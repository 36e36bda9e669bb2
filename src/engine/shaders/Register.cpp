/*
 * Stores one register table entry as given, without checking the range or flags, and formats it as
 * text with both names quoted and the numbers in decimal.
 */
#include "engine/shaders/Register.h"

namespace engine::shaders {

Register::Register(std::string name, std::string longName, uint32_t emitCode, uint32_t range,
                   uint32_t flags)
    : _emitCode(emitCode),
      _name(std::move(name)),
      _longName(std::move(longName)),
      _flags(flags),
      _range(range) {}

std::string Register::toString() const {
    return "[Register name=\"" + _name + "\", longName=\"" + _longName +
           "\", emitCode=" + std::to_string(_emitCode) + ", range=" + std::to_string(_range) +
           ", flags=" + std::to_string(_flags) + "]";
}

}  // namespace engine::shaders
