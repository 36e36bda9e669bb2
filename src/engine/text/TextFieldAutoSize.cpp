/*
 * Makes constructing the names-only class fail by throwing AbstractClassError.
 */
#include "engine/text/TextFieldAutoSize.h"

#include "engine/errors/AbstractClassError.h"

namespace engine::text {

TextFieldAutoSize::TextFieldAutoSize() {
    throw errors::AbstractClassError();
}

}  // namespace engine::text
