/*
 * Defines the error for a method that a subclass must implement, with default message, id 0 and
 * own name.
 */
#pragma once

#include <string>

#include "platform/Error.h"

namespace engine::errors {

class AbstractMethodError : public platform::Error {
public:
    explicit AbstractMethodError(std::string message = "Method needs to be implemented in subclass", int id = 0);
    const char* name() const noexcept override { return "AbstractMethodError"; }
};

}  // namespace engine::errors
