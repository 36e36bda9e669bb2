/*
 * Stores one opcode table entry unchecked and formats it as text, with every number in decimal and
 * the name inserted without escaping.
 */
#include "engine/shaders/OpCode.h"

namespace engine::shaders {

OpCode::OpCode(std::string name, uint32_t numRegister, uint32_t emitCode, uint32_t flags)
    : _emitCode(emitCode), _flags(flags), _name(std::move(name)), _numRegister(numRegister) {}

std::string OpCode::toString() const {
    return "[OpCode name=\"" + _name + "\", numRegister=" + std::to_string(_numRegister) +
           ", emitCode=" + std::to_string(_emitCode) + ", flags=" + std::to_string(_flags) + "]";
}

}  // namespace engine::shaders
