/*
 * Stores one sampler option and formats it as text, where the flag is quoted but the mask is not.
 */
#include "engine/shaders/Sampler.h"

namespace engine::shaders {

Sampler::Sampler(std::string name, uint32_t flag, uint32_t mask)
    : _flag(flag), _mask(mask), _name(std::move(name)) {}

std::string Sampler::toString() const {
    return "[Sampler name=\"" + _name + "\", flag=\"" + std::to_string(_flag) +
           "\", mask=" + std::to_string(_mask) + "]";
}

}  // namespace engine::shaders
