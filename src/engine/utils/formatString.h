#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/Value.h"

namespace engine::utils {

// Replaces "{0}", "{1}", ... by the text of the matching argument, one index after the other, so
// a placeholder that an earlier argument brings in is filled by a later one. Argument texts are
// inserted literally; placeholders without an argument stay.
std::string formatString(std::string_view format, std::span<const platform::Value> args = {});

template <class... A>
requires(sizeof...(A) > 0 && (std::is_constructible_v<platform::Value, A> && ...)) std::string
    formatString(std::string_view format, A&&... args) {
    const std::array<platform::Value, sizeof...(A)> values{
        platform::Value(std::forward<A>(args))...};
    return formatString(format, std::span<const platform::Value>(values));
}

}  // namespace engine::utils
