/*
 * Fills numbered placeholders with one pass per argument, building each result in a second buffer
 * that is then swapped in.
 */
#include "engine/utils/formatString.h"

#include "platform/Convert.h"

namespace engine::utils {

std::string formatString(std::string_view format, std::span<const platform::Value> args) {
    std::string text(format);
    std::string next;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string placeholder("{");
        placeholder.append(std::to_string(i)).append("}");
        if (text.find(placeholder) == std::string::npos) continue;
        const std::string value = platform::toString(args[i]);
        next.clear();
        size_t from = 0;
        // The search resumes behind the placeholder in the old text, so an argument 0 whose text
        // contains "{0}" is not expanded again.
        for (size_t at; (at = text.find(placeholder, from)) != std::string::npos;
             from = at + placeholder.size()) {
            next.append(text, from, at - from).append(value);
        }
        next.append(text, from, std::string::npos);
        text.swap(next);
    }
    return text;
}

}  // namespace engine::utils
