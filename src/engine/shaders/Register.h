#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"

namespace engine::shaders {

// One entry of the assembler's register table: the type code written into operand fields, the
// highest register number allowed, and in which programs the register may be read or written.
class Register : public platform::Object {
public:
    Register(std::string name, std::string longName, uint32_t emitCode, uint32_t range,
             uint32_t flags);
    PLATFORM_CLASS_NAME("engine.shaders::Register")

    uint32_t emitCode() const { return _emitCode; }
    const std::string& longName() const { return _longName; }
    const std::string& name() const { return _name; }
    uint32_t flags() const { return _flags; }
    uint32_t range() const { return _range; }
    std::string toString() const;

private:
    uint32_t _emitCode;
    std::string _name;
    std::string _longName;
    uint32_t _flags;
    uint32_t _range;
};

}  // namespace engine::shaders
