/*
 * Hands message and id on to the platform error unchanged.
 */
#include "engine/errors/AbstractMethodError.h"

namespace engine::errors {

AbstractMethodError::AbstractMethodError(std::string message, int id) : platform::Error(std::move(message), id) {}

}  // namespace engine::errors
