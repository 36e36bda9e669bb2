#pragma once

#include <span>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Value.h"

namespace platform {

// A list of values carried as a value (callback arguments in option records), shared by
// reference as the runtime's arrays are.
class Array final : public Object {
public:
    Array() = default;
    explicit Array(std::vector<Value> elements) : elements(std::move(elements)) {}
    PLATFORM_CLASS_NAME("Array")

    std::vector<Value> elements;
};

inline Value arrayValue(std::vector<Value> elements) {
    return Value(make<Array>(std::move(elements)));
}

// The elements an Array value holds; none for anything else.
inline std::span<const Value> arrayElements(const Value& v) {
    auto* a = v.as<Array>();
    return a ? std::span<const Value>(a->elements) : std::span<const Value>();
}

}  // namespace platform
