/*
 * Defines the error for a missing engine context, with a default message, id 0 and its own name.
 */
#pragma once

#include <string>

#include "platform/Error.h"

namespace engine::errors {

class MissingContextError : public platform::Error {
public:
    explicit MissingContextError(std::string message = "Engine context is missing", int id = 0);
    const char* name() const noexcept override { return "MissingContextError"; }
};

}  // namespace engine::errors
