#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"

namespace engine::shaders {

// One entry of the assembler's opcode table: how an instruction name is written into byte code.
class OpCode : public platform::Object {
public:
    OpCode(std::string name, uint32_t numRegister, uint32_t emitCode, uint32_t flags);
    PLATFORM_CLASS_NAME("engine.shaders::OpCode")

    uint32_t emitCode() const { return _emitCode; }
    uint32_t flags() const { return _flags; }
    const std::string& name() const { return _name; }
    uint32_t numRegister() const { return _numRegister; }
    std::string toString() const;

private:
    uint32_t _emitCode;
    uint32_t _flags;
    std::string _name;
    uint32_t _numRegister;
};

}  // namespace engine::shaders
