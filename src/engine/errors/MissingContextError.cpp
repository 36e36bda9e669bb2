/*
 * Forwards message and id to the platform error's constructor.
 */
#include "engine/errors/MissingContextError.h"

namespace engine::errors {

MissingContextError::MissingContextError(std::string message, int id) : platform::Error(std::move(message), id) {}

}  // namespace engine::errors
