#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"

namespace engine::shaders {

// One sampler option: the value it puts into one 4-bit field of a sampler's flags word.
class Sampler : public platform::Object {
public:
    Sampler(std::string name, uint32_t flag, uint32_t mask);
    PLATFORM_CLASS_NAME("engine.shaders::Sampler")

    // The bit position of the option's field.
    uint32_t flag() const { return _flag; }
    uint32_t mask() const { return _mask; }
    const std::string& name() const { return _name; }
    std::string toString() const;

private:
    uint32_t _flag;
    uint32_t _mask;
    std::string _name;
};

}  // namespace engine::shaders
