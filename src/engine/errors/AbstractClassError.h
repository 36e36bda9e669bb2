/*
 * Defines the error for instantiating an abstract class, with a default message, id 0 and its own
 * name.
 */
#pragma once

#include <string>

#include "platform/Error.h"

namespace engine::errors {

class AbstractClassError : public platform::Error {
public:
    explicit AbstractClassError(std::string message = "Cannot instantiate abstract class", int id = 0);
    const char* name() const noexcept override { return "AbstractClassError"; }
};

}  // namespace engine::errors
