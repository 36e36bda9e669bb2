/*
 * Builds the error by passing message and id to the platform error.
 */
#include "engine/errors/AbstractClassError.h"

namespace engine::errors {

AbstractClassError::AbstractClassError(std::string message, int id) : platform::Error(std::move(message), id) {}

}  // namespace engine::errors
