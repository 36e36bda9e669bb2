#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace toolkit::core {

// An ordered list of names, seen from outside as one text in which single spaces separate the
// names. A control's `name` is one of these; controls add fixed names to the lists of the
// sub-components they make. Names compare as whole, case-sensitive strings.
class TokenList : public platform::Object {
public:
    TokenList() = default;
    PLATFORM_CLASS_NAME("toolkit.core::TokenList")

    // The names joined by single spaces; reading after writing gives back the text written.
    std::string value() const;
    // Splits at every single space and keeps every piece, empty ones and repeats included.
    void setValue(std::string_view value);
    int32_t length() const { return static_cast<int32_t>(names.size()); }
    // Null (nullptr) outside 0 ... length - 1.
    const std::string* item(int32_t index) const;
    // Appends unless the list already holds the name.
    void add(std::string_view name);
    // Removes the first occurrence, if any.
    void remove(std::string_view name);
    void toggle(std::string_view name);
    bool contains(std::string_view name) const;

    std::vector<std::string> names;
};

}  // namespace toolkit::core
